/*
 * Keeps a report's parts stacked from top to bottom, finds where a new one belongs and writes them
 * as a packed byte table. InsertionIndex gives the index to pass to InsertPart. Inserting or
 * removing in the middle moves the layout's objects first and then the bands below, both by the
 * same distance. These moves go through the layout's own selection and leave it empty. Break
 * changes are made in each part's record, and a part's name shows them only once BuildName has
 * run.
 */
#include "reports/report_part_list.h"

#include "reports/layout_deselect.h"

#include "layout/model/graphic_list.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "foundation/core/message_dialog.h"

#include "platform/win/user.h"

#include <cstring>

namespace {

// Moves the layout's objects whose top lies from `top` to `bottom` by
// `offset`, leaving nothing selected however it ends.
void MoveObjectsInBand(cGraphicList& layout, LONG top, LONG bottom, cPoint offset) {
    // Declared before anything is selected, so that its end clears the selection after the move,
    // also when the move throws.
    const cLayoutDeselect deselect(layout);
    layout.SelectInBand(top, bottom + 1, 1);
    layout.MoveSelectionBy(offset);
}

// Undefined breaks match nothing, not even each other: with equal sources that are neither a
// column nor a field, the last line yields false.
bool SameBreak(const cReportPartRecord& a, const cReportPartRecord& b) {
    if (a.breakSource != b.breakSource)
        return false;
    if (a.breakSource == kBreakOnColumn)
        return a.breakColumn == b.breakColumn;
    return a.breakSource == kBreakOnField && a.breakFieldId == b.breakFieldId;
}

void PutWord(BYTE*& at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
    at += 2;
}

void PutLong(BYTE*& at, LONG value) {
    // Shifting the unsigned value gives negative coordinates plain bytes: -2 becomes FE FF FF FF.
    const auto v = static_cast<DWORD>(value);
    for (int i = 0; i < 4; ++i)
        *at++ = static_cast<BYTE>(v >> (8 * i));
}

void PutRect(BYTE*& at, const cRect& r) {
    for (LONG v : {r.left, r.top, r.right, r.bottom})
        PutLong(at, v);
}

constexpr std::size_t kPartTableFixed = 2 + 2 + 1 + 16 + 16; // words, the zero, two rectangles

} // namespace

// A copied part also keeps its view, layout and database pointers, so both lists work on the same
// ones until AttachAll sets others.
cReportPartList::cReportPartList(const cReportPartList& other) {
    mParts.reserve(other.mParts.size());
    for (const auto& part : other.mParts)
        mParts.push_back(std::make_unique<cReportPart>(*part));
}

cReportPartList& cReportPartList::operator=(const cReportPartList& other) {
    if (this != &other) {
        // The copy is complete before the swap, so an exception while copying leaves this list as
        // it was; the old parts go with `copy`.
        cReportPartList copy(other);
        mParts.swap(copy.mParts);
    }
    return *this;
}

cReportPartList::~cReportPartList() = default;

// Does not check the order: callers append in ascending kind, which InsertionIndex relies on.
void cReportPartList::Append(std::unique_ptr<cReportPart> part) {
    mParts.push_back(std::move(part));
}

void cReportPartList::AttachAll(cLayoutView* view, const cGraphicList* layout,
                                cDbDatabase* database) {
    for (const auto& part : mParts)
        part->Attach(view, layout, database);
}

// A new sub-summary goes behind those of its own kind. With a page header, leading sub-summary,
// body and page footer, another leading one gets 2 and a trailing one 3.
std::size_t cReportPartList::InsertionIndex(const cReportPart& part) const {
    const std::size_t n = mParts.size();
    // The first part whose kind lies above `last`, or the end.
    const auto firstAbove = [&](WORD last) {
        for (std::size_t i = 0; i < n; ++i)
            if (mParts[i]->GetKind() > last)
                return i;
        return n;
    };
    switch (part.GetKind()) {
    case kPartTitleHeader:
        return 0;
    case kPartPageHeader:
        return n > 0 && mParts[0]->GetKind() == kPartTitleHeader ? 1 : 0;
    case kPartLeadingGrand:
        return firstAbove(kPartPageHeader);
    case kPartLeadingSub:
    case kPartBody:
        return firstAbove(kPartLeadingSub);
    case kPartTrailingSub:
    case kPartTrailingGrand:
        return firstAbove(kPartTrailingSub);
    case kPartPageFooter:
        return n > 0 && mParts[n - 1]->GetKind() == kPartTitleFooter ? n - 1 : n;
    case kPartTitleFooter:
        return n;
    default:
        return 0;
    }
}

