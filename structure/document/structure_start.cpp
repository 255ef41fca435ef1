/*
 * Sets up the first fields and settings of a new database. StartNewDatabase loads the field list
 * and the view settings, then runs the field definition dialog through RunFieldDefinition; nothing
 * is written here until that answers a field count above 0. The currency settings, the default
 * form and the view settings follow in that order, and an engine failure on the way is reported
 * and answered with 0.
 */
#include "structure/document/structure_start.h"

#include "structure/document/view_settings.h"
#include "structure/fields/field_list.h"
#include "structure/pages/field_definition_dialog.h"
#include "structure/structure_ids.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/session/db_form_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/preferences.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/win/kernel.h"

#include <cstring>
#include <string>

namespace {

// Passed as the default to GetProfileString, so a missing key can be told from one that is present
// but empty.
constexpr char kAbsent[] = "\x01";

std::string IntlText(const char* key) {
    char buffer[32] = {};
    GetProfileString("intl", key, kAbsent, buffer, sizeof buffer);
    return buffer;
}

// The preference FieldSortOrder of the program's application.
bool SortsByName(cDbAppSession& session) {
    const auto* app = dynamic_cast<const cVantorApp*>(session.GetApplication());
    const cPreferences* preferences = app ? app->GetPreferences() : nullptr;
    return preferences && preferences->mFieldSortOrder == 0;
}

} // namespace

void TakeCurrencyFromWindows(cStructureFieldList& fields) {
    DBINTLSETTINGS settings{};
    // The settings are read first, so a part whose key is missing or out of range goes back
    // unchanged.
    fields.GetIntlSettings(&settings);
    const std::string symbol = IntlText("sCurrency");
    // The symbol must be shorter than its field so that a closing zero remains.
    if (symbol != kAbsent && !symbol.empty() && symbol.size() < sizeof settings.currencySymbol) {
        std::memset(settings.currencySymbol, 0, sizeof settings.currencySymbol);
        std::memcpy(settings.currencySymbol, symbol.data(), symbol.size());
    }
    const std::string digits = IntlText("iCurrDigits");
    // The stored number is one more than the digits: "2" is stored as 3, "0" as 1.
    if (digits.size() == 1 && digits[0] >= '0' && digits[0] <= '9')
        settings.currencyDecimals = static_cast<BYTE>(digits[0] - '0' + 1);
    const std::string position = IntlText("iCurrency");
    if (position.size() == 1 && position[0] >= '0' && position[0] <= '3') {
        const int p = position[0] - '0';
        // Value 2 gives position 1 and space 1; value 1 gives position 2 and space 2.
        settings.currencyPosition = (p == 0 || p == 2) ? 1 : 2;
        settings.currencySpace = p >= 2 ? 1 : 2;
    }
    fields.SetIntlSettings(&settings);
}

WORD RunFieldDefinition(cStructureFieldList& fields, cObject* owner, WORD newDatabase) {
    cFieldDefinitionDialog dialog(owner, fields, newDatabase, kTemplateDefineFields);
    if (!dialog.Run(0))
        return 0;
    // An OK that leaves no fields also answers 0, which StartNewDatabase takes as giving up.
    return fields.GetEntryCount();
}

WORD StartNewDatabase(cDatabaseDoc&, cDbAppSession& session) {
    try {
        cStructureFieldList fields(&AppResourceModule(), &session);
        fields.Load();
        cStructureSettingsTask settings(&session);
        settings.LoadSettings();
        if (!RunFieldDefinition(fields, session.GetApplication(), 1))
            return 0;
        TakeCurrencyFromWindows(fields);
        if (!session.CreateDefaultForm())
            return 0;
        fields.BeginDesignChange();
        settings.GetSettings().sortOrder = SortsByName(session) ? 1 : 0;
        settings.SaveSettings();
        return 1;
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}
