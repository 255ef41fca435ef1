/*
 * Holds the database's field dictionary in memory, one entry per field, between the structure
 * dialogs and the engine. BuildEntries makes the entries and Load fills them. Edits first wait as
 * pending values marked by bits, then the Apply methods move them into the entries or
 * DiscardPending drops them, and the Store methods write the entries to the engine. Added and
 * deleted fields follow a path of their own: they are only marked until CreateNewFields and
 * ApplyDeletions carry them out, and CancelFieldChanges takes the marks back. SortEntries reorders
 * the same list that index lookups read.
 */
#include "structure/fields/field_list.h"

#include "structure/structure_ids.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"

#include <algorithm>
#include <cstring>

namespace {

// 559 bytes of free text and room for its zero.
constexpr WORD kFreeTextBuffer = DB_MAXFREETEXT + 1;

// Without a resource module the texts come out empty instead of failing.
cString Group(const cResourceModule* resources, long group, long index) {
    return resources ? resources->LoadGroupString(group, index) : cString();
}

} // namespace

cStructureFieldList::cStructureFieldList(const cResourceModule* resources, cDbSession* session)
    : cDbDatabase(session), mResources(resources) {
    // Only ids and positions are known after this; formats and texts stay at their defaults until
    // Load.
    BuildEntries();
}

// Starts from nothing, so pending values, new fields and deletion marks are lost.
void cStructureFieldList::BuildEntries() {
    mEntries.clear();
    const WORD count = GetFieldCount();
    for (WORD i = 0; i < count; ++i) {
        auto entry = std::make_unique<cStructureField>();
        // The base class is named on purpose: this class's own GetFieldIdByIndex answers from
        // mEntries, which is just being filled.
        entry->id = cDbDatabase::GetFieldIdByIndex(i);
        entry->position = i;
        mEntries.push_back(std::move(entry));
    }
}

cStructureFieldList::~cStructureFieldList() = default;

// ---- the dictionary ----------------------------------------------------------------

WORD cStructureFieldList::GetFieldInfo(WORD fieldId) {
    // Answers the type in the entry, not a pending one; 0 for an unknown id. GetCurrentType is the
    // one that sees pending types.
    const cStructureField* f = Lookup(fieldId);
    return f ? f->format.type : 0;
}

