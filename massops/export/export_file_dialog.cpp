/*
 * Asks for the file an export is to write and accepts only a name with the format's extension. The
 * constructor sets title, flags and options before it calls Prepare. Validate then judges each
 * chosen name, building the full name through FullNameFor and asking before an existing file is
 * replaced. mFullName holds a name only after one was accepted; each refusal leaves it empty.
 */
#include "massops/export/export_file_dialog.h"

#include "massops/massops_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"
#include "foundation/foundation_ids.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/win/user.h"

#include <cstdio>
#include <strings.h>

namespace {

cString Text(long index) {
    return AppResourceModule().LoadGroupString(kGroupImportTexts, index);
}

cString Caption() {
    return AppResourceModule().LoadString(kStrProgramCaption);
}

} // namespace

cExportFileDlg::cExportFileDlg(cEventHandler* owner, cFilePath& path, const cFileFilter& filter,
                               const cString& extension)
    : cFileDialog(owner, path, filter, Kind::Save), mExtension(extension) {
    SetDefaultName(Text(kTextExportFileTitle));
    // The directory must exist; no read-only box.
    SetFlags(OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    SetFlags2(0x2002);
    SetOption(1);
    Prepare();
}

cExportFileDlg::~cExportFileDlg() = default;

// The comparison ignores case and the typed spelling is kept. With the extension "dbf", OUT gives
// OUT.dbf, OUT.DBF stays as typed, and OUT.TXT gives the empty string, which Validate takes as a
// refusal.
cString cExportFileDlg::FullNameFor(const cFilePath& chosen, const cString& extension) {
    const cString& typed = chosen.GetExtension();
    if (!typed.IsEmpty() && strcasecmp(typed.Buffer(), extension.Buffer()) != 0)
        return cString();
    cString full = chosen.GetDrive();
    full.Append(chosen.GetDirectory().View());
    full.Append(chosen.GetBaseName().View());
    full.Append('.');
    full.Append(typed.IsEmpty() ? extension.View() : typed.View());
    return full;
}

SHORT cExportFileDlg::Validate(const cFilePath& chosen) {
    mFullName = FullNameFor(chosen, mExtension);
    if (mFullName.IsEmpty()) {
        cString text = Text(kTextWrongExtension);
        cString dotted(".");
        dotted.Append(mExtension.View());
        text.Substitute(dotted, 1);
        cStopMessage box(GetOwner(), text, Caption(), MB_OK);
        box.Execute();
        return 0;
    }
    const cFilePath full{mFullName};
    if (full.Exists()) {
        cString question = Text(kTextReplaceFile);
        question.Substitute(mFullName, 1);
        cQuestionMessage ask(GetOwner(), question, Caption(), MB_YESNO);
        if (ask.Execute() != IDYES) {
            mFullName = cString();
            return 0;
        }
        // The file replaced must be one the export may write.
        std::FILE* file = std::fopen(mFullName.Buffer(), "r+b");
        // Mode "r+b" asks for write access without truncating, so the old content is still there
        // if the export is cancelled later.
        if (!file) {
            cString text = Text(kTextCannotReplace);
            text.Substitute(mFullName, 1);
            cStopMessage box(GetOwner(), text, Caption(), MB_OK);
            box.Execute();
            mFullName = cString();
            return 0;
        }
        std::fclose(file);
    }
    return 1;
}
