/*
 * Lets the user add, rename, retype and delete fields as pending changes, and writes them to the
 * engine together after OK. Run collects the keys of the names in use and opens the dialog;
 * DoCommand leads the buttons to Add, StoreField and Delete, which keep those keys, the list lines
 * and the field list in step. A changed or added field passes ValidateCurrent or ValidateName
 * first. The name and type last loaded tell UpdateButtons and the checks what has changed. When
 * the dialog ends with OK, Run calls CommitAll; otherwise it drops the changes.
 */
#include "structure/pages/field_definition_dialog.h"

#include "structure/fields/field_list.h"
#include "structure/structure_ids.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/wait_cursor.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/window.h"
#include "platform/win/user.h"

#include <string>

namespace {

constexpr WORD kTypes[] = {kFieldTypeNumber, kFieldTypeMoney,   kFieldTypeDate,  kFieldTypeTime,
                           kFieldTypeText,   kFieldTypeKeyword, kFieldTypeYesNo, kFieldTypePicture};
constexpr WORD kMostNameCharacters = 78;

} // namespace

// Only the defining template lets UpdateButtons enable Add, Change and Delete; with another one
// they stay disabled from Run on. The number of fields still free is read once here and counted
// down by Add.
cFieldDefinitionDialog::cFieldDefinitionDialog(cObject* owner, cStructureFieldList& fields,
                                               WORD newDatabase, WORD templateId)
    : cFieldPageDialog(owner, fields, templateId), mNewDatabase(newDatabase),
      mDefining(templateId == kTemplateDefineFields ? 1 : 0), mFieldsLeft(fields.Op1163()) {}

cFieldDefinitionDialog::~cFieldDefinitionDialog() = default;

// The id keeps these names apart from each other: field 12 becomes "12" and three control
// characters. The field's real name is thereby free for a new field.
cString cFieldDefinitionDialog::MakeDeletedName(WORD fieldId) {
    std::string name = std::to_string(fieldId);
    name += "\x01\x02\x03";
    return cString(name);
}

void cFieldDefinitionDialog::AddKey(const cString& name) {
    mNames.insert(GetFields().NameKey(name));
}

void cFieldDefinitionDialog::RemoveKey(const cString& name) {
    // A name without a key is passed over, so callers need not test first.
    auto found = mNames.find(GetFields().NameKey(name));
    if (found != mNames.end())
        mNames.erase(found);
}

bool cFieldDefinitionDialog::KeyInUse(const cString& name) {
    return mNames.count(GetFields().NameKey(name)) != 0;
}

WORD cFieldDefinitionDialog::Run(WORD fieldId) {
    for (WORD id : {kAddButton, kChangeButton, kDeleteButton})
        EnableControl(id, false);
    ChooseType(kFieldTypeText);
    cStructureFieldList& fields = GetFields();
    // The keys must be complete before UpdateButtons runs, as it looks the typed name up in them.
    for (WORD i = 0; i < fields.GetEntryCount(); ++i)
        AddKey(fields.GetCurrentText(fields.GetFieldIdByIndex(i), eFieldText::Name));
    if (auto* edit = ObjectCast<cEditText>(GetItem(kFieldNameEdit)))
        edit->SetLimit(kMostNameCharacters);
    FillFieldList();
    UpdateButtons();
    // Field 0 opens the dialog with no field loaded.
    if (fieldId) {
        SelectField(fieldId);
        LoadField(fieldId);
    }
    // Cleared first, so only an OK from this run counts.
    SetResult(0);
    RunModal();
    const bool ok = GetResult() == kCommandOK;
    if (ok) {
        // When defining, Add and Change have already stored the edits; with another template the
        // current field is stored here, before the commit.
        if (!Defining() && GetCurrentField() >= 0)
            StoreField(static_cast<WORD>(GetCurrentField()));
        CommitAll();
    } else {
        fields.CancelFieldChanges();
        fields.DiscardPending();
    }
    return ok ? 1 : 0;
}