void cStructureFieldList::GetFieldLabel(WORD fieldId, LPSTR buffer) {
    const cStructureField* f = Lookup(fieldId);
    const std::string name = f ? f->Text(eFieldText::Name) : std::string();
    // The caller's buffer must hold kFieldLabelBuffer bytes; a longer name is cut to leave room
    // for the zero.
    const std::size_t n = std::min(name.size(), kFieldLabelBuffer - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
}

WORD cStructureFieldList::GetFieldLabelText(WORD fieldId, cString& label) {
    label = GetName(fieldId);
    return 0;
}

cString cStructureFieldList::GetFieldLabelString(WORD fieldId) {
    return GetName(fieldId);
}

WORD cStructureFieldList::GetFieldIdByIndex(WORD index) {
    // The index counts in the list's present order, so it names another field after SortEntries.
    // An index past the end answers 0.
    return index < mEntries.size() ? mEntries[index]->id : 0;
}

// Fills the entries that exist and makes none, so BuildEntries must have run since the fields last
// changed in the engine.
void cStructureFieldList::Load() {
    try {
        ReadFormats();
        if (GetFieldCount() > 0) {
            ReadFreeTexts();
            ReadChoices();
            ReadNames();
            ReadValues();
            ReadChecks();
            ReadPrograms();
            ReadPatterns();
            ReadProgramFlags();
        }
    } catch (...) {
        // A list read only in part is not kept. After a failure the entries are gone, and Reload,
        // not Load alone, brings them back.
        mEntries.clear();
        throw;
    }
}

void cStructureFieldList::Reload() {
    BuildEntries();
    Load();
}

// The entries are held by pointer, so the answer stays good while the list is sorted or grows,
// until that entry is erased or the list rebuilt.
cStructureField* cStructureFieldList::Lookup(WORD fieldId) {
    for (auto& e : mEntries)
        if (e->id == fieldId)
            return e.get();
    return nullptr;
}

const cStructureField* cStructureFieldList::Lookup(WORD fieldId) const {
    return const_cast<cStructureFieldList*>(this)->Lookup(fieldId);
}

cString cStructureFieldList::GetName(WORD fieldId) const {
    const cStructureField* f = Lookup(fieldId);
    return f ? cString(f->Text(eFieldText::Name)) : cString();
}

cString cStructureFieldList::GetTypeTextOf(WORD type) const {
    return Group(mResources, kGroupTypeNames, type);
}

cString cStructureFieldList::GetTypeText(WORD fieldId) const {
    const cStructureField* f = Lookup(fieldId);
    return GetTypeTextOf(f ? f->format.type : 0);
}

// Builds the text from up to three parts with commas between them, taken from the entry's format
// and not from a pending one.
cString cStructureFieldList::GetFormatText(WORD fieldId) const {
    cString text;
    const cStructureField* f = Lookup(fieldId);
    if (!f)
        return text;
    const DBFIELDFORMAT& format = f->format;
    // A format name is looked up only for types with one of the bits 0x10, 0x20 or 0x40, and only
    // when the code is not 0.
    if ((format.type & 0x70) != 0 && format.formatCode != 0)
        text.Append(Group(mResources, kGroupFormatNames, format.formatCode).View());
    // Decimals of -1 add no text. The strings are counted one higher than the decimals: 0 decimals
    // takes string 1, 2 decimals string 3.
    if (format.type == kFieldTypeNumber && format.decimals != -1) {
        if (!text.IsEmpty())
            text.Append(",");
        text.Append(Group(mResources, kGroupDecimals, format.decimals + 1).View());
    }
    if ((format.type & 0x03) != 0 && format.commas != 0)
        text.Append(text.IsEmpty() ? "Commas" : ",Commas");
    return text;
}

cString cStructureFieldList::GetChoiceText(WORD fieldId) const {
    const cStructureField* f = Lookup(fieldId);
    return GetChoiceTextOf(f ? f->choice : 0);
}

cString cStructureFieldList::GetChoiceTextOf(WORD choice) const {
    if (choice == 0)
        return cString();
    // A choice that is neither 0, 2 nor 3 gets the text of choice 1.
    const long index = choice == 2 ? kTextChoice2 : choice == 3 ? kTextChoice3 : kTextChoice1;
    return Group(mResources, kGroupStructure, index);
}

WORD cStructureFieldList::HasCheckText(WORD fieldId) const {
    const cStructureField* f = Lookup(fieldId);
    return f && !f->Text(eFieldText::Check).empty() ? 1 : 0;
}

WORD cStructureFieldList::HasPatternText(WORD fieldId) const {
    const cStructureField* f = Lookup(fieldId);
    return f && !f->Text(eFieldText::Pattern).empty() ? 1 : 0;
}

// Names come in the list's present order, and fields marked deleted are still among them.
std::vector<cString> cStructureFieldList::GetNameList() const {
    std::vector<cString> names;
    for (const auto& e : mEntries)
        names.emplace_back(e->Text(eFieldText::Name));
    return names;
}

// ---- pending values ------------------------------------------------------------------

cString cStructureFieldList::GetCurrentText(WORD fieldId, eFieldText which) const {
    const cStructureField* f = Lookup(fieldId);
    if (!f)
        return cString();
    // An entry has a single pending text for all kinds. While one waits it is answered whatever
    // kind is asked for, so only one kind may be edited at a time.
    return cString((f->pendingBits & kPendingText) ? f->pendingText : f->Text(which));
}

void cStructureFieldList::SetPendingText(WORD fieldId, const cString& text) {
    if (cStructureField* f = Lookup(fieldId)) {
        // The bit, not the text, says that a value waits, so an empty pending text still replaces
        // the old one when applied.
        f->pendingBits |= kPendingText;
        f->pendingText = text.Str();
    }
}

WORD cStructureFieldList::GetCurrentChoice(WORD fieldId) const {
    const cStructureField* f = Lookup(fieldId);
    if (!f)
        return 0;
    return (f->pendingBits & kPendingChoice) ? f->pendingChoice : f->choice;
}

void cStructureFieldList::SetPendingChoice(WORD fieldId, WORD choice) {
    if (cStructureField* f = Lookup(fieldId)) {
        f->pendingBits |= kPendingChoice;
        f->pendingChoice = choice;
    }
}

// Gives the pending format, if there is one, in `out`, but answers the type of the entry itself.
// With type 1 in the entry and type 2 pending, the answer is 1 and out.type is 2. An unknown id
// gives a cleared format and 0.
WORD cStructureFieldList::GetCurrentFormat(WORD fieldId, DBFIELDFORMAT& out) const {
    const cStructureField* f = Lookup(fieldId);
    if (!f) {
        out = DBFIELDFORMAT{};
        return 0;
    }
    out = (f->pendingBits & kPendingFormat) ? f->pendingFormat : f->format;
    return f->format.type;
}

WORD cStructureFieldList::GetCurrentType(WORD fieldId) const {
    DBFIELDFORMAT format{};
    GetCurrentFormat(fieldId, format);
    // Read from the format filled in, since the answer of GetCurrentFormat is the type before the
    // pending change.
    return format.type;
}

void cStructureFieldList::SetPendingFormat(WORD fieldId, const DBFIELDFORMAT& format) {
    if (cStructureField* f = Lookup(fieldId)) {
        f->pendingFormat = format;
        f->pendingBits |= kPendingFormat;
    }
}

void cStructureFieldList::SetPendingType(WORD fieldId, WORD type) {
    DBFIELDFORMAT format{};
    // Starting from the current format keeps pending decimals and other settings; only the type is
    // replaced.
    GetCurrentFormat(fieldId, format);
    format.type = type;
    SetPendingFormat(fieldId, format);
}

WORD cStructureFieldList::GetCurrentProgramFlag(WORD fieldId) const {
    const cStructureField* f = Lookup(fieldId);
    if (!f)
        return 0;
    return (f->pendingBits & kPendingProgramFlag) ? f->pendingProgramFlag : f->programFlag;
}

void cStructureFieldList::SetPendingProgramFlag(WORD fieldId, WORD flag) {
    if (cStructureField* f = Lookup(fieldId)) {
        f->pendingBits |= kPendingProgramFlag;
        f->pendingProgramFlag = flag;
    }
}

// Moves the pending texts into the texts of kind `which`, in memory only. The kind must be the one
// the texts were entered for, because the entry does not record it.
void cStructureFieldList::ApplyPendingTexts(eFieldText which) {
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it) {
        cStructureField& f = **it;
        if (!(f.pendingBits & kPendingText))
            continue;
        f.Text(which) = f.pendingText;
        f.pendingBits &= ~kPendingText;
        f.pendingText.clear();
    }
}

