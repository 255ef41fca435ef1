/*
 * Edits one user on a private copy of the record, mRecord, so the caller sees nothing until the
 * form is accepted. Load fills the controls from a record and notes the name and category it came
 * with; Validate compares the controls with those two, asks its questions, then takes flags and
 * password into the copy. For an existing user Validate answers 1 and Run hands record and name
 * back. For a new user it passes both to the administration's AddUser, loads the form again and
 * answers 0, so one run can make several users.
 */
#include "structure/security/user_dialog.h"

#include "structure/fields/field_list.h"
#include "structure/pages/field_page.h"
#include "structure/security/security_dialog.h"
#include "structure/security/user_name_dialog.h"
#include "structure/structure_ids.h"

#include "engine/engine_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/edit_text.h"

#include <cstddef>

namespace {

// Each flag box and the record's byte it shows.
struct cFlagBox {
    WORD box;
    std::size_t byte;
};
// The boxes do not follow the order of the bytes: box 103 shows byte 18 while box 106 shows byte
// 14. The pairing has to be looked up here and cannot be computed from the box number.
constexpr cFlagBox kFlagBoxes[] = {{101, cUserRecord::kFlagA},
                                   {102, cUserRecord::kFlagB},
                                   {103, 18},
                                   {104, 17},
                                   {105, 16},
                                   {106, 14},
                                   {107, 15}};
constexpr WORD kPrivilegeBoxA = 101;
constexpr WORD kPrivilegeBoxB = 102;

cString SecurityText(long index) {
    return AppResourceModule().LoadGroupString(kGroupSecurity, index);
}

} // namespace

cUserDlg::cUserDlg(cSecurityDlg* owner, cStructureFieldList& database, WORD mode)
    : cBaseDialog(owner, 1), mSecurity(owner), mDatabase(database), mMode(mode) {
    // The mode is also the offset of the template: 31370 for mode 0, 31371 for mode 1. The two
    // template numbers must therefore stay adjacent.
    SetTemplate(this, static_cast<WORD>(kTemplateNewUser + mode));
    // Starts with the privileges off and the five user flags on; Load then replaces this with the
    // record's own bytes.
    for (const cFlagBox& flag : kFlagBoxes)
        SetItemCheck(flag.box, flag.box == kPrivilegeBoxA || flag.box == kPrivilegeBoxB ? 0 : 1);
}

// The password edits wipe their texts themselves when their windows go.
cUserDlg::~cUserDlg() {
    mName.Wipe();
}

void cUserDlg::SetHeading(const cString& heading) {
    if (GetItem(kUserHeading))
        SetItemText(kUserHeading, heading);
}

cString cUserDlg::TypedName() const {
    cString name;
    GetItemText(kUserNameEdit, name);
    TrimText(name);
    return name;
}

void cUserDlg::ShowPassword() {
    // The engine never answers a password: a stored one is only marked, and
    // a record that is to carry one (a new user's) starts empty.
    const cString shown = mRecord.CarriesPassword() ? cString() : SecurityText(kTextStoredPassword);
    for (WORD id : {kUserPasswordEdit, kUserConfirmEdit}) {
        if (auto* edit = ObjectCast<cEditText>(GetItem(id)))
            edit->SetLimit(kLoginMostPassword);
        SetItemText(id, shown);
    }
}

void cUserDlg::Load(const cUserRecord& record, const cString& name) {
    mRecord = record;
    // A password the record would carry unseen is none: it is typed here.
    if (mRecord.CarriesPassword())
        mRecord.SetPassword(cString());
    // Name and category are kept as they were before any edit, because Validate needs them to tell
    // a rename and a change of privilege from an untouched form.
    mPreviousName = name;
    mCategory = record.Category();
    for (const cFlagBox& flag : kFlagBoxes)
        SetItemCheck(flag.box, mRecord.Byte(flag.byte) ? 1 : 0);
    // A new user outside the privileged users gets no privilege flag here.
    const bool privileges = mMode == kExistingUser || mCategory == kCategoryPrivileged;
    for (WORD box : {kPrivilegeBoxA, kPrivilegeBoxB})
        if (cVisual* item = GetItem(box))
            item->Enable(privileges ? 1 : 0);
    if (auto* edit = ObjectCast<cEditText>(GetItem(kUserNameEdit)))
        edit->SetLimit(kLoginMostUserId);
    SetItemText(kUserNameEdit, name);
    ShowPassword();
    // Called directly so that OK matches the name just shown, empty or not, without relying on a
    // notification from the edit.
    ItemChanged(kUserNameEdit, 0);
}

int cUserDlg::Run(cUserRecord& record, cString& name) {
    Load(record, name);
    const int result = Execute();
    // With another result the caller's record and name stay as they were, since the form changes
    // only its members.
    if (result == kCommandOK) {
        record = mRecord;
        name = mName;
    }
    return result;
}

