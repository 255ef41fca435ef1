#pragma once
// The options dialog FIELDDELIM of the text filters ("Text Import Options",
// "Text Export Options"): the field separator as plain radio buttons 103 to
// 107 (checked by the procedure), the quotes check box 101 and, in the
// export's dialog, the field-templates check box 102. Each library carries its
// own template; the procedure is the same.

#include "filters/common/option_string.h"
#include "platform/win/wintypes.h"

namespace filters {

constexpr int IDC_QUOTES = 101;
constexpr int IDC_FIELD_TEMPLATES = 102; // the export's dialog only
constexpr int IDC_HELP = 110;
constexpr int IDC_CANCEL = 112;

// The option values the dialog edits (a filter's library-global options).
struct FieldDelimValues {
    int delimiterButton = DEFAULT_DELIMITER_BUTTON;
    int quotes = 1;
    int fieldTemplates = 0;
};

class cFieldDelimDialog {
public:
    // `fieldTemplates`: the dialog has check box 102. `restoreFocus`: the
    // window that had the focus gets it back when the dialog ends.
    cFieldDelimDialog(bool fieldTemplates, bool restoreFocus)
        : mFieldTemplates(fieldTemplates), mRestoreFocus(restoreFocus) {}

    // Runs the template "FIELDDELIM" of `instance` modally over `parent` on
    // `values`, which follow the user's choices and are put back as they were
    // on Cancel. Help opens `helpFile` with the keyword `helpKey` over
    // `parent`. Answers 1 (OK), 0 (Cancel) or -1 when the dialog cannot be
    // shown. Not re-entrant: one dialog at a time, as the filters run.
    int Run(HINSTANCE instance, HWND parent, FieldDelimValues& values, const char* helpFile,
            const char* helpKey);

private:
    static BOOL CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Show(HWND dialog) const;

    bool mFieldTemplates;
    bool mRestoreFocus;
    HWND mParent = nullptr;
    FieldDelimValues* mValues = nullptr;
    FieldDelimValues mSaved;
    const char* mHelpFile = nullptr;
    const char* mHelpKey = nullptr;
};

} // namespace filters
