/*
 * Works on groups of layout objects: one set of functions joins, draws, hit-tests and moves an
 * array of graphic objects, and a collection picks out the field objects among them to number them
 * and carry their program texts. The collection takes its members once, in array order, and holds
 * plain pointers, so the objects must outlive it. Program texts travel between the fields and an
 * engine object keyed by field id, one text code at a time. A separate list sorted by place serves
 * stepping from field to field; it exists only after BuildPositionOrder, and until then the
 * stepping methods answer null.
 */
#include "layout/model/field_collection.h"

#include "layout/model/display_field.h"
#include "layout/model/geometry.h"
#include "layout/model/layout_view.h"

#include "engine/document/app_session.h"
#include "engine/session/db_session.h"

#include "shell/docs/vantor_view_doc.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/visual/region.h"

#include <algorithm>

// ---- arrays of objects ------------------------------------------------------------------

std::unique_ptr<cRegion> CreateOuterRegion(const cGraphicObjectArray& objects) {
    // The empty case must leave first, since back() and rbegin() + 1 below need at least one
    // object.
    if (objects.empty())
        return nullptr;
    auto region = std::make_unique<cRectRegion>(objects.back()->GetOuterRect());
    for (auto it = objects.rbegin() + 1; it != objects.rend(); ++it)
        region->Combine(cRectRegion((*it)->GetOuterRect()), kRegionUnion);
    return region;
}

// Draws from front to back of the array, so a later object paints over an earlier one where they
// overlap.
void DrawMeeting(const cGraphicObjectArray& objects, const cRect& rect) {
    for (cGraphicObject* o : objects)
        if (RectsIntersect(o->GetOuterRect(), rect))
            o->Draw();
}

// Searches from the back, the reverse of the drawing order, so where objects overlap the one
// painted last is found. The point is passed as a rectangle whose opposite corners coincide.
cGraphicObject* FindAt(const cGraphicObjectArray& objects, cPoint point) {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->HitTest(cRect{point.x, point.y, point.x, point.y}))
            return *it;
    return nullptr;
}

void MoveAllBy(const cGraphicObjectArray& objects, cPoint offset) {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->MoveBy(offset);
}

// ---- the engine's per-field texts -------------------------------------------------------

cFieldInfoList::cFieldInfoList(cDbSession* session) : cDbHandle(session, DBHANDLE_OBJECT) {}

cFieldInfoList::~cFieldInfoList() = default;

// ---- the field collection -----------------------------------------------------------------

namespace {

// Any code other than the first two selects text 2, here and in SetProgramText, so an unexpected
// code is not rejected.
cPersistentString* ProgramText(const cDisplayField& field, WORD code) {
    switch (code) {
    case kProgramCode0:
        return field.GetProgramText0();
    case kProgramCode1:
        return field.GetProgramText1();
    default:
        return field.GetProgramText2();
    }
}

void SetProgramText(cDisplayField& field, WORD code, const cString* text) {
    switch (code) {
    case kProgramCode0:
        field.SetProgramText0(text);
        break;
    case kProgramCode1:
        field.SetProgramText1(text);
        break;
    default:
        field.SetProgramText2(text);
        break;
    }
}

// Only database and derived fields take part in numbering; numbers held by other kinds neither
// block a number nor raise the highest one.
bool TakesFieldNumber(const cDisplayField& field) {
    return field.GetFieldKind() == kFieldKindDatabase || field.GetFieldKind() == kFieldKindDerived;
}

} // namespace

// The downcast relies on IsFieldObject answering true only for objects that are a cDisplayField.
cFieldCollection::cFieldCollection(const cGraphicObjectArray& objects) {
    mMembers.reserve(objects.size());
    for (cGraphicObject* o : objects)
        if (o->IsFieldObject())
            mMembers.push_back(static_cast<cDisplayField*>(o));
}

cFieldCollection::~cFieldCollection() = default;

void cFieldCollection::ClearProgramTexts() {
    for (auto it = mMembers.rbegin(); it != mMembers.rend(); ++it)
        for (WORD code : {kProgramCode0, kProgramCode1, kProgramCode2})
            SetProgramText(**it, code, nullptr);
}

WORD cFieldCollection::IsFieldNumberUsed(WORD number) const {
    return std::any_of(mMembers.begin(), mMembers.end(),
                       [number](const cDisplayField* f) {
                           return TakesFieldNumber(*f) && f->GetFieldNumber() == number;
                       })
               ? 1
               : 0;
}

WORD cFieldCollection::NextFreeFieldNumber() const {
    WORD highest = 0;
    for (const cDisplayField* f : mMembers)
        if (TakesFieldNumber(*f))
            highest = std::max(highest, f->GetFieldNumber());
    // Integer division rounds down to a ten before the step: a highest number of 37 gives 40, 40
    // gives 50, and no numbered field at all gives 10.
    return static_cast<WORD>(highest / 10 * 10 + 10);
}

// Numbers follow the member order, not the order by place. Fields that take no number use none up,
// so the numbered ones get 10, 20, 30 without gaps.
void cFieldCollection::RenumberFieldNumbers() {
    WORD number = 10;
    for (cDisplayField* f : mMembers) {
        if (!TakesFieldNumber(*f))
            continue;
        f->SetFieldNumber(number);
        number = static_cast<WORD>(number + 10);
    }
}