void cStructureFieldList::ApplyPendingChoices() {
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        if ((*it)->pendingBits & kPendingChoice) {
            (*it)->choice = (*it)->pendingChoice;
            (*it)->pendingBits &= ~kPendingChoice;
        }
}

// Answers the ids of existing fields whose type changed, so that the caller can tell them from
// fields with a mere format change.
std::vector<WORD> cStructureFieldList::ApplyPendingFormats() {
    std::vector<WORD> retyped;
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it) {
        cStructureField& f = **it;
        if (!(f.pendingBits & kPendingFormat))
            continue;
        // The types must be compared before the format is overwritten below. New fields are left
        // out, as CreateNewFields hands the engine their format whole.
        if (f.pendingFormat.type != f.format.type && !f.isNew)
            retyped.insert(retyped.begin(), f.id);
        f.format = f.pendingFormat;
        f.pendingBits &= ~kPendingFormat;
    }
    return retyped;
}

void cStructureFieldList::ApplyPendingProgramFlags() {
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        if ((*it)->pendingBits & kPendingProgramFlag) {
            (*it)->programFlag = (*it)->pendingProgramFlag;
            (*it)->pendingBits &= ~kPendingProgramFlag;
        }
}

std::vector<WORD> cStructureFieldList::ApplyDefinitionChanges() {
    // The pending text is taken as a name here, so no other kind of text may be waiting.
    ApplyPendingTexts(eFieldText::Name);
    return ApplyPendingFormats();
}

void cStructureFieldList::DiscardPending() {
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it) {
        (*it)->pendingText.clear();
        (*it)->pendingBits = 0;
    }
}