void cReportPartList::InsertPart(cGraphicList& layout, std::unique_ptr<cReportPart> part,
                                 std::size_t index) {
    if (index > mParts.size())
        index = mParts.size();
    cReportPart& inserted = *part;
    mParts.insert(mParts.begin() + static_cast<std::ptrdiff_t>(index), std::move(part));
    if (index + 1 == mParts.size()) {
        const LONG top = index == 0 ? 0 : mParts[index - 1]->GetBandRect().bottom + 1;
        inserted.MoveTo(0, top);
        return;
    }
    // The new part takes over the next one's top. At 100 with a height of 40, it sends the next
    // part to 140, and all below moves down by 40 too.
    const LONG y = mParts[index + 1]->GetBandRect().top;
    inserted.MoveTo(0, y);
    const LONG height = inserted.GetBandRect().Height();
    MoveObjectsInBand(layout, y, layout.GetBounds().bottom, cPoint{0, height});
    ShiftParts(index + 1, cPoint{0, height});
}

// Objects whose tops lie in the removed band are not moved or deleted here. An index past the end
// gives null and changes nothing.
std::unique_ptr<cReportPart> cReportPartList::RemovePart(cGraphicList& layout, std::size_t index) {
    if (index >= mParts.size())
        return nullptr;
    std::unique_ptr<cReportPart> removed = std::move(mParts[index]);
    mParts.erase(mParts.begin() + static_cast<std::ptrdiff_t>(index));
    if (index == mParts.size())
        return removed;
    const LONG nextTop = mParts[index]->GetBandRect().top;
    // The distance between the two tops, negative: a part at 100 followed by one at 140 gives -40,
    // so the next part lands on 100.
    const LONG d = removed->GetBandRect().top - nextTop;
    // Runs before ShiftParts because the last band's bottom must still be the old one; after the
    // shift the range would miss the lowest objects.
    MoveObjectsInBand(layout, nextTop, mParts.back()->GetBandRect().bottom, cPoint{0, d});
    ShiftParts(index, cPoint{0, d});
    return removed;
}

void cReportPartList::ShiftParts(std::size_t from, cPoint offset) {
    for (std::size_t i = from; i < mParts.size(); ++i)
        mParts[i]->Offset(offset.x, offset.y);
}

WORD cReportPartList::LastPartBottom() const {
    return mParts.empty() ? 0 : static_cast<WORD>(mParts.back()->GetBandRect().bottom);
}

cRect cReportPartList::PartsExtent() const {
    return cRect{0, 0, kReportLayoutWidth,
                 mParts.empty() ? 0 : mParts.back()->GetBandRect().bottom};
}

void cReportPartList::CreateDefaultParts(cGraphicList& layout) {
    Append(std::make_unique<cReportPart>(kPartPageHeader,
                                         cRect{0, 0, kReportLayoutWidth, kDefaultPartHeight}));
    const cLayoutDeselect deselect(layout);
    layout.SelectAll();
    const cRect r = layout.GetSelectionBounds();
    const LONG bodyBottom = r.Height() + kDefaultBodyExtra;
    Append(std::make_unique<cReportPart>(
        kPartBody, cRect{0, kDefaultPartHeight, kReportLayoutWidth, bodyBottom}));
    // `r` holds the bounds from before the move, so the topmost object lands on kDefaultObjectsTop
    // wherever it was; sideways, all objects move by the same fixed amount.
    layout.MoveSelectionBy(cPoint{kDefaultObjectsLeft, kDefaultObjectsTop - r.top});
    Append(std::make_unique<cReportPart>(kPartPageFooter, cRect{0, bodyBottom, kReportLayoutWidth,
                                                                bodyBottom + kDefaultPartHeight}));
}

