/*
 * Lets the user type or pick one field's value and turns the keys that leave the field into calls
 * on the host view. MakeFieldEditor selects the plain masked editor or the choice editor, which
 * extends it with a button and a hidden list placed beside it in the same enclosure. A button
 * press or Alt with an arrow flips bit 0 of the button's state and then sends kCmdDropDown, which
 * reads that bit to open or close the list. Arrow steps and list picks both end in TakeValue, so
 * they reach the text in one way.
 */
#include "entry/fields/field_editors.h"

#include "entry/access/scroll_into_view.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/panorama.h"

#include <algorithm>
#include <utility>

namespace {

// The template item the masked-text control is made from.
cDialogItemBlock EditItem(const cRect& frame, DWORD style) {
    cDialogItemBlock block;
    block.rect = frame;
    block.style = style | WS_VISIBLE;
    block.className = cString("EDIT");
    return block;
}

// The pointer is good only until the end of the full expression that made the block. That covers
// the base constructor call it is used in, so it must not be kept beyond that call.
cDialogItemBlock* Pass(cDialogItemBlock&& block) {
    return &block;
}

// The room below a dropped-down list that the view must still have.
constexpr LONG kRoomBelowList = 30;
// The images of the drop-down button: normal, pressed, focus, disabled.
constexpr WORD kImageNormal = 0, kImagePressed = 1, kImageFocus = 2, kImageDisabled = 3;

} // namespace

// ---- cMaskFieldEditor ---------------------------------------------------------------------

cMaskFieldEditor::cMaskFieldEditor(cVisual* enclosure, cFieldEditorHost* host, const cRect& frame,
                                   DWORD style)
    : cVantorMaskText(enclosure, nullptr, nullptr, Pass(EditItem(frame, style))), mHost(host) {}

// Defined here because the header only forward-declares cFont, and destroying the unique_ptr needs
// the complete type.
cMaskFieldEditor::~cMaskFieldEditor() = default;

void cMaskFieldEditor::SetFieldFont(std::unique_ptr<cFont> font) {
    // The control gets the new font before the move destroys the old one, so it is not left
    // drawing with a deleted font.
    SetTextFont(font.get());
    mFieldFont = std::move(font);
}

WORD cMaskFieldEditor::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    // Without a host these keys are ordinary input for the base class. After a host call only a
    // constant is returned, so nothing here relies on the editor's members once the host has
    // acted.
    if (mHost) {
        if (virtualKey == VK_ESCAPE) {
            mHost->CancelFieldEdit();
            return 1;
        }
        if (virtualKey == VK_TAB) {
            if (event.modifiers & kModShift)
                mHost->PreviousField();
            else
                mHost->NextField();
            return 1;
        }
        if (virtualKey == VK_RETURN && !(event.modifiers & kModControl)) {
            mHost->NextField();
            return 1;
        }
    }
    return cVantorMaskText::DoKeyDown(event, virtualKey);
}

void cMaskFieldEditor::OnEditChange(cPoint caret, WORD flag) {
    auto* panorama = dynamic_cast<cPanorama*>(GetParentVisual());
    if (!panorama || !GetHandle())
        return;
    // The caret is mapped to the panorama's visible area, and adding the scroll position gives a
    // place in the scrolled content. A caret mapped to (40, 10) with the view scrolled by (0, 200)
    // gives an empty box at (40, 210).
    const cPoint at = MapPointTo(caret, panorama);
    const cPoint origin = panorama->GetScrollPos();
    cRect box{at.x + origin.x, at.y + origin.y, at.x + origin.x, at.y + origin.y};
    if (!flag)
        box = WithTypingMargin(box, panorama->GetLineHeight());
    ScrollIntoView(*panorama, box, flag != 0);
}

// ---- cDropDownButton ------------------------------------------------------------------------

cDropDownButton::cDropDownButton(cVisual* parent, cVantorMaskText* editor, const cRect& frame)
    : cPane(parent, frame, kCmdDropDown), mEditor(editor) {
    if (const cResourceModule* resources = GetAppResourceModule()) {
        try {
            // One row of four images, in the order of the kImage constants that Draw uses as cell
            // indexes.
            mBitmap = std::make_unique<cCellBitmap>(*resources, kDropDownBitmap, 1, 4);
        } catch (const cException&) {
            mBitmap.reset(); // drawn as a plain face
        }
    }
}

cDropDownButton::~cDropDownButton() = default;

LONG cDropDownButton::GetImageWidth() const {
    // The floor of 1 keeps the choice editor's layout arithmetic working with a positive width; 16
    // stands in when no bitmap was loaded.
    return mBitmap ? std::max<LONG>(1, mBitmap->GetCellWidth()) : 16;
}

void cDropDownButton::SetState(WORD state) {
    mState = state;
    Invalidate();
}