void cStructureFieldList::SetFieldText(WORD fieldId, eFieldText which, const cString& text) {
    if (cStructureField* f = Lookup(fieldId))
        f->Text(which) = text.Str();
}

// ---- fields added and deleted ----------------------------------------------------------

void cStructureFieldList::AddNewField(WORD id, const DBFIELDFORMAT& format, const cString& name) {
    // The id given here serves only for lookups until CreateNewFields replaces it with the
    // engine's. The position puts the field after those now in the list.
    auto entry = std::make_unique<cStructureField>();
    entry->id = id;
    entry->position = static_cast<WORD>(mEntries.size());
    entry->format = format;
    entry->Text(eFieldText::Name) = name.Str();
    entry->isNew = 1;
    mEntries.push_back(std::move(entry));
}

// The entry stays in the list and can still be looked up until ApplyDeletions runs.
void cStructureFieldList::MarkDeleted(WORD fieldId) {
    if (cStructureField* f = Lookup(fieldId))
        f->deleted = 1;
}

void cStructureFieldList::CreateNewFields() {
    for (auto& e : mEntries) {
        // A field both added and deleted before this never reaches the engine; ApplyDeletions just
        // drops its entry.
        if (!e->isNew || e->deleted)
            continue;
        WORD id = 0;
        const WORD status = GetFieldList(e->Text(eFieldText::Name).c_str(), &e->format, &id);
        // Fields made before the failure keep their engine ids and are no longer new, so another
        // call goes on with the rest.
        if (status != 0)
            throw cEngineError(GetSession()->GetSessionNumber(), status, __LINE__);
        // An id kept from AddNewField need not find the entry after this.
        e->id = id;
        e->isNew = 0;
        mChanged = 1;
    }
}

void cStructureFieldList::ApplyDeletions() {
    // Counting down keeps the indexes still to come valid while entries are erased: with three
    // entries it visits 2, 1, 0, and erasing 1 does not move 0.
    for (std::size_t i = mEntries.size(); i-- > 0;) {
        cStructureField& f = *mEntries[i];
        if (!f.deleted)
            continue;
        if (f.isNew) {
            mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // On success DeleteField has also erased the entry, so `f` must not be used after this
        // call.
        const WORD status = DeleteField(f.id);
        if (status != 0)
            throw cEngineError(GetSession()->GetSessionNumber(), status, __LINE__);
        mChanged = 1;
    }
}

// Erases the entry only when the engine call answers 0, so a refused field stays listed. The
// change mark mChanged is set by ApplyDeletions, not here.
WORD cStructureFieldList::DeleteField(WORD fieldId) {
    const WORD status = FieldAttrOp1096(fieldId);
    if (status == 0)
        mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                      [&](const auto& e) { return e->id == fieldId; }),
                       mEntries.end());
    return status;
}

// Undoes AddNewField and MarkDeleted where they have not been carried out yet; pending values of
// the remaining fields stay.
void cStructureFieldList::CancelFieldChanges() {
    for (std::size_t i = mEntries.size(); i-- > 0;) {
        if (mEntries[i]->isNew)
            mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(i));
        else
            mEntries[i]->deleted = 0;
    }
}

// ---- reading ---------------------------------------------------------------------------

void cStructureFieldList::ReadFormats() {
    for (auto& e : mEntries)
        GetFieldFormat(e->id, &e->format);
}

void cStructureFieldList::ReadChoices() {
    for (auto& e : mEntries)
        e->choice = GetFieldAttr1067(e->id);
}

void cStructureFieldList::ReadProgramFlags() {
    for (auto& e : mEntries)
        e->programFlag = GetFieldAttr1072(e->id);
}

void cStructureFieldList::ReadFreeTexts() {
    for (auto& e : mEntries) {
        e->Text(eFieldText::FreeText).clear();
        char buffer[kFreeTextBuffer] = {};
        WORD length = 0;
        GetFieldAttr1065(e->id, buffer, kFreeTextBuffer, &length);
        // The reported length is held to the buffer before the string is built from it, with the
        // last byte left for the zero.
        length = std::min<WORD>(length, kFreeTextBuffer - 1);
        e->Text(eFieldText::FreeText) = LineBreaksToText(std::string(buffer, length));
    }
}

