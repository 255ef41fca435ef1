#pragma once
// cNewLabelDlg: the first step of a new label layout: the fields it starts
// with and whether their labels come too (the new-layout dialog's), and the
// label type it takes its geometry from. The type list holds the stored
// types' names, sorted, then the placeholder (string 1000/30) that stands
// for a custom size set next in the label size dialog. The entry chosen
// last ("DefaultLabelType" in the INI file) is chosen again; confirming
// with OK remembers the entry chosen now. A label-type file that cannot be
// read is named in a message as the dialog opens, and only the placeholder
// is offered.

#include "designer/new_layout_dialog.h"

#include <memory>

class cLabelTypeFile;
class cLabelTypeInfo;
class cListBox;

class cNewLabelDlg : public cNewLayoutDlg {
public:
    // Template 31650, the field labels' box unchecked; the type list filled
    // and its entry chosen.
    cNewLabelDlg(cObject* owner, cDbSession* session);
    ~cNewLabelDlg() override;

    // The file's failure is told first, when there is one.
    void RunModal() override;
    // OK remembers the chosen entry, then the base's handling.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

    // 1 when the chosen entry is the placeholder (the last one), else 0.
    WORD IsCustomChosen() const;
    // The chosen stored type: 1 and the record, or 0 when nothing is chosen
    // or the type cannot be read (GetFile's failure says why).
    WORD GetSelectedType(cLabelTypeInfo& type);
    const cLabelTypeFile& GetFile() const { return *mFile; }

private:
    void SaveDefault();

    std::unique_ptr<cLabelTypeFile> mFile;
    cListBox* mTypeList = nullptr;
    bool mUnreadable = false;
};