WORD cFieldDefinitionDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kCommandOK:
            // A name typed but not yet added is taken first; if it is refused, returning 1 keeps
            // the dialog open for correction.
            if (Defining() && !TakeTypedName())
                return 1;
            if (!ValidateAll())
                return 1;
            if (Defining()) {
                SetResult(kCommandOK);
                EndDialog(kCommandOK);
                return 1;
            }
            return cFieldPageDialog::DoCommand(command, a, b, c);
        case kAddButton:
            Add();
            return 1;
        case kChangeButton:
            if (GetCurrentField() >= 0 && ValidateCurrent()) {
                StoreField(static_cast<WORD>(GetCurrentField()));
                RefreshLine(static_cast<WORD>(GetCurrentField()));
                // Loading again makes the stored name and type the ones later edits are compared
                // with, so Change is disabled until something differs.
                LoadField(static_cast<WORD>(GetCurrentField()));
                UpdateButtons();
            }
            return 1;
        case kDeleteButton:
            Delete();
            return 1;
        default:
            break;
        }
        for (WORD type : kTypes)
            if (command == kFieldTypeButtonBase + type) {
                // Type buttons go straight to cBaseDialog. UpdateButtons follows because a type
                // other than the loaded one enables Change.
                const WORD answer = cBaseDialog::DoCommand(command, a, b, c);
                UpdateButtons();
                return answer;
            }
    } catch (const cException& e) {
        // The error is reported and the command counts as handled, so the dialog stays open.
        ReportException(e);
        return 1;
    }
    return cFieldPageDialog::DoCommand(command, a, b, c);
}

void cFieldDefinitionDialog::ItemChanged(WORD id, WORD) {
    if (id == kFieldNameEdit)
        UpdateButtons();
}

void cFieldDefinitionDialog::OnFieldListSelect() {
    cFieldPageDialog::OnFieldListSelect();
    UpdateButtons();
}

cString cFieldDefinitionDialog::TypedName() const {
    cString name = cDialog::GetItemText(kFieldNameEdit);
    TrimText(name);
    CollapseSpaces(name);
    return name;
}

WORD cFieldDefinitionDialog::ChosenType() const {
    for (WORD type : kTypes)
        if (IsItemChecked(kFieldTypeButtonBase + type))
            return type;
    // No type is checked: Add then takes text, and StoreField leaves the type alone.
    return 0;
}

void cFieldDefinitionDialog::ChooseType(WORD type) {
    for (WORD t : kTypes) {
        if (t == type)
            CheckItem(kFieldTypeButtonBase + t);
        else
            UncheckItem(kFieldTypeButtonBase + t);
    }
}

void cFieldDefinitionDialog::UpdateButtons() {
    cListBox* list = FieldListControl();
    const bool selection = list && list->GetSelection() >= 0;
    const bool empty = !list || list->GetCount() == 0;
    const cString name = TypedName();
    const bool newName = !name.IsEmpty() && !KeyInUse(name);
    if (Defining()) {
        EnableControl(kAddButton, newName);
        // Change needs a selected field and either an unused name or a type other than the loaded
        // one.
        EnableControl(kChangeButton, (newName || ChosenType() != mLoadedType) && selection);
        EnableControl(kDeleteButton, selection && !empty);
    }
    // A structure needs at least one field, so OK is off while the list is empty.
    EnableControl(kCommandOK, !empty);
    // The Enter key adds the field while a new name is typed and otherwise closes with OK, so
    // names can be entered one after another.
    if (GetWindow())
        SendMessage(GetWindow()->GetHandle(), DM_SETDEFID,
                    Defining() && newName ? kAddButton : kCommandOK, 0);
}

// A name equal to mShownName was put there by LoadField or left by Delete, not typed, so OK does
// not add it. Without this test a deleted field would come back on OK.
bool cFieldDefinitionDialog::TakeTypedName() {
    const cString name = TypedName();
    if (name.IsEmpty() || name == mShownName)
        return true;
    return Add();
}