std::unique_ptr<cFieldInfoList> cFieldCollection::BuildFieldTextObject(cDbSession* session,
                                                                       WORD code) const {
    auto object = std::make_unique<cFieldInfoList>(session);
    for (auto it = mMembers.rbegin(); it != mMembers.rend(); ++it) {
        // Without an id there is no key to store the text under; LoadFieldTexts skips the same
        // fields, so their texts stay as they are.
        if ((*it)->GetFieldId() == kNoFieldId)
            continue;
        const cPersistentString* text = ProgramText(**it, code);
        // A store that fails leaves the field without a text; the engine
        // names the field when it checks the object.
        object->PutFieldText((*it)->GetFieldId(), text ? text->Buffer() : "");
    }
    return object;
}

void cFieldCollection::LoadFieldTexts(cDbHandle& source, WORD code) {
    for (auto it = mMembers.rbegin(); it != mMembers.rend(); ++it) {
        if ((*it)->GetFieldId() == kNoFieldId)
            continue;
        const cString text = source.GetFieldText((*it)->GetFieldId());
        SetProgramText(**it, code, &text);
    }
}

// Text 1 is the input and text 0 the result, so text 1 must be in place before this runs. A
// missing text 1 is queried as an empty string, and the former text 0 is replaced. Fields without
// an id are included.
void cFieldCollection::DeriveProgramTexts(cDbSession& session) {
    for (auto it = mMembers.rbegin(); it != mMembers.rend(); ++it) {
        const cPersistentString* program = (*it)->GetProgramText1();
        WORD status = 0;
        const cString derived = session.QueryColumns(program ? program->Buffer() : "", &status);
        (*it)->SetProgramText0(&derived);
    }
}

cDisplayField* cFieldCollection::FindByFieldId(WORD fieldId) const {
    auto found = std::find_if(mMembers.begin(), mMembers.end(), [fieldId](const cDisplayField* f) {
        return f->GetFieldId() == fieldId;
    });
    return found == mMembers.end() ? nullptr : *found;
}

// The session is reached through the first member's layout and its value is given to all members,
// which presumes that they share one layout. If any link from list to session is null, no field is
// changed.
void cFieldCollection::BindFieldSource() {
    if (mMembers.empty())
        return;
    cGraphicList* list = mMembers.front()->GetOwner();
    cLayoutView* view = list ? list->GetView() : nullptr;
    cVantorViewDoc* document = view ? view->GetLayoutDocument() : nullptr;
    cDbAppSession* session = document ? document->GetContext() : nullptr;
    if (!session)
        return;
    const DWORD source = session->GetOpenTime();
    for (auto it = mMembers.rbegin(); it != mMembers.rend(); ++it)
        (*it)->SetFieldSource(source);
}

// ---- the order by place -------------------------------------------------------------------

void cFieldCollection::BuildPositionOrder() {
    // An existing order is kept even if fields have moved since; ForgetOrder must come first to
    // have it sorted anew.
    if (mOrdered)
        return;
    auto ordered = std::make_unique<std::vector<cDisplayField*>>(mMembers);
    auto before = [](const cDisplayField* a, const cDisplayField* b) {
        const cRect ra = a->GetOuterRect(), rb = b->GetOuterRect();
        // The top edge decides and the left edge only breaks ties: a field at top 10, left 50
        // comes before one at top 12, left 5.
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    };
    // A selection sort: among equal corners the first met keeps its place.
    std::vector<cDisplayField*>& v = *ordered;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < v.size(); ++j)
            if (before(v[j], v[smallest]))
                smallest = j;
        std::swap(v[i], v[smallest]);
    }
    mOrdered = std::move(ordered);
}

// The position goes with the list, so a newly built order starts at its first field.
void cFieldCollection::ForgetOrder() {
    mOrdered.reset();
    mCurrent = 0;
}

cDisplayField* cFieldCollection::FirstInOrder() {
    if (!mOrdered || mOrdered->empty())
        return nullptr;
    mCurrent = 0;
    return mOrdered->front();
}

cDisplayField* cFieldCollection::LastInOrder() {
    if (!mOrdered || mOrdered->empty())
        return nullptr;
    mCurrent = mOrdered->size() - 1;
    return mOrdered->back();
}

cDisplayField* cFieldCollection::NextInOrder() {
    // Adding 1 to the position, rather than subtracting 1 from the size, keeps the unsigned
    // comparison right for an empty list. At the last field the answer is null and the position
    // stays there.
    if (!mOrdered || mCurrent + 1 >= mOrdered->size())
        return nullptr;
    return (*mOrdered)[++mCurrent];
}

cDisplayField* cFieldCollection::PreviousInOrder() {
    if (!mOrdered || mCurrent == 0 || mOrdered->empty())
        return nullptr;
    return (*mOrdered)[--mCurrent];
}

cDisplayField* cFieldCollection::CurrentInOrder() const {
    return mOrdered && mCurrent < mOrdered->size() ? (*mOrdered)[mCurrent] : nullptr;
}

// A field that is not in the order, null included, leaves the position unchanged.
void cFieldCollection::SetCurrentInOrder(const cDisplayField* field) {
    if (!mOrdered)
        return;
    auto found = std::find(mOrdered->begin(), mOrdered->end(), field);
    if (found != mOrdered->end())
        mCurrent = static_cast<std::size_t>(found - mOrdered->begin());
}