WORD cDropDownButton::DoMouseDown(const cMouseEvent& event) {
    if ((event.flags & cMouseEvent::kPrimaryPress) && HitTest(event.where)) {
        // The flip comes first because the editor's kCmdDropDown handler reads the new bit to
        // decide between opening and closing.
        FlipState();
        if (mEditor)
            mEditor->DoCommand(kCmdDropDown, 1, 0, 0);
    }
    return cPane::DoMouseDown(event);
}

WORD cDropDownButton::Draw(const cRect&) {
    if (!mBitmap)
        return 1;
    // The order of the tests sets the priority: disabled hides pressed, and pressed hides focus.
    // The focus image follows the editor's focus, not the button's own.
    const WORD image = !IsEnabled()                     ? kImageDisabled
                       : (mState & 1)                   ? kImagePressed
                       : mEditor && mEditor->HasFocus() ? kImageFocus
                                                        : kImageNormal;
    mBitmap->DrawCell(*this, image, cPoint{0, 0});
    return 1;
}

// ---- cChoiceFieldEditor ---------------------------------------------------------------------

cChoiceFieldEditor::cChoiceFieldEditor(cVisual* enclosure, cFieldEditorHost* host,
                                       const cRect& frame, DWORD style,
                                       const std::vector<cString>& values)
    : cMaskFieldEditor(enclosure, host, frame, (style | 0x80) & ~DWORD{0x04}), mValues(values) {
    // A cException here is reported and the editor lives on, possibly without its button or list.
    // That is why the other methods test both for null before using them.
    try {
        auto* button = new cDropDownButton(enclosure, this, cRect{0, 0, 16, 16});
        mButton = cHandlerRef(button);
        const LONG width = button->GetImageWidth();
        cRect own = GetFrame();
        // A narrow editor keeps its width and the button overlaps it.
        if (own.Width() - width > Measure(cString("W"))) {
            // Editor and button share one column. With a frame from 100 to 200 and a width of 16,
            // the editor ends at 185 and the button runs from 184 to 200, keeping the original
            // right edge. An editor that was not narrowed leaves the button running from 199 to
            // 215.
            own.right -= width - 1;
            SetFrame(own);
        }
        button->SetFrame(cRect{own.right - 1, own.top, own.right - 1 + width, own.bottom});
        button->Show(1);

        auto* list =
            new cListBox(enclosure, cRect{0, 0, 10, 10}, 0, WS_BORDER | WS_VSCROLL | LBS_NOTIFY);
        mList = cHandlerRef(list);
        list->Hide();
        mVisibleRows = static_cast<WORD>(std::min<std::size_t>(mValues.size(), kMostChoiceRows));
        // The list's initial height is added to the height of the rows. With 8 values and a line
        // height of 13, 5 rows add 65; the remaining values are reached by scrolling.
        mDropHeight = list->GetFrame().Height() + GetLineHeight() * mVisibleRows;
        // The list is created without LBS_SORT, so its row numbers equal the indexes in mValues.
        // StepValue, OpenList and the take-choice command all depend on this.
        for (const cString& value : mValues)
            list->AddString(value);
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

cChoiceFieldEditor::~cChoiceFieldEditor() {
    // If the enclosure has already destroyed its children, both getters answer null and the
    // deletes do nothing.
    delete GetList();
    delete GetButton();
}

cListBox* cChoiceFieldEditor::GetList() const {
    return dynamic_cast<cListBox*>(mList.Get());
}

cDropDownButton* cChoiceFieldEditor::GetButton() const {
    return dynamic_cast<cDropDownButton*>(mButton.Get());
}

bool cChoiceFieldEditor::IsListOpen() const {
    cListBox* list = GetList();
    // This asks the list itself, not the button's bit, which only says what is wanted.
    return list && list->IsVisible();
}

// Answers the index of the first equal value, or -1 when the text is not in the list.
int cChoiceFieldEditor::FindValue(const cString& text) const {
    for (std::size_t i = 0; i < mValues.size(); ++i)
        if (mValues[i].Str() == text.Str())
            return static_cast<int>(i);
    return -1;
}

void cChoiceFieldEditor::StepValue(int direction) {
    const cString text = GetText();
    int index = FindValue(text);
    if (text.IsEmpty()) {
        // Nothing typed: Down offers the first value, Up nothing.
        if (direction < 0 || mValues.empty())
            return;
        index = 0;
    } else if (index < 0) {
        // Text that is not one of the values has no neighbours, so the arrows leave it as typed.
        return;
    } else {
        // Steps stop at the ends and do not wrap: with 3 values, Down on index 2 stays at 2 and Up
        // on index 0 stays at 0. A found index means mValues is not empty, so the upper bound is
        // at least 0.
        index = std::clamp(index + direction, 0, static_cast<int>(mValues.size()) - 1);
    }
    if (cListBox* list = GetList())
        list->SetSelection(index);
    TakeValue(mValues[static_cast<std::size_t>(index)]);
}

void cChoiceFieldEditor::TakeValue(const cString& value) {
    // The text is set before the modify flag because setting a Windows edit control's text clears
    // that flag.
    SetText(value);
    // A value chosen is stored as the field is left, as one typed is.
    if (GetHandle())
        SendMessage(GetHandle(), EM_SETMODIFY, 1, 0);
    SelectAll();
}

WORD cChoiceFieldEditor::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    try {
        const bool shiftOrControl = (event.modifiers & (kModShift | kModControl)) != 0;
        switch (virtualKey) {
        case VK_TAB:
            if (event.modifiers & kModShift)
                GoPrevious();
            else
                GoNext();
            return 1;
        case VK_ESCAPE:
            CancelEdit();
            return 1;
        case VK_UP:
        case VK_DOWN:
            // With Shift or Ctrl the arrows are consumed but change nothing.
            if (!shiftOrControl)
                StepValue(virtualKey == VK_UP ? -1 : 1);
            return 1;
        case VK_PRIOR:
        case VK_NEXT:
            // Page Up and Page Down go straight to cEditText, passing over the key handling of
            // both masked-text classes.
            return cEditText::DoKeyDown(event, virtualKey);
        case VK_RETURN:
            // Enter takes the selection only while the list has the focus. Otherwise it falls
            // through to the masked editor, which moves to the next field unless Ctrl is held.
            if (cListBox* list = GetList(); list && list->HasFocus())
                return DoCommand(kCmdTakeChoice, 0, 0, 0);
            break;
        default:
            break;
        }
        return cMaskFieldEditor::DoKeyDown(event, virtualKey);
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}

LRESULT cChoiceFieldEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    cDropDownButton* button = GetButton();
    // Windows sends arrows pressed with Alt as WM_SYSKEYDOWN, so they do not come as the plain
    // key-down messages. Returning 0 ends the message here, before the base class sees it.
    if (message == WM_SYSKEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && button) {
        button->FlipState();
        DoCommand(kCmdDropDown, 0, 0, 0);
        return 0;
    }
    return cMaskFieldEditor::WindowProc(message, wParam, lParam);
}

WORD cChoiceFieldEditor::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        if (command == kCmdDropDown) {
            cDropDownButton* button = GetButton();
            // With no button there is no bit to read, and the command closes the list.
            if (button && (button->GetState() & 1))
                OpenList();
            else
                CloseList();
            return 1;
        }
        if (command == kCmdTakeChoice) {
            cListBox* list = GetList();
            const int chosen = list ? list->GetSelection() : -1;
            if (chosen >= 0 && static_cast<std::size_t>(chosen) < mValues.size())
                TakeValue(mValues[static_cast<std::size_t>(chosen)]);
            // The list closes even when nothing valid was selected. The button's state is cleared
            // with it, since a bit left at 1 would make the next press flip to 0 and close an
            // already hidden list instead of opening it.
            CloseList();
            if (cDropDownButton* button = GetButton())
                button->SetState(0);
            SetFocus();
            return 1;
        }
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
    return cMaskFieldEditor::DoCommand(command, a, b, c);
}