bool cFieldDefinitionDialog::Add() {
    const cString name = TypedName();
    cListBox* list = FieldListControl();
    // A refused name leaves no field current, so it cannot be stored into the one selected before.
    auto refuse = [&] {
        SetCurrentField(-1);
        if (list)
            list->SetSelection(-1);
    };
    // Id 0 stands for a new field: any use of the name is a duplicate.
    if (!ValidateName(name, 0)) {
        refuse();
        return false;
    }
    if (mFieldsLeft == 0) {
        Warn(kGroupStructure, kTextNoMoreFields);
        refuse();
        return false;
    }
    DBFIELDFORMAT format{};
    format.type = ChosenType() ? ChosenType() : kFieldTypeText;
    format.decimals = -1;
    const WORD id = mNextNewId;
    GetFields().AddNewField(id, format, name);
    AddKey(name);
    AddLine(id);
    --mFieldsLeft;
    SelectField(id);
    // Also records the new name as shown, so OK does not try to add it a second time.
    LoadField(id);
    ++mNextNewId;
    if (cVisual* edit = GetItem(kFieldNameEdit))
        edit->SetFocus();
    // Selects the whole name, so the next one typed replaces it.
    if (GetItem(kFieldNameEdit))
        SendMessage(GetItem(kFieldNameEdit)->GetHandle(), EM_SETSEL, 0, -1);
    UpdateButtons();
    return true;
}

void cFieldDefinitionDialog::Delete() {
    cListBox* list = FieldListControl();
    const WORD id = list ? FieldAt(list->GetSelection()) : 0;
    if (!id)
        return;
    cStructureFieldList& fields = GetFields();
    // Only fields the database already holds make ValidateAll ask; one added in this dialog goes
    // without a question.
    if (IsStored(id))
        mStoredDeleted = 1;
    fields.MarkDeleted(id);
    // Must run before the name is replaced, while the current name still leads to its key.
    RemoveKey(fields.GetCurrentText(id, eFieldText::Name));
    fields.SetPendingText(id, MakeDeletedName(id));
    RemoveLine(id);
    SetCurrentField(-1);
    // The deleted field's name stays in sight, not typed.
    mShownName = TypedName();
    if (cVisual* edit = GetItem(kFieldNameEdit))
        edit->SetFocus();
    UpdateButtons();
}

cString cFieldDefinitionDialog::GetItemText(WORD fieldId) {
    return GetFields().GetCurrentText(fieldId, eFieldText::Name);
}

cString cFieldDefinitionDialog::GetValueText(WORD fieldId) {
    return GetFields().GetTypeTextOf(GetFields().GetCurrentType(fieldId));
}

void cFieldDefinitionDialog::LoadField(WORD fieldId) {
    cStructureFieldList& fields = GetFields();
    if (!fields.Lookup(fieldId)) {
        mLoadedName = cString();
        mLoadedType = 0;
        return;
    }
    mLoadedType = fields.GetCurrentType(fieldId);
    ChooseType(mLoadedType);
    mLoadedName = fields.GetCurrentText(fieldId, eFieldText::Name);
    SetItemText(kFieldNameEdit, mLoadedName);
    // Taken from the edit, not from mLoadedName, so it went through the same trimming as the names
    // it is compared with.
    mShownName = TypedName();
    // A pattern belongs to text fields only, so a field with one can keep or choose no other type.
    const bool patterned = fields.HasPatternText(fieldId) != 0;
    for (WORD type : kTypes)
        EnableControl(kFieldTypeButtonBase + type, !patterned || type == kFieldTypeText);
}

void cFieldDefinitionDialog::StoreField(WORD fieldId) {
    cStructureFieldList& fields = GetFields();
    // The old key goes before the pending name changes; an unchanged name is simply taken out and
    // put back.
    RemoveKey(fields.GetCurrentText(fieldId, eFieldText::Name));
    const cString name = TypedName();
    fields.SetPendingText(fieldId, name);
    if (ChosenType())
        fields.SetPendingType(fieldId, ChosenType());
    AddKey(name);
}