int cUserDlg::Ask(long group, long text, UINT buttons) {
    const cString message = AppResourceModule().LoadGroupString(group, text);
    const cString caption = AppResourceModule().LoadString(kStringCaption);
    // The mask strips the default button bits before the comparison: MB_YESNO | MB_DEFBUTTON2 is
    // 0x104, masked 4, and so a question, while MB_OK is 0 and gives the warning.
    if ((buttons & MB_TYPEMASK) == MB_OK) {
        cWarningMessage box(this, message, caption, static_cast<WORD>(buttons));
        return box.Execute();
    }
    cQuestionMessage box(this, message, caption, static_cast<WORD>(buttons));
    return box.Execute();
}

bool cUserDlg::PasswordEdited() const {
    for (WORD id : {kUserPasswordEdit, kUserConfirmEdit})
        if (const auto* edit = ObjectCast<cEditText>(GetItem(id)); edit && edit->IsModified())
            return true;
    return false;
}

bool cUserDlg::TakePassword() {
    // With neither edit touched the password bytes are left alone, so a placeholder is never taken
    // for a password and the stored mark survives.
    if (PasswordEdited()) {
        cString typed, confirmed;
        GetItemText(kUserPasswordEdit, typed);
        GetItemText(kUserConfirmEdit, confirmed);
        // Blanks at the ends go; blanks inside are the password's own.
        TrimText(typed);
        TrimText(confirmed);
        // SetPassword runs only when the two texts match; its refusal of more than 10 characters
        // ends in the same message as a mismatch.
        const bool same = typed == confirmed;
        const bool taken = same && mRecord.SetPassword(typed);
        // The plain copies are wiped on both outcomes, and before the message below can keep this
        // function waiting.
        typed.Wipe();
        confirmed.Wipe();
        if (!taken) {
            Ask(kGroupStructure, kTextPasswordsDiffer, MB_OK);
            MakeItemCurrent(kUserPasswordEdit);
            return false;
        }
    }
    // This also catches a new user whose password edits were never touched, because Load left that
    // record with an empty password. A record with the stored mark set does not get here.
    if (mRecord.HasEmptyPassword() &&
        Ask(kGroupSecurity, kTextEmptyPassword, MB_YESNO | MB_DEFBUTTON2) != IDYES) {
        MakeItemCurrent(kUserPasswordEdit);
        return false;
    }
    return true;
}

WORD cUserDlg::Validate() {
    try {
        const cString name = TypedName();
        if (name.IsEmpty())
            return 0;
        // Another spelling of the user's own name (A to Z in another case)
        // names the same user.
        if (mMode == kNewUser || !EngineTextEqual(name.Buffer(), mPreviousName.Buffer())) {
            if (mDatabase.RequestEntryExists(name)) {
                Ask(kGroupSecurity, kTextUserNameTaken, MB_OK);
                MakeItemCurrent(kUserNameEdit);
                return 0;
            }
        }
        // The boxes are held against the category at loading: -15 with both boxes now clear asks
        // about losing the privilege, -14 or a group with either box checked asks about gaining
        // it.
        const bool privileged = IsItemChecked(kPrivilegeBoxA) || IsItemChecked(kPrivilegeBoxB);
        if (!privileged && mCategory == kCategoryPrivileged &&
            Ask(kGroupSecurity, kTextLosesPrivilege, MB_YESNO) != IDYES)
            return 0;
        if (privileged && mCategory != kCategoryPrivileged &&
            Ask(kGroupSecurity, kTextBecomesPrivileged, MB_YESNO) != IDYES)
            return 0;
        for (const cFlagBox& flag : kFlagBoxes)
            mRecord.SetByte(flag.byte, IsItemChecked(flag.box) ? 1 : 0);
        if (!TakePassword())
            return 0;
        // Must follow the copying of the flags, which IsPrivileged reads. A user of group 5 whose
        // box 101 was checked leaves with group 0, as the record demands.
        if (mRecord.IsPrivileged())
            mRecord.SetGroup(0);
        mName = name;
        if (mMode == kExistingUser)
            return 1;
        // AddUser changes both arguments into the start of the next user, which Load then shows.
        // If it throws, Load is skipped and the form keeps what was typed.
        mSecurity->AddUser(mRecord, mName);
        Load(mRecord, mName);
        MakeItemCurrent(kUserNameEdit);
    } catch (const cException& e) {
        ReportException(e);
    }
    return 0;
}

void cUserDlg::ItemChanged(WORD id, WORD) {
    if (id == kUserNameEdit)
        EnableOkWhileNamed(*this, kUserNameEdit);
}

void cUserDlg::ItemFocused(WORD id, WORD) {
    if (id != kUserPasswordEdit && id != kUserConfirmEdit)
        return;
    // Once the edit has been modified the selection is left alone, so coming back to it does not
    // make the next key replace the typed text.
    if (auto* edit = ObjectCast<cEditText>(GetItem(id)); edit && !edit->IsModified())
        edit->Select(0, -1);
}
