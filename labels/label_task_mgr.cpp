/*
 * Starts a new label layout in two steps. ResetTask runs the dialogs, fills the task from their
 * answers and keeps the chosen fields in mFieldNames and mWithLabels. BuildInitialLayout, called
 * afterwards, uses up that choice and places the fields in two columns on the label. It needs the
 * label size that ResetTask set, because the column width is worked out from it.
 */
#include "labels/label_task_mgr.h"

#include "labels/label_dialog_parts.h"
#include "labels/label_size_dialog.h"
#include "labels/label_task.h"
#include "labels/label_type_file.h"
#include "labels/labels_ids.h"
#include "labels/new_label_dialog.h"

#include "print/print_info.h"

#include "designer/designer_ids.h"

#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"
#include "layout/model/text_shape.h"

#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "shell/app/vantor_app.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/preferences.h"
#include "foundation/units/length_units.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/font.h"

#include <cstring>

namespace {

// The line height of text in the font, in display pixels.
LONG LineHeight(const cFont& font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(font.GetObjectHandle()));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The first object goes back into the context before the context is deleted, as GDI requires;
    // the font handle still belongs to the cFont.
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm.tmHeight + tm.tmExternalLeading;
}

// An inch measure in the layout's display pixels.
LONG Pixels(double inches, WORD axis) {
    return LayoutToScreen(ToInternalLength(cLength(inches, axis)).GetValue(), axis).GetValue();
}

} // namespace

cLabelTaskMgr::cLabelTaskMgr(cObject* owner, cDbSession* session, cLabelTask* task)
    : cTaskManager(owner, session, task) {
    AddReservedText(kTextUntitledLabel);
}

cLabelTaskMgr::~cLabelTaskMgr() = default;

cLabelTask& cLabelTaskMgr::LabelTask() const {
    // The cast is unchecked and relies on the constructor, which accepts nothing but a cLabelTask;
    // the task must not be null.
    return static_cast<cLabelTask&>(*GetTask());
}

void cLabelTaskMgr::GetTitle(cString& title) {
    title = AppResourceModule().LoadGroupString(kGroupTaskTexts, kTextLabelTitle);
}

WORD cLabelTaskMgr::ResetTask() {
    try {
        cNewLabelDlg dialog(GetOwner(), GetSession());
        if (dialog.Execute() != kCommandOK)
            return 0;
        cLabelTask& task = LabelTask();
        if (dialog.IsCustomChosen()) {
            // The size dialog writes to this scratch task, so a Cancel there leaves the target
            // alone. The target is reset only once both dialogs have ended with OK.
            cLabelTask scratch(GetSession());
            cLabelSizeDlg size(GetOwner(), scratch);
            if (size.Execute() != kCommandOK)
                return 0;
            cTaskManager::ResetTask();
            task.GetLabelSize() = scratch.GetLabelSize();
            task.GetPrintInfo().Assign(scratch.GetPrintInfo());
        } else {
            cTaskManager::ResetTask();
            cLabelTypeInfo type;
            if (dialog.GetSelectedType(type)) {
                task.GetLabelSize().AssignFromType(type);
                task.GetPrintInfo().SetMargins(type.GetLeftMargin(), type.GetRightMargin(),
                                               type.GetTopMargin(), type.GetBottomMargin());
            } else {
                // The user is told why the type is not there; the layout
                // keeps the default label.
                labelparts::TellFailure(GetOwner(), dialog.GetFile());
            }
        }
        mFieldNames = std::make_unique<std::vector<DWORD>>(dialog.GetSelectedNames());
        mWithLabels = dialog.GetChoice() == kChoiceChecked ? 1 : 0;
        const cString untitled =
            AppResourceModule().LoadGroupString(kGroupTaskTexts, kTextUntitledLabel);
        // strncpy writes no terminator when the text fills the whole count, so the next line sets
        // one. The name array must therefore hold DB_MAXITEMNAME + 1 characters.
        std::strncpy(task.GetRecord().name, untitled.Str().c_str(), DB_MAXITEMNAME);
        task.GetRecord().name[DB_MAXITEMNAME] = '\0';
        return 1;
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}

void cLabelTaskMgr::BuildInitialLayout() {
    // Moving the choice out leaves mFieldNames null, so a second call without a new ResetTask
    // returns early and places nothing twice.
    const std::unique_ptr<std::vector<DWORD>> fields = std::move(mFieldNames);
    const WORD withLabels = mWithLabels;
    mWithLabels = 0;
    if (!fields)
        return;
    cLabelTask& task = LabelTask();
    cGraphicList& layout = task.GetLayout();

    cFontSpec spec;
    if (cVantorApp* app = cVantorApp::Current())
        if (const cPreferences* preferences = app->GetPreferences())
            preferences->GetDefaultFont(spec);
    const cFont font(spec.face, static_cast<WORD>(spec.points), spec.style);

    const bool inches = GetLengthUnit() == kUnitInches;
    const LONG x0 = Pixels(inches ? kFieldInsetInches : kFieldInsetMetric, kAxisHorizontal);
    const LONG y0 = Pixels(inches ? kFieldRowGapInches : kFieldRowGapMetric, kAxisVertical);
    const LONG labelWidth =
        LayoutToScreen(task.GetLabelSize().GetSizePoint().x, kAxisHorizontal).GetValue();
    // Three insets are taken off: left edge, middle and right edge. For a label 384 pixels wide
    // and an inset of 12, each column gets (384 - 36) / 2 = 174, and the columns start at 12 and
    // 198.
    const LONG colW = (labelWidth - 3 * x0) / 2;
    const LONG lineH = LineHeight(font) + kFieldRowExtra;
    const cDrawingAttributes attributes{};
    cDbDatabase* database = GetSession() ? GetSession()->GetDatabase() : nullptr;

    LONG x = x0;
    LONG y = y0;
    // Counts the fields really placed, not the loop's turns, so a skipped id leaves no hole in the
    // two columns.
    std::size_t placed = 0;
    for (DWORD id : *fields) {
        // A chosen name that no field has now.
        if (id == 0)
            continue;
        cRect rect{x, y, x + colW, y + lineH};
        std::unique_ptr<cTextShape> label;
        if (withLabels) {
            const cString text =
                database ? database->GetFieldLabelString(static_cast<WORD>(id)) : cString();
            label = std::make_unique<cTextShape>(&layout, attributes, rect, text);
            label->SetFont(font);
            x = x + x0 + colW;
            rect = cRect{x, y, x + colW, y + lineH};
        }
        auto field =
            std::make_unique<cDisplayField>(&layout, attributes, rect, static_cast<WORD>(id));
        field->SetFont(font);
        // With labels, each field ends its row. Without them, the first field (placed 0) moves on
        // to the right column and the second (placed 1) starts a new row. With a gap of 6 and a
        // line of 20, rows start at 6, 32 and 58.
        if (withLabels || placed % 2 == 1) {
            x = x0;
            y = y + y0 + lineH;
        } else {
            x = x + x0 + colW;
        }
        if (label) {
            // The link has to be made before the field is moved into the layout, because
            // field.get() is null after that. The move does not change the object's address.
            label->LinkToField(field.get());
            layout.Append(std::move(label));
        }
        layout.Append(std::move(field));
        ++placed;
    }
}