void cStructureFieldList::ReadTextList(eFieldText which,
                                       const std::function<std::unique_ptr<cDbHandle>()>& get) {
    // One list is fetched for the whole pass, and each field's text is picked out of it by id.
    std::unique_ptr<cDbHandle> list = get();
    for (auto& e : mEntries) {
        e->Text(which).clear();
        cString text;
        // A field for which the list has no item ends up with an empty text, not the one from an
        // earlier read.
        if (list->GetItem(e->id) != 0)
            list->GetFieldTextInto(e->id, text);
        e->Text(which) = text.Str();
    }
}

void cStructureFieldList::ReadNames() {
    ReadTextList(eFieldText::Name, [&] { return GetFieldSpec20(nullptr); });
}

void cStructureFieldList::ReadValues() {
    ReadTextList(eFieldText::Value, [&] { return GetFieldSpec28(nullptr); });
}

void cStructureFieldList::ReadChecks() {
    ReadTextList(eFieldText::Check, [&] { return GetFieldSpec24(nullptr); });
}

void cStructureFieldList::ReadPatterns() {
    ReadTextList(eFieldText::Pattern, [&] { return GetFieldSpec40(nullptr); });
}

void cStructureFieldList::ReadPrograms() {
    ReadTextList(eFieldText::Program,
                 [&] { return GetProgramSpec(&mProgramA, &mProgramB, nullptr); });
}

// ---- writing ---------------------------------------------------------------------------

WORD cStructureFieldList::StoreTextList(eFieldText which,
                                        const std::function<std::unique_ptr<cDbHandle>()>& get,
                                        const std::function<void(cDbHandle&)>& put,
                                        cStoreStatus& status) {
    // The list is fetched from the engine, given the text of each entry, then put back whole.
    // Entries go in by id, so new fields need their engine id from CreateNewFields first.
    std::unique_ptr<cDbHandle> list = get();
    for (auto& e : mEntries)
        list->PutFieldText(e->id, LineBreaksToEngine(e->Text(which)).c_str());
    put(*list);
    status.status = 0;
    return 0;
}

WORD cStructureFieldList::StoreNames(cStoreStatus& status) {
    return StoreTextList(
        eFieldText::Name, [&] { return GetFieldSpec20(nullptr); },
        [&](cDbHandle& list) { PutFieldSpec20(list); }, status);
}

WORD cStructureFieldList::StoreValues(cStoreStatus& status) {
    return StoreTextList(
        eFieldText::Value, [&] { return GetFieldSpec28(nullptr); },
        [&](cDbHandle& list) { PutFieldSpec28(list); }, status);
}

WORD cStructureFieldList::StoreChecks(cStoreStatus& status) {
    return StoreTextList(
        eFieldText::Check, [&] { return GetFieldSpec24(nullptr); },
        [&](cDbHandle& list) { PutFieldSpec24(list); }, status);
}

WORD cStructureFieldList::StorePatterns(cStoreStatus& status) {
    return StoreTextList(
        eFieldText::Pattern, [&] { return GetFieldSpec40(nullptr); },
        [&](cDbHandle& list) { PutFieldSpec40(list); }, status);
}

// An empty id list means all the fields. Passing on an empty answer of ApplyPendingFormats
// therefore writes every format, not none.
WORD cStructureFieldList::StoreFormats(cStoreStatus& status, const std::vector<WORD>& fieldIds) {
    for (auto& e : mEntries)
        if (fieldIds.empty() ||
            std::find(fieldIds.begin(), fieldIds.end(), e->id) != fieldIds.end())
            SetFieldFormat(e->id, &e->format);
    BeginDesignChange();
    status.status = 0;
    return 0;
}

WORD cStructureFieldList::StoreChoices(cStoreStatus& status) {
    for (auto& e : mEntries)
        SetFieldAttr1068(e->id, e->choice);
    BeginDesignChange();
    status.status = 0;
    return 0;
}

WORD cStructureFieldList::StoreProgramFlags(cStoreStatus& status) {
    for (auto& e : mEntries)
        SetFieldAttr1073(e->id, e->programFlag);
    BeginDesignChange();
    status.status = 0;
    return 0;
}