void cChoiceFieldEditor::OpenList() {
    cListBox* list = GetList();
    if (!list)
        return;
    const cRect field = GetFrame();
    cDropDownButton* button = GetButton();
    const LONG right = button ? button->GetFrame().right : field.right;
    cRect place{field.left, field.bottom, right, field.bottom + mDropHeight};
    cVisual* view = GetParentVisual();
    const LONG viewBottom = view ? view->GetBounds().bottom : place.bottom + kRoomBelowList;
    // With the field from 200 to 220, a drop height of 75 and a view bottom of 300, the list would
    // end at 295; adding 30 gives 325, so it goes above, from 125 to 200.
    if (place.bottom + kRoomBelowList >= viewBottom)
        place = cRect{field.left, field.top - mDropHeight, right, field.top};
    list->SetFrame(place);
    // The selection is renewed at each opening because the text may have been typed since the list
    // was last shown.
    list->SetSelection(FindValue(GetText()));
    list->Show(1);
}

void cChoiceFieldEditor::CloseList() {
    if (cListBox* list = GetList())
        list->Hide();
}

cFormChoiceFieldEditor::~cFormChoiceFieldEditor() = default;

// ---- choosing the editor --------------------------------------------------------------------

std::unique_ptr<cMaskFieldEditor> MakeFieldEditor(cVisual* enclosure, cFieldEditorHost* host,
                                                  const cRect& frame,
                                                  const std::vector<cString>& values,
                                                  const char* fieldTemplate, const cString& text) {
    const DWORD style = WS_BORDER | ES_AUTOHSCROLL;
    std::unique_ptr<cMaskFieldEditor> editor;
    // A list of one value counts as no choice and gives the masked editor. The field's template is
    // applied only on that branch; the choice editor is made without it.
    if (values.size() > 1) {
        editor = std::make_unique<cFormChoiceFieldEditor>(enclosure, host, frame, style, values);
    } else {
        editor = std::make_unique<cMaskFieldEditor>(enclosure, host, frame, style);
        editor->SetTemplate(fieldTemplate);
    }
    editor->SetText(text);
    return editor;
}
