#pragma once
// The message boxes: every question, warning, information and stop message
// that the front end puts to the user. cMessageDialog keeps the text, the
// caption and the Windows message-box style (MB_OK, MB_OKCANCEL,
// MB_YESNOCANCEL, MB_YESNO, without an icon); the five boxes differ only in
// the icon they add and in whether the pressed button is kept as the result.
// Texts are given as strings or as resource numbers; placeholders ("%%1")
// are the caller's to fill (cString::Substitute) before Execute; a box shows
// its text unchanged. Execute answers the Windows button code (IDOK, IDCANCEL,
// IDYES, IDNO, ...); a box may be run more than once and shows its current
// text each time.

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

class cMessageDialog : public cBaseDialog {
public:
    // From strings: both texts are copied.
    cMessageDialog(cObject* owner, const cString& text, const cString& caption, WORD style);
    // From resource numbers: for each text, group -1 means `index` is a plain
    // string id (LoadString), any other group means text `index` of that
    // message group (LoadGroupString), from the program's resource module.
    // A text that cannot be loaded throws the resource module's exception.
    cMessageDialog(cObject* owner, long textIndex, long textGroup, long captionIndex,
                   long captionGroup, WORD style);
    ~cMessageDialog() override;

    // A message box has no controls and no template.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void SetTemplate(cObject* owner, WORD templateId) override;

    // The text itself, for the caller to fill its placeholders.
    cString& GetText() { return mText; }
    void SetText(const cString& text) { mText = cString::cStringCopy(text); }
    cString& GetCaption() { return mCaption; }
    void SetCaption(const cString& caption) { mCaption = cString::cStringCopy(caption); }
    WORD GetStyle() const { return mStyle; }

protected:
    // Shows the box with `icon` added to the style; answers the button.
    int Show(WORD icon) const;

private:
    cString mText;
    cString mCaption;
    WORD mStyle;
};

// Question (MB_ICONQUESTION); the answer is also kept as the result, so
// GetResult gives it again later.
class cQuestionMessage : public cMessageDialog {
public:
    using cMessageDialog::cMessageDialog;
    int Execute() override;
};

// Information (MB_ICONINFORMATION).
class cInfoMessage : public cMessageDialog {
public:
    using cMessageDialog::cMessageDialog;
    int Execute() override;
};

// Warning (MB_ICONEXCLAMATION).
class cWarningMessage : public cMessageDialog {
public:
    using cMessageDialog::cMessageDialog;
    int Execute() override;
};

// Prompt (MB_ICONQUESTION); the answer is not kept.
class cPromptMessage : public cMessageDialog {
public:
    using cMessageDialog::cMessageDialog;
    int Execute() override;
};

// Stop (MB_ICONSTOP).
class cStopMessage : public cMessageDialog {
public:
    using cMessageDialog::cMessageDialog;
    int Execute() override;
};
