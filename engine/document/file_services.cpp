#include "engine/document/file_services.h"

#include "engine/document/database_doc.h"
#include "engine/document/new_database_dialog.h"
#include "engine/document/open_database_dialog.h"

#include "shell/app/vantor_app.h"
#include "shell/menus/command_line.h"

#include "platform/dbeng/dbeng.h"

namespace {

cDatabaseDoc& AsDatabaseDoc(cDocument& document) {
    return dynamic_cast<cDatabaseDoc&>(document);
}

} // namespace

cDocument* cFileServices::MakeDocument(cVantorApp& application) {
    return new cDatabaseDoc(&application);
}

WORD cFileServices::OpenDocument(cDocument& document, const cFilePath& path) {
    const cString name = path.GetFullPath();
    return AsDatabaseDoc(document).Open(&name);
}

WORD cFileServices::CreateDocument(cDocument& document, const cFilePath& path, WORD mode) {
    const cString name = path.GetFullPath();
    cDatabaseDoc& database = AsDatabaseDoc(document);
    return mode == 1 ? database.CreateEmpty(&name) : database.CreateNew(&name);
}

WORD cFileServices::CloseDocument(cDocument& document, WORD closeKind, WORD query) {
    return AsDatabaseDoc(document).Close(closeKind, query);
}

cString cFileServices::GetDatabaseFileName(const cDocument& document) {
    const auto* database = dynamic_cast<const cDatabaseDoc*>(&document);
    if (!database || !database->GetSession())
        return cString();
    return database->GetSession()->GetDatabasePath();
}

WORD cFileServices::RunNewDialog(cVantorApp& application, cFilePath& path,
                                 const cFileFilter& filter, const cFilePath& directory) {
    cNewDatabaseDialog dialog(&application, path, filter, nullptr);
    dialog.SetDirectory(directory);
    return dialog.Open();
}

WORD cFileServices::RunOpenDialog(cVantorApp& application, cFilePath& path,
                                  const cFileFilter& filter, WORD mustExist, WORD checkIndex,
                                  const cString* text, const cFilePath& directory, WORD* found) {
    cOpenDatabaseDialog dialog(&application, path, filter, mustExist, checkIndex);
    if (text)
        dialog.SetDefaultName(*text);
    dialog.SetDirectory(directory);
    const WORD result = dialog.Open();
    if (found)
        *found = dialog.GetFound();
    return result;
}

void cFileServices::SetDiagnostics(const cDiagnosticsBlock& block) {
    DbSetDiagnostics(block.words);
}

void cFileServices::ApplyNetworkID(cDocument& document) {
    AsDatabaseDoc(document).ApplyNetworkID();
}