WORD cFieldDefinitionDialog::ValidateCurrent() {
    if (GetCurrentField() < 0)
        return 1;
    const WORD id = static_cast<WORD>(GetCurrentField());
    const cString name = TypedName();
    const WORD type = ChosenType();
    const cStructureField* field = GetFields().Lookup(id);
    const bool stored = IsStored(id);
    // The first rule that fails gives the message. The picture rules bind stored fields only: a
    // stored picture field cannot become text, but one added in this dialog can. An indexed field
    // must stay text or keyword.
    long group = 0, text = 0;
    if (name.IsEmpty()) {
        group = kGroupStructure, text = kTextEmptyName;
    } else if (stored && mLoadedType == kFieldTypePicture && type != kFieldTypePicture) {
        group = kGroupTypeChange, text = kTextFromPicture;
    } else if (stored && type == kFieldTypePicture && mLoadedType != kFieldTypePicture) {
        group = kGroupTypeChange, text = kTextToPicture;
    } else if (field && field->format.indexed != 0 && type != kFieldTypeText &&
               type != kFieldTypeKeyword) {
        group = kGroupTypeChange, text = kTextIndexedType;
    } else if (stored && GetFields().Op1153(id) != 0 && type != kFieldTypeText) {
        group = kGroupTypeChange, text = kTextBoundType;
    }
    if (group) {
        ReselectCurrent();
        Warn(group, text);
        return 0;
    }
    return ValidateName(name, id);
}

WORD cFieldDefinitionDialog::ValidateName(const cString& name, WORD fieldId) {
    // Compared by key, so a field may keep its name or change it in ways the key ignores without
    // being its own duplicate.
    const bool ownName =
        fieldId != 0 && GetFields().NameKey(name) == GetFields().NameKey(mLoadedName);
    if (KeyInUse(name) && !ownName) {
        if (fieldId)
            ReselectCurrent();
        Warn(kGroupStructure, kTextDuplicateName, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // An unchanged name needs no test by the engine.
    if (name == mLoadedName && fieldId != 0)
        return 1;
    cDbHandle probe(GetFields().GetSession(), DBHANDLE_RECORD);
    // A field not stored yet is passed as 0, like a new one.
    const WORD status =
        GetFields().FieldAttrOp1064(&probe, IsStored(fieldId) ? fieldId : 0, name.Buffer());
    if (status == 0)
        return 1;
    if (fieldId)
        ReselectCurrent();
    if (status == 0x710A || status == 0x7119) {
        Warn(kGroupStructure, kTextBadName, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (status == 0x710C) {
        Warn(kGroupStructure, kTextNameTooLong, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // A status not named above does not refuse the name.
    return 1;
}

WORD cFieldDefinitionDialog::ValidateAll() {
    if (!mStoredDeleted)
        return 1;
    // Answering No gives 0, and DoCommand leaves the dialog open.
    return Warn(kGroupStructure, kTextConfirmDelete, MB_YESNO) == IDYES ? 1 : 0;
}

void cFieldDefinitionDialog::CommitAll() {
    cStructureFieldList& fields = GetFields();
    cWaitCursor wait;
    // This already alters the field list, which is why every failure below reloads it.
    const std::vector<WORD> retyped = fields.ApplyDefinitionChanges();
    try {
        // Renamings, deletions, additions and type changes are one change.
        if (!mNewDatabase) {
            fields.FieldAttrOp1094();
            cStoreStatus names;
            fields.StoreNames(names);
        }
        // Deletions come before additions, so a new field can take the name of one deleted in the
        // same run.
        fields.ApplyDeletions();
        fields.CreateNewFields();
        for (WORD id : retyped) {
            const cStructureField* f = fields.Lookup(id);
            if (f)
                fields.SetFieldFormat(id, &f->format);
        }
        fields.BeginDesignChange();
    } catch (const cEngineError& e) {
        // The engine undid the whole change: read the old structure again.
        fields.Reload();
        // This status gets its own message and ends here; other engine errors go on to the caller.
        if (e.GetStatus() == 0x711D) {
            Warn(kGroupStructure, kTextFieldInUse);
            return;
        }
        throw;
    } catch (...) {
        // Errors from elsewhere also leave the list half changed, so it is read again before they
        // go on.
        fields.Reload();
        throw;
    }
}
