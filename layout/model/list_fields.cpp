// The graphic list's field objects and automatic form layout: finding and
// checking the field objects of a layout, giving a field its label, placing
// fields with their labels, building a default input form, stepping through
// the fields in tab order, storing the form's field programs through the
// engine and describing the layout's objects in a flat buffer.

#include "layout/model/display_field.h"
#include "layout/model/field_collection.h"
#include "layout/model/geometry.h"
#include "layout/model/graphic_list.h"
#include "layout/model/layout_view.h"
#include "layout/model/list_walk.h"
#include "layout/model/text_shape.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"

#include "foundation/persist/registered_font.h"

#include "shell/docs/vantor_view_doc.h"

#include "platform/ostrel/visual/font.h"

#include "platform/win/windows.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Simple placement: the first column, the second, the row advance and the
// boxes of a label and its field.
constexpr LONG kPlaceLeft = 50;
// The two-column layout adds the row advance before it places an even-numbered field, so its first
// row lies at 15 + 29 = 44 below the area's top, not at 15.
constexpr LONG kPlaceTop = 15;
constexpr LONG kPlaceSecondColumn = 400;
constexpr LONG kPlaceRowAdvance = 29;
constexpr LONG kPlaceLabelWidth = 100;
constexpr LONG kPlaceHeight = 25;
// Label and field offsets count from the column's x: the label takes 0 to 100 and the field 102 to
// 200, which leaves a gap of 2 and a field 98 wide.
constexpr LONG kPlaceFieldLeft = 102;
constexpr LONG kPlaceFieldRight = 200;
// In the second column a field ends at 400 + 200 = 600 from the area's left edge, just inside this
// limit.
constexpr LONG kNarrowArea = 602;
// The default form: its two columns, the longest label and the field box.
constexpr LONG kFormFirstColumn = 140;
// Before snapping, a first-column field ends at 140 + 135 = 275 and a second-column label ends at
// 420 - 5 = 415, so a change to one width must be weighed against both columns.
constexpr LONG kFormSecondColumn = 420;
constexpr LONG kFormTop = 15;
constexpr LONG kFormLabelMax = 135;
constexpr LONG kFormFieldWidth = 135;
constexpr WORD kFormFontSize = 12;
constexpr const char* kFormFontFace = "Terminal";
// The label of a single field: its distance left of the field, its width,
// and the least width when it meets the left edge.
constexpr LONG kLabelOffset = 139;
// With the offset of 139 this leaves a gap of 4 before the field: for a field at 200 the label
// runs from 61 to 196.
constexpr LONG kLabelWidth = 135;
constexpr LONG kLabelLeastWidth = 10;
// Field names are asked with at most this many characters.
constexpr std::size_t kFieldNameMax = 32;
// The kind of the form's field programs handed to the engine.
constexpr WORD kFormProgramKind = 3;

// Gives null for a null object and for anything that is not a field, so callers test one result.
// The cast relies on IsFieldObject answering true for display fields alone.
cDisplayField* AsField(cGraphicObject* object) {
    return object && object->IsFieldObject() ? static_cast<cDisplayField*>(object) : nullptr;
}

// The result is null while the list has no view, so callers must test it before asking for names.
cVantorViewDoc* DocumentOf(const cGraphicList& list) {
    cLayoutView* view = list.GetView();
    return view ? view->GetLayoutDocument() : nullptr;
}

// The name the showing document gives the field, at most 32 characters.
cString FieldName(const cGraphicList& list, cDisplayField* asker, WORD fieldId) {
    // The name stays empty when no document shows the list; callers go on with the empty text.
    cString name;
    if (cVantorViewDoc* document = DocumentOf(list))
        document->GetFieldLabelTextFor(fieldId, asker, name);
    if (name.Length() > kFieldNameMax)
        name.SetLength(kFieldNameMax);
    return name;
}

