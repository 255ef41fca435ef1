#pragma once
// cImportDlg: the mapping dialog of File > Import, the field-mapping dialog
// with a file for its source. Its source list holds the source's fields,
// named by the first record (a name that is empty, blank, 80 characters or
// longer, or already used in either case, becomes "FIELD 0000n" by its
// position from 0) and showing the values of the record previewed, which
// Previous (160) and Next (170) step through, labels 165 and 195 saying its
// number and, once known, the count. Options (205) runs the format's
// options again: changed delimiters or quotes read the fields afresh,
// unchanged ones keep the pairs. Names pair as the base pairs them, a ':'
// of the source's standing for a blank and the target's names cut to 10
// characters for the dBASE formats, and only fields of a kind that agrees.
// OK puts the pairs into the import's field map and runs the import.

#include "massops/transfer/field_map_dialog.h"

class cImportMgr;
struct IMCONTROLBLOCK;

class cImportDlg : public cFieldMapDlg {
    OSTREL_DECLARE_CLASS()
public:
    // `manager` is borrowed and must outlive the dialog.
    cImportDlg(cVantorApp* owner, cImportMgr* manager);
    ~cImportDlg() override;

    // Prepares the dialog on template 30284 and runs it when the source was
    // recognised: its result, else 0.
    int SetUp() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    WORD NamesMatch(const cString& source, const cString& target, WORD sourceType,
                    WORD targetType) override;
    // The import keeps no pairs in a task.
    WORD StoreMapping() override { return 0; }

    // The record `text` (fields separated by line feeds) into the source
    // list: its names the first time, its values after. The text is
    // changed in place.
    void ShowRecord(char* text);
    void UpdateRecordCaption();

    // Whether the text holds blanks only (or nothing).
    static bool IsBlankText(std::string_view text);
    // Whether a first record's field cannot name a source field: 80
    // characters or more, or the name of one already made (letters alike
    // in either case).
    bool IsUnusableName(std::string_view name) const;

protected:
    void SetCaptions() override;
    SHORT OpenSource() override;
    SHORT PrepareTarget() override;

private:
    void OnOptions();

    cImportMgr* mManager;
    IMCONTROLBLOCK* mBlock;
    cDbSession* mSession;
};