// Finds the part by address, so a copy answers 0, as does a part alone in the list. For a leading
// sub-summary, body and trailing sub-summary in a row the answers are 2, 3 and 1.
WORD cReportPartList::NeighbourClass(const cReportPart& part) const {
    const std::size_t n = mParts.size();
    std::size_t i = 0;
    while (i < n && mParts[i].get() != &part)
        ++i;
    if (n <= 1 || i == n)
        return 0;
    const auto kindAt = [&](std::size_t at) { return mParts[at]->GetKind(); };
    const auto inGroup = [](WORD kind) {
        return kind == kPartLeadingSub || kind == kPartBody || kind == kPartTrailingSub;
    };
    const bool hasPrevious = i > 0, hasNext = i + 1 < n;
    bool a = false, b = false;
    switch (part.GetKind()) {
    case kPartLeadingSub:
        a = hasPrevious && kindAt(i - 1) == kPartLeadingSub;
        b = hasNext && inGroup(kindAt(i + 1));
        break;
    case kPartBody:
        a = hasPrevious && kindAt(i - 1) == kPartLeadingSub;
        b = hasNext && kindAt(i + 1) == kPartTrailingSub;
        break;
    case kPartTrailingSub:
        a = hasPrevious && inGroup(kindAt(i - 1));
        b = hasNext && kindAt(i + 1) == kPartTrailingSub;
        break;
    default:
        return 0;
    }
    return static_cast<WORD>((a ? 1 : 0) | (b ? 2 : 0));
}

// Parts that already have the mode are passed over, so no warning appears when no other part
// changes. Names are rebuilt because they contain the mode's text.
WORD cReportPartList::SetBreakMode(cReportPart& part, WORD mode) {
    bool warned = false;
    for (const auto& other : mParts) {
        if (other.get() == &part || !other->IsSubSummary() ||
            !SameBreak(other->GetRecord(), part.GetRecord()) ||
            other->GetRecord().breakMode == mode)
            continue;
        if (!warned) {
            cWarningMessage(nullptr, kBreakModeSharedText, kReportMessageGroup,
                            kReportMessageCaption, kReportMessageGroup, MB_OK)
                .Execute();
            warned = true;
        }
        other->GetRecord().breakMode = mode;
        other->BuildName();
    }
    part.GetRecord().breakMode = mode;
    part.BuildName();
    return 1;
}

void cReportPartList::MarkColumnDeleted(WORD column) {
    for (const auto& part : mParts)
        if (part->IsSubSummary() && part->GetRecord().breakColumn == column) {
            part->GetRecord().breakSource = kBreakUndefined;
            part->BuildName();
        }
}

WORD cReportPartList::UsesColumn(WORD column) const {
    for (const auto& part : mParts)
        if (part->IsSubSummary() && part->GetRecord().breakColumn == column)
            return 1;
    return 0;
}

// When several columns are renumbered, the order of calls matters: 3 to 4 and then 4 to 5 takes a
// part from 3 to 5.
void cReportPartList::RenumberColumn(WORD oldColumn, WORD newColumn) {
    for (const auto& part : mParts)
        if (part->IsSubSummary() && part->GetRecord().breakColumn == oldColumn)
            part->GetRecord().breakColumn = newColumn;
}

void cReportPartList::MarkMissingFields(cDbDatabase& database) {
    for (const auto& part : mParts) {
        cReportPartRecord& r = part->GetRecord();
        if (part->IsSubSummary() && r.breakFieldId != 0 && !database.FieldExists(r.breakFieldId))
            r.breakSource = kBreakUndefined;
    }
}

void cReportPartList::NotifyBreakFields(cDbSession& session) const {
    for (const auto& part : mParts)
        if (part->GetRecord().breakFieldId != 0)
            session.Op1160(part->GetRecord().breakFieldId);
}

// Names of 4 and 6 characters give 2 + 41 + 43 = 86 bytes; an empty list gives 2. WritePartTable
// relies on this size for its room, so a change to the layout must be made in both.
std::size_t cReportPartList::PartTableSize() const {
    std::size_t size = 2; // the end word
    for (const auto& part : mParts)
        size += kPartTableFixed + part->GetName().Length();
    return size;
}

void cReportPartList::WritePartTable(std::vector<BYTE>& block) const {
    const std::size_t size = PartTableSize();
    // The block only grows: a larger one keeps its old bytes behind the end word.
    if (block.size() < size)
        block.resize(size);
    BYTE* at = block.data();
    for (const auto& part : mParts) {
        PutWord(at, part->GetKind());
        PutWord(at, part->GetRecord().breakMode);
        const cString& name = part->GetName();
        std::memcpy(at, name.Buffer(), name.Length() + 1);
        at += name.Length() + 1;
        PutRect(at, part->GetLabelRect());
        PutRect(at, part->GetBandRect());
    }
    PutWord(at, kPartTableEnd);
}
