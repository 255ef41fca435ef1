/*
 * Runs the dialog in which the fields of an import source are paired with the fields of the
 * database, with the source's records shown for checking. ShowRecord fills the source list: the
 * first record shown creates and names the entries, later ones replace their texts. DoCommand
 * steps through the records, reopens the source for its options, or copies the pairs into the
 * control block and starts the import. The dialog works directly on the manager's block, so
 * changes made on either side are seen by both.
 */
#include "massops/import/import_dialog.h"

#include "massops/import/import_mgr.h"
#include "massops/massops_ids.h"
#include "massops/transfer/field_map_item.h"

#include "engine/document/app_session.h"

#include "controls/lists/owner_draw_list_box.h"
#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "shell/app/vantor_app.h"

#include "platform/iexdb/iexdb.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/file_path.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/user.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

OSTREL_DEFINE_CLASS(cImportDlg, cFieldMapDlg)

namespace {

// The longest first-record text that names a source field, less one.
constexpr std::size_t kLongestSourceName = 80;
// The dBASE formats' field names have at most this many characters.
constexpr std::size_t kDbaseNameLength = 10;

bool IsDbaseFormat(WORD format) {
    return format == IE_FORMAT_DBASE2 || format == IE_FORMAT_DBASE3 || format == IE_FORMAT_DBASE4;
}

// Removes one blank at most: a text ending in two keeps the first of them.
cString WithoutTrailingBlank(std::string_view text) {
    if (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return cString(text);
}

} // namespace

// mBlock points into the manager, which must therefore outlive the dialog.
cImportDlg::cImportDlg(cVantorApp* owner, cImportMgr* manager)
    : cFieldMapDlg(owner), mManager(manager), mBlock(&manager->GetBlock()),
      mSession(manager->GetSession()) {
    SetSessions(nullptr, mSession);
}

cImportDlg::~cImportDlg() = default;

// Answers 0 without executing the dialog when the preparation fails or when the block has no
// format after it; otherwise the answer is that of Execute.
int cImportDlg::SetUp() {
    if (PrepareDialog(kTemplateImportMap) == 0)
        return 0;
    UpdateRecordCaption();
    EnableControl(kImportOptions, mManager->HasOptions() != 0);
    if (mBlock->formatId == 0)
        return 0;
    return Execute();
}

void cImportDlg::SetCaptions() {
    if (mSession) {
        const cFilePath database{mSession->GetDatabaseFileName()};
        SetItemText(kMapTargetName, database.GetFileName());
    }
    const cFilePath source{cString(mBlock->sourcePath)};
    if (!source.GetFileName().IsEmpty())
        SetItemText(kMapSourceName, source.GetFileName());
}

SHORT cImportDlg::OpenSource() {
    try {
        return mManager->OpenSource(*this);
    } catch (const cException& e) {
        // The exception ends here and becomes status 1, so the caller has only a status to deal
        // with.
        ReportException(e);
        return 1;
    }
}

SHORT cImportDlg::PrepareTarget() {
    mManager->DefineNewDatabase();
    return cFieldMapDlg::PrepareTarget();
}

void cImportDlg::UpdateRecordCaption() {
    const cResourceModule& module = AppResourceModule();
    cString number;
    number.SetLong(mBlock->recordWanted);
    cString text = module.LoadGroupString(kGroupImportTexts, kTextImportRecord);
    text.Substitute(number, 1);
    SetItemText(kImportRecordNumber, text);
    cVisual* count = GetItem(kImportRecordCount);
    if (!count)
        return;
    // A count of 0 means not known, so the item is hidden and not shown as zero records.
    const LONG known = mManager->GetRecordCount();
    if (known != 0) {
        number.SetLong(known);
        text = module.LoadGroupString(kGroupImportTexts, kTextImportRecordCount);
        text.Substitute(number, 1);
        SetItemText(kImportRecordCount, text);
        count->Show();
    } else {
        count->Hide();
    }
}

// An empty text counts as blank too.
bool cImportDlg::IsBlankText(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// A name of 79 characters is still accepted, one of 80 is not. A name equal to the second text of
// an entry already listed is refused as well.
bool cImportDlg::IsUnusableName(std::string_view name) const {
    if (name.size() >= kLongestSourceName)
        return true;
    const cString candidate{name};
    for (int i = 0; i < GetSourceList()->GetCount(); ++i)
        if (const cFieldMapItem* entry = GetSourceEntry(i); entry && entry->GetSecondText())
            if (entry->GetSecondText()->CompareText(candidate, 0) == 0)
                return true;
    return false;
}

// Splits the record at its line feeds and writes into the caller's buffer while doing so. With an
// empty list the texts become names: "NAME\n \nCITY" gives NAME, FIELD 00001 and CITY. With
// entries present they are values, put in by index. A line feed at the very end adds no further
// field.
void cImportDlg::ShowRecord(char* text) {
    cBaseOwnerDrawListBox* list = GetSourceList();
    if (!list || !text)
        return;
    const int before = list->GetCount();
    const bool naming = before == 0;
    // A record may have fewer fields than the list; its missing ones then show blank and not the
    // values of the record before.
    for (int i = 0; i < before; ++i)
        if (cFieldMapItem* entry = GetSourceEntry(i))
            entry->SetFirstText(cString(" "));
    char* position = text;
    for (std::size_t index = 0; *position != '\0'; ++index) {
        char* end = position + std::strcspn(position, "\n");
        // This must be known before the separator is overwritten, because afterwards each field
        // ends in a NUL.
        const bool last = *end == '\0';
        *end = '\0';
        // A pair of carriage returns shows as two blanks.
        for (char* p = position; p + 1 < end; ++p)
            if (p[0] == '\r' && p[1] == '\r') {
                p[0] = ' ';
                p[1] = ' ';
                // Skips the second half of the pair, so three carriage returns become two blanks
                // and one carriage return.
                ++p;
            }
        std::string_view field(position, static_cast<std::size_t>(end - position));
        // A field of blanks only is left alone: there is no first other character to cut up to.
        if (!IsBlankText(field))
            field.remove_prefix(field.find_first_not_of(' '));
        // The step to the next field comes before the continue statements below, which would
        // otherwise repeat the same field forever.
        position = last ? end : end + 1;
        if (index >= IE_MAX_FIELDS) {
            // The field map has no room for the rest: said once.
            mManager->TellWarningOnce(
                AppResourceModule().LoadGroupString(kGroupImportTexts, kTextTooManyFields));
            continue;
        }
        cString shown;
        if (naming) {
            if (!field.empty() && !IsBlankText(field) &&
                !IsUnusableName(WithoutTrailingBlank(field).View()))
                shown = WithoutTrailingBlank(field);
            else {
                char name[16];
                std::snprintf(name, sizeof name, "FIELD %.5u", static_cast<unsigned>(index));
                shown = cString(name);
            }
        } else {
            shown = WithoutTrailingBlank(field);
        }
        if (static_cast<int>(index) < list->GetCount()) {
            if (cFieldMapItem* entry = GetSourceEntry(static_cast<int>(index)))
                entry->SetFirstText(shown);
            continue;
        }
        // The type byte is sign-extended, so 0x81 becomes 0xFF81; NamesMatch allows for this.
        // Fields past the end of the type table take its last byte.
        const auto type = static_cast<WORD>(static_cast<SHORT>(static_cast<signed char>(
            mBlock->fieldTypes[std::min(index, IE_FIELD_TYPE_BYTES - 1)])));
        auto entry = std::make_unique<cFieldMapItem>(nullptr, shown, static_cast<WORD>(index), type,
                                                     cFieldMapItem::kSourceSide);
        // The list owns the entry only once it was added; after a failure the unique_ptr still
        // deletes it.
        if (list->AddItem(entry.get()) >= 0)
            entry.release();
    }
    list->Invalidate();
    UpdateRecordCaption();
}

WORD cImportDlg::NamesMatch(const cString& source, const cString& target, WORD sourceType,
                            WORD targetType) {
    // An odd type is cut to its low five bits, which also removes the sign extension: 0xFF81
    // becomes 0x01. The types fit when they share at least one bit.
    WORD type = sourceType;
    if (type & 1)
        type &= 0x1F;
    if ((targetType & type) == 0)
        return 0;
    // For the dBASE formats the target is cut to the length a source name can have, so
    // CUSTOMERNAME matches CUSTOMERNA. Colons count as blanks in the source only: LAST:NAME
    // matches "LAST NAME". Upper and lower case differ.
    std::string targetName = target.Str();
    if (IsDbaseFormat(mBlock->formatId) && targetName.size() > kDbaseNameLength)
        targetName.resize(kDbaseNameLength);
    std::string sourceName = source.Str();
    for (char& c : sourceName)
        if (c == ':')
            c = ' ';
    return sourceName == targetName ? 1 : 0;
}

void cImportDlg::OnOptions() {
    // Kept from before the prompt, since only a change of these two makes the present fields
    // invalid.
    const WORD delimiter = mBlock->delimiter;
    const WORD quotes = mBlock->quotes;
    mBlock->parentWindow = GetApp() ? GetApp()->GetOwnerWindowHandle() : nullptr;
    // The engine closes the source before the prompt: a prompt cancelled
    // leaves it closed, so it is opened again on the options as they stand.
    if (IexOpenSource(mBlock) != 0)
        iexdb::OpenSourceWithoutPrompt(mBlock);
    if (mBlock->delimiter != delimiter || mBlock->quotes != quotes) {
        // The fields are read afresh: the pairs with the old ones go.
        mBlock->recordWanted = 1;
        mBlock->sourceRecords = 0;
        mManager->SetRecordCount(0);
        // The pairs are undone while the source entries still exist. The emptied list then makes
        // ShowRecord name the fields anew.
        Unmap(1);
        GetSourceList()->DeleteAllItems();
    } else {
        // Makes up for the step back of the preview below, so that the same record is shown again.
        ++mBlock->recordWanted;
    }
    mManager->PreviewPreviousRecord();
    UpdateMatchButton();
    UpdateButtons();
    GetSourceList()->Invalidate();
    FocusControl(kImportOptions);
}

WORD cImportDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kImportPrevious:
            mManager->PreviewPreviousRecord();
            GetSourceList()->Invalidate();
            return 1;
        case kImportNext:
            mManager->PreviewNextRecord();
            GetSourceList()->Invalidate();
            return 1;
        case kImportOptions:
            OnOptions();
            return 1;
        case kCommandOK: {
            // Old pairs must go first, because the loop writes only the sources that are paired
            // now.
            mManager->ClearFieldMap();
            for (int i = 0; i < GetTargetList()->GetCount(); ++i) {
                const cFieldMapItem* line = GetTargetLine(i);
                // The map is indexed by source field and holds the target's id: source 2 paired
                // with target 7 gives fieldMap[2] = 7. The bound keeps the index inside the map.
                if (line && line->HasSource() && line->GetSourceId() < IE_MAX_FIELDS)
                    mBlock->fieldMap[line->GetSourceId()] = line->GetTargetId();
            }
            // The import needs the finished map and an open source, so the source is closed only
            // afterwards, and the base class handles the command last.
            mManager->RunImport();
            mManager->CloseSource();
            return cFieldMapDlg::DoCommand(command, a, b, c);
        }
        case kCommandCancel:
            mManager->CloseSource();
            return cFieldMapDlg::DoCommand(command, a, b, c);
        default:
            return cFieldMapDlg::DoCommand(command, a, b, c);
        }
    } catch (const cException& e) {
        // After an exception the command counts as handled, and the base class does not get to see
        // it.
        ReportException(e);
        return 1;
    }
}