// Text measuring in a font, on a memory device context (the same metrics as
// the view's).
class TextMeasure {
public:
    // The font is only borrowed: its handle stays selected in the device context, so the font must
    // outlive this object.
    explicit TextMeasure(const cFont& font) : mDc(CreateCompatibleDC(nullptr)) {
        mOld = SelectObject(mDc, static_cast<HFONT>(font.GetObjectHandle()));
    }
    ~TextMeasure() {
        // The former font goes back first, because GDI wants no outside object still selected in a
        // device context that is being deleted.
        SelectObject(mDc, mOld);
        DeleteDC(mDc);
    }
    // A copy would delete the same device context a second time.
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    LONG LineHeight() const {
        // Cleared beforehand, so a failed call yields a height of 0 instead of stray values; Width
        // does the same with its size.
        TEXTMETRIC tm{};
        GetTextMetrics(mDc, &tm);
        return tm.tmHeight + tm.tmExternalLeading;
    }
    LONG Width(const cString& text) const {
        SIZE size{};
        GetTextExtentPoint(mDc, text.Buffer(), static_cast<int>(text.Length()), &size);
        return size.cx;
    }

private:
    HDC mDc;
    HGDIOBJ mOld;
};

// Writes the low byte first whatever the machine's own order: 0x1234 becomes the bytes 34 12.
void AppendWord(std::string& out, WORD value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void AppendLong(std::string& out, LONG value) {
    // The unsigned copy makes the shifts well defined for negative coordinates: -1 is written as
    // four bytes of FF.
    const auto v = static_cast<DWORD>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void AppendText(std::string& out, std::string_view text, std::size_t max) {
    // The text ends at its first zero byte or at max characters, whichever comes first. When there
    // is no zero byte, find returns npos and max decides. The terminator is added on top, so a
    // limit of 32 can take 33 bytes.
    text = text.substr(0, std::min(max, text.find('\0')));
    out.append(text);
    out.push_back('\0');
}

} // namespace

// ---- finding and checking field objects -------------------------------------------------

cGraphicObjectArray cGraphicList::CollectFieldObjects(WORD includeHidden,
                                                      WORD includeUnbound) const {
    // The array holds plain pointers in walk order and owns nothing. Callers that change the list
    // can therefore loop over this snapshot instead of the live chain, but must not use an entry
    // once its object is deleted.
    cGraphicObjectArray fields;
    ForEachObjectDeep(*this, [&](cGraphicObject& o) {
        cDisplayField* field = AsField(&o);
        if (!field || (field->IsHidden() && !includeHidden) ||
            (field->GetFieldId() == kNoFieldId && !includeUnbound))
            return;
        fields.push_back(field);
    });
    return fields;
}

// Both flags must be set here: without the second one the collection would leave out the very
// objects sought. The first match in walk order is returned, hidden or not.
cGraphicObject* cGraphicList::FindUnboundFieldObject() const {
    for (cGraphicObject* o : CollectFieldObjects(1, 1))
        if (AsField(o)->GetFieldId() == kNoFieldId)
            return o;
    return nullptr;
}

// Order 0 means "not in the tab order" to NextFieldInTabOrder, so after this call stepping finds
// no field until new orders are given.
void cGraphicList::ClearTabOrders() {
    const cGraphicObjectArray fields = CollectFieldObjects(1, 1);
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        AsField(*it)->SetTabOrder(0);
}

// Brings the database and summary fields in line with the database: a field that no longer exists
// is deleted with its label, one whose attribute is set is hidden, and the others are shown. The
// fields are collected before the loop because its body removes objects from the chain.
void cGraphicList::ReconcileFields(cDbDatabase& database) {
    for (cGraphicObject* o : CollectFieldObjects(1, 1)) {
        cDisplayField* field = AsField(o);
        const WORD kind = field->GetFieldKind();
        // Fields of other kinds, and summary fields with id 0, are left untouched, since the
        // existence test below would be asked about an id that does not apply to them.
        if ((kind != kFieldKindDatabase && kind != kFieldKindSummary) ||
            (kind == kFieldKindSummary && field->GetFieldId() == 0))
            continue;
        cTextShape* label = field->FindLabel();
        if (database.FieldExists(field->GetFieldId()) == 0) {
            if (label)
                label->PrevObject()->DeleteNext();
            // The predecessor is asked for only now, after the label is gone. PlaceFieldsInArea
            // puts a label directly before its field, so the label may have been that predecessor
            // until the line above.
            field->PrevObject()->DeleteNext();
        } else if (database.GetAttr1116(field->GetFieldId()) != 0) {
            // Field and label change together, and the label may be null. They are also
            // deselected, so that a hidden object does not stay part of the selection.
            for (cGraphicObject* shown :
                 {static_cast<cGraphicObject*>(field), static_cast<cGraphicObject*>(label)}) {
                if (!shown)
                    continue;
                shown->SetHidden();
                shown->Deselect();
            }
        } else {
            // The hidden state is cleared whatever set it, so a field hidden for another reason
            // reappears here too.
            field->ClearHidden();
            if (label)
                label->ClearHidden();
        }
    }
}

// Combines the engine's answers for the bound fields, hidden ones included, into one set of flags
// by OR. A derived field is asked about through its defining text, the others through their id.
WORD cGraphicList::QueryFieldStates(cDbSession& session) const {
    WORD flags = 0;
    for (cGraphicObject* o : CollectFieldObjects(1, 0)) {
        cDisplayField* field = AsField(o);
        if (field->GetFieldKind() == kFieldKindDerived) {
            const cPersistentString* text = field->GetDefiningText();
            flags = static_cast<WORD>(flags | session.Op1137(text ? text->Buffer() : ""));
        } else if (field->GetFieldId() != 0) {
            flags = static_cast<WORD>(flags | session.Op1160(field->GetFieldId()));
        }
    }
    // Bits above the low byte are dropped: answers of 0x0102 and 0x0004 combine to 0x0106 and
    // return as 0x06.
    return flags & 0xFF;
}

// An object counts as soon as it has an attachment, even an empty one, as only the pointer is
// tested.
cGraphicObjectArray cGraphicList::CollectScriptObjects() const {
    cGraphicObjectArray objects;
    ForEachObject(*this, [&](cGraphicObject& o) {
        if (o.GetAttachment())
            objects.push_back(&o);
    });
    return objects;
}

// ---- labels and placing ---------------------------------------------------------------------

void cGraphicList::AddFieldLabel(cGraphicObject& fieldObject) {
    cDisplayField* field = AsField(&fieldObject);
    if (!field)
        return;
    // Without a document the name is empty, and a label with no text is still added.
    AddFieldLabelText(FieldName(*this, field, field->GetFieldId()), fieldObject);
}

// Builds a label to the left of the field, with the field's drawing attributes and font, links it
// to the field and appends it as a selected object. Objects that are not fields are ignored.
void cGraphicList::AddFieldLabelText(const cString& text, cGraphicObject& fieldObject) {
    cDisplayField* field = AsField(&fieldObject);
    if (!field)
        return;
    cRect r = field->GetFrameRect();
    r.left -= kLabelOffset;
    r.right = r.left + kLabelWidth;
    // A label that would start left of 0 is cut at the edge instead of shifted. For a field at 100
    // the box -39 to 96 becomes 0 to 96; for a field at 10 the box -129 to 6 would keep only 6, so
    // its right side is set to 10.
    if (r.left < 0) {
        r.left = 0;
        if (r.right - r.left < kLabelLeastWidth)
            r.right = kLabelLeastWidth;
    }
    auto label = std::make_unique<cTextShape>(this, AttributesOfObject(*field), r, text);
    if (const cFontRef* font = field->GetFontRef())
        if (const cRegisteredFont* registered = font->GetFont())
            label->SetFont(*registered);
    // Right alignment keeps short texts next to the field instead of at the far end of the box.
    label->SetTextFormatBits(kTextRight, 1);
    label->LinkToField(field);
    label->Select();
    // Append takes over ownership, so linking and selecting have to be done before this line; the
    // pointer is empty afterwards.
    Append(std::move(label));
}

void cGraphicList::PlaceFields(const std::vector<WORD>& fieldIds,
                               const std::vector<cString>& fieldNames) {
    // Only the left, top and right sides of the area are read, so a bottom of 0 does no harm. The
    // width of 1000 selects the two-column layout.
    PlaceFieldsInArea(fieldIds, fieldNames, cRect{0, 0, 1000, 0});
}

void cGraphicList::BuildDefaultForm(const std::vector<WORD>& fieldIds, const cFont* font,
                                    cDbSession* session, WORD withLabels, WORD fixedPosition) {
    // The form builder reads only the area's left and top; the width of 2000 has no effect on the
    // columns.
    BuildDefaultFormInArea(fieldIds, font, session, cRect{0, 0, 2000, 0}, withLabels,
                           fixedPosition);
}

void cGraphicList::PlaceFieldsInArea(const std::vector<WORD>& fieldIds,
                                     const std::vector<cString>& fieldNames, const cRect& area) {
    const bool narrow = area.right - area.left < kNarrowArea;
    LONG x = area.left + kPlaceLeft;
    LONG y = area.top + kPlaceTop;
    for (std::size_t i = 0; i < fieldIds.size(); ++i) {
        if (!narrow) {
            // Even entries start a new row and odd ones fill its second column. In an area at 0,0
            // the first three fields land at 50,44, then 400,44, then 50,73.
            if (i % 2 == 1) {
                x = area.left + kPlaceSecondColumn;
            } else {
                x = area.left + kPlaceLeft;
                y += kPlaceRowAdvance;
            }
        }
        const cDrawingAttributes attributes = DefaultDrawingAttributes();
        // An empty name list means fields without labels. A list that is merely shorter than the
        // ids still gives each field a label, with empty text once the names run out.
        if (!fieldNames.empty()) {
            const cString& name = i < fieldNames.size() ? fieldNames[i] : cString();
            auto label = std::make_unique<cTextShape>(
                this, attributes, cRect{x, y, x + kPlaceLabelWidth, y + kPlaceHeight}, name);
            auto field = std::make_unique<cDisplayField>(
                this, attributes,
                cRect{x + kPlaceFieldLeft, y, x + kPlaceFieldRight, y + kPlaceHeight}, fieldIds[i]);
            // The link needs the field's address, so it is made while both pointers are still held
            // here. Appending passes on ownership without moving the object, and the label goes in
            // ahead of its field.
            label->LinkToField(field.get());
            Append(std::move(label));
            Append(std::move(field));
        } else {
            // With no label the field takes over the label's box, so it starts at the column
            // itself and is 100 wide instead of 98.
            Append(std::make_unique<cDisplayField>(
                this, attributes, cRect{x, y, x + kPlaceLabelWidth, y + kPlaceHeight},
                fieldIds[i]));
        }
    }
}

void cGraphicList::BuildDefaultFormInArea(const std::vector<WORD>& fieldIds, const cFont* font,
                                          cDbSession* session, const cRect& area, WORD withLabels,
                                          WORD fixedPosition) {
    // The session may be null. Then labels get empty names and no field is right-aligned on
    // account of its type, but the form is still built.
    cDbDatabase* database = session ? session->GetDatabase() : nullptr;
    cPoint first{area.left + kFormFirstColumn, area.top + kFormTop};
    cPoint second{area.left + kFormSecondColumn, area.top + kFormTop};
    // Both column positions are snapped once, before the loop, and the starting y comes from the
    // first point; the second supplies only its x.
    SnapPointToGrid(first);
    SnapPointToGrid(second);
    const LONG x1 = first.x, x2 = second.x;
    LONG y = first.y;

    // One step of the grid, as snapping takes it.
    const cGridSettings grid = GetGridSettings();
    // A list without a view falls back to the display's resolution, so a form can be laid out
    // before it is shown.
    const cPoint perInch = GetView() ? GetView()->GetResolution() : DisplayResolution();
    // Divisions count per centimetre in metric mode and per inch otherwise. At 96 units per inch,
    // 8 divisions give a step of 12, while 2 metric divisions give 96 / 2.54 / 2, about 18.9.
    const double unit = grid.metricUnits == 1 ? 2.54 : 1.0;
    const double divisions = std::max<WORD>(1, grid.divisions);
    const double sx = perInch.x / unit / divisions;
    // The step is kept at 1 or more because the row advance divides by it.
    const double sy = std::max(1.0, perInch.y / unit / divisions);

    const cFont terminal(cString(kFormFontFace), kFormFontSize, 0);
    // The fallback font serves for measuring only; objects get a font of their own only when the
    // caller passed one. It is declared before the measurer so that it outlives it.
    const cFont& measuring = font ? *font : terminal;
    const TextMeasure measure(measuring);
    const LONG h = measure.LineHeight();
    const LONG rowHeight = h + 6;
    // Rounds the line height plus 10 up to whole grid steps: with h = 16 and a step of 12, (26 +
    // 11) / 12 truncates to 3 steps, an advance of 36 for boxes 22 high.
    const double rowSteps = std::trunc((h + 10 + sy - 1) / sy);
    const double rowAdvance = rowSteps * sy;

    for (std::size_t i = 0; i < fieldIds.size(); ++i) {
        LONG x = x1;
        // With fixedPosition set, x and y keep their starting values for each id. Otherwise an
        // even entry moves down before it is placed, so the first row lies one advance below the
        // snapped top.
        if (!fixedPosition) {
            if (i % 2 == 1) {
                x = x2;
            } else {
                // y is whole, so the fraction is lost on each row and not carried on: from 15 with
                // an advance of 37.8 the rows fall at 52 and 89.
                y = static_cast<LONG>(std::trunc(y + rowAdvance));
            }
        }
        const WORD id = fieldIds[i];
        std::unique_ptr<cTextShape> label;
        if (withLabels) {
            const cString name = database ? database->GetFieldLabelString(id) : cString();
            const LONG w = std::min<LONG>(measure.Width(name) + 6, kFormLabelMax);
            // The left edge allows for the text, the gap of 5 and one more grid step, which leaves
            // room for the snapping. With x = 140, w = 60 and sx = 12 it is 140 - 78 = 62 before
            // snapping. Only the snapped x is used; the label keeps the row's y.
            cPoint q{static_cast<LONG>(std::trunc(x - (w + 5 + sx + 1))), y};
            SnapPointToGrid(q);
            label = std::make_unique<cTextShape>(this, DefaultDrawingAttributes(),
                                                 cRect{q.x, y, x - 5, y + rowHeight}, name);
            if (font)
                label->SetFont(*font);
            label->SetTextFormatBits(kTextRight, 1);
        }
        auto field = std::make_unique<cDisplayField>(
            this, DefaultDrawingAttributes(), cRect{x, y, x + kFormFieldWidth, y + rowHeight}, id);
        if (font)
            field->SetFont(*font);
        // Either of the two lowest info bits is enough to align the field's text to the right.
        if (database && (database->GetFieldInfo(id) & 0x0003) != 0)
            field->SetTextFormatBits(kTextRight, 1);
        if (label) {
            // Linked before the moves below empty both pointers; the label again precedes its
            // field in the list.
            label->LinkToField(field.get());
            Append(std::move(label));
        }
        Append(std::move(field));
    }
}

// ---- tab order -------------------------------------------------------------------------------

WORD cGraphicList::NextFieldInTabOrder(const cGraphicObject* current) const {
    // Returns the id of the field with the smallest order above the current one, or 0 when there
    // is none to go to. A null object starts from 0 and so finds the lowest order.
    const cDisplayField* now =
        current && current->IsFieldObject() ? static_cast<const cDisplayField*>(current) : nullptr;
    const WORD c = now ? now->GetTabOrder() : 0;
    // An object that is not a field, or a field without an order, has no place to step from.
    if (current && c == 0)
        return 0;
    const cDisplayField* winner = nullptr;
    const cDisplayField* lowest = nullptr;
    bool fullyOrdered = true;
    bool any = false;
    ForEachObject(*this, [&](cGraphicObject& o) {
        const cDisplayField* field = AsField(&o);
        if (!field)
            return;
        any = true;
        const WORD t = field->GetTabOrder();
        if (t == 0) {
            fullyOrdered = false;
            return;
        }
        // The strict comparison lets the first object in the list win when two fields share an
        // order.
        if (t > c && (!winner || t < winner->GetTabOrder()))
            winner = field;
        if (!lowest || t < lowest->GetTabOrder())
            lowest = field;
    });
    if (winner)
        return winner->GetFieldId();
    // Wrapping to the start needs an order on each field met. With orders 1, 2, 3 the step from 3
    // leads to 1; with 1, 2, 0 the step from 2 returns 0.
    if (any && fullyOrdered && lowest)
        return lowest->GetFieldId();
    return 0;
}

// ---- field programs ----------------------------------------------------------------------------

WORD cGraphicList::StoreFieldPrograms(cDbDatabase& database, cGraphicList*) {
    // Hidden fields take part and unbound ones do not, so a field's program is stored even while
    // the field is out of sight.
    cFieldCollection fields(CollectFieldObjects(1, 0));
    try {
        std::unique_ptr<cFieldInfoList> programs =
            fields.BuildFieldTextObject(database.GetSession(), kProgramCode1);
        WORD result = 0;
        std::unique_ptr<cDbHandle> made;
        const WORD status =
            database.PutProgramSpec(*programs, kFormProgramKind, result, nullptr, nullptr,
                                    mOnRecordEntryValue, 0, &made, nullptr);
        // The engine's answer for the fields' second programs, when it
        // gives one.
        if (status == 0 && made)
            fields.LoadFieldTexts(*made, kProgramCode2);
        // A nonzero status reaches the caller as it is; in that case the fields' second texts have
        // not been loaded.
        return status;
    } catch (const cEngineError& error) {
        // An engine error raised while building, storing or loading becomes an ordinary status, so
        // callers have one result to check. Other exceptions pass through.
        return error.GetStatus();
    }
}

// ---- describing the objects --------------------------------------------------------------------

void cGraphicList::DescribeObjects(cString& buffer) const {
    // Starts from what the buffer already holds, so the records are added behind it and the
    // caller's text is kept.
    std::string out(buffer.View());
    ForEachObject(*this, [&](cGraphicObject& o) {
        // Each record starts with three words and ends with four longs, so an object without text
        // takes 6 + 16 = 22 bytes. A field adds its order, kind and name: with the name "City"
        // that makes 6 + 4 + 5 + 16 = 31. A reader needs the type to know which form follows.
        AppendWord(out, o.GetObjectType());
        AppendWord(out, o.IsSelected() ? 1 : 0);
        AppendWord(out, o.IsLocked() ? 1 : 0);
        if (cDisplayField* field = AsField(&o)) {
            AppendWord(out, field->GetTabOrder());
            AppendWord(out, field->GetFieldKind());
            cString name;
            // A derived field is described by its defining text instead of a document name; both
            // are cut to 32 characters.
            if (field->GetFieldKind() == kFieldKindDerived) {
                if (const cPersistentString* text = field->GetDefiningText())
                    name = *text;
            } else {
                name = FieldName(*this, field, field->GetFieldId());
            }
            AppendText(out, name.View(), kFieldNameMax);
        } else if (o.HasText()) {
            const cPersistentString* text = static_cast<cDisplayText&>(o).GetText();
            // Text of other objects is not shortened, and a missing text still writes its
            // terminator so that the record keeps its form.
            AppendText(out, text ? text->View() : std::string_view(), std::string::npos);
        }
        const cRect r = o.GetOuterRect();
        for (LONG v : {r.left, r.top, r.right, r.bottom})
            AppendLong(out, v);
    });
    // The end mark stands where the next record's type would be, so no object type may have this
    // value.
    AppendWord(out, 0xFFFF);
    buffer.Assign(out);
}