WORD cStructureFieldList::StoreFreeTexts(cStoreStatus& status) {
    for (auto& e : mEntries) {
        const std::string text = LineBreaksToEngine(e->Text(eFieldText::FreeText));
        // The length goes over as a 16-bit word. Without the limit a text of 65536 bytes would be
        // passed as length 0.
        const WORD length = static_cast<WORD>(std::min<std::size_t>(text.size(), 0xFFFF));
        SetFieldAttr1066(e->id, text.c_str(), length, length);
    }
    BeginDesignChange();
    status.status = 0;
    return 0;
}

// ---- order -------------------------------------------------------------------------------

std::string cStructureFieldList::NameKey(const cString& name) const {
    // The key is made by two engine calls, the second working on the first one's result. Names are
    // then compared by these keys, byte by byte.
    const WORD session = GetSession()->GetSessionNumber();
    char collapsed[kFieldLabelBuffer] = {};
    char key[kFieldLabelBuffer] = {};
    // A name too long for the engine's key is its own key.
    if (DbOp1169(session, name.Buffer(), collapsed) != 0 || DbOp1162(session, collapsed, key) != 0)
        return name.Str();
    return key;
}

// Order 0 is by position, 1 by name, 2 by type text, 3 by choice text and 4 by the number Op1148
// gives for the program text. Orders 2 to 4 settle ties by name.
void cStructureFieldList::SortEntries(WORD order) {
    auto byName = [&](const cStructureField& a, const cStructureField& b) {
        return NameKey(cString(a.Text(eFieldText::Name))) <
               NameKey(cString(b.Text(eFieldText::Name)));
    };
    // Only the first three characters count: type texts such as "Number" and "Numeral" would be
    // equal, and the names would decide.
    auto firstThree = [](const cString& text) { return text.Str().substr(0, 3); };
    std::function<bool(const cStructureField&, const cStructureField&)> less;
    switch (order) {
    case 0:
        less = [](const cStructureField& a, const cStructureField& b) {
            // Brings back the order in which BuildEntries and AddNewField numbered the entries.
            return a.position < b.position;
        };
        break;
    case 1:
        less = byName;
        break;
    case 2:
        less = [&](const cStructureField& a, const cStructureField& b) {
            const std::string x = firstThree(GetTypeTextOf(a.format.type));
            const std::string y = firstThree(GetTypeTextOf(b.format.type));
            return x != y ? x < y : byName(a, b);
        };
        break;
    case 3:
        less = [&](const cStructureField& a, const cStructureField& b) {
            // The entries themselves: while they are sorted, some are not
            // in the list to be looked up.
            const std::string x = firstThree(GetChoiceTextOf(a.choice));
            const std::string y = firstThree(GetChoiceTextOf(b.choice));
            return x != y ? x < y : byName(a, b);
        };
        break;
    case 4:
        less = [&](const cStructureField& a, const cStructureField& b) {
            const WORD x = GetSession()->Op1148(a.Text(eFieldText::Program).c_str(), 0);
            const WORD y = GetSession()->Op1148(b.Text(eFieldText::Program).c_str(), 0);
            return x != y ? x < y : byName(a, b);
        };
        break;
    default:
        // An unknown order leaves the list as it stands.
        return;
    }
    // Only the pointers move, so a field found earlier through Lookup stays good, while indexes
    // into the list do not. Entries that compare equal keep their order.
    std::stable_sort(mEntries.begin(), mEntries.end(),
                     [&](const auto& a, const auto& b) { return less(*a, *b); });
}

// ---- line breaks -----------------------------------------------------------------------------

std::string cStructureFieldList::LineBreaksToText(const std::string& engine) {
    std::string out;
    out.reserve(engine.size());
    for (std::size_t i = 0; i < engine.size(); ++i) {
        // The engine's line break is the byte pair FF 01: a, FF, 01, b becomes a, CR, LF, b. An FF
        // without 01 after it is copied as it is.
        if (engine[i] == '\xFF' && i + 1 < engine.size() && engine[i + 1] == '\x01') {
            out += "\r\n";
            // Steps over the pair's second byte, which would otherwise be copied as text.
            ++i;
        } else {
            out += engine[i];
        }
    }
    return out;
}

std::string cStructureFieldList::LineBreaksToEngine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only CR and LF together make a break; either one alone goes through unchanged. Both
        // forms take two bytes, so the text keeps its length.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\xFF\x01";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
