#pragma once
// cFileServices: the database document and the database file dialogs as the
// application's file commands reach them (cDatabaseServices). The engine's
// registration puts one in the front end's registry.

#include "shell/docs/file_commands.h"

class cFileServices : public cDatabaseServices {
public:
    cDocument* MakeDocument(cVantorApp& application) override;
    WORD OpenDocument(cDocument& document, const cFilePath& path) override;
    WORD CreateDocument(cDocument& document, const cFilePath& path, WORD mode) override;
    WORD CloseDocument(cDocument& document, WORD closeKind, WORD query) override;
    cString GetDatabaseFileName(const cDocument& document) override;
    WORD RunNewDialog(cVantorApp& application, cFilePath& path, const cFileFilter& filter,
                      const cFilePath& directory) override;
    WORD RunOpenDialog(cVantorApp& application, cFilePath& path, const cFileFilter& filter,
                       WORD mustExist, WORD checkIndex, const cString* text,
                       const cFilePath& directory, WORD* found) override;
    void SetDiagnostics(const cDiagnosticsBlock& block) override;
    void ApplyNetworkID(cDocument& document) override;
    // DbOp1131 on a session of its own, then one message for its status
    // (see file_services.cpp), captioned with the program's caption.
    WORD RunFileUtility(cVantorApp& application, const cFilePath& path) override;
    WORD RunCopyDatabase(cDocument& document) override;
    WORD RunImport(cDocument& document, WORD created) override;
    WORD RunExport(cDocument& document) override;
    // The forms and settings of the document's session; null while it has
    // no database open.
    std::unique_ptr<cUserFormSettings> OpenUserFormSettings(cDocument& document) override;
};
