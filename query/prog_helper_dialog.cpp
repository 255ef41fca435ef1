/*
 * Runs a dialog in which a program text is edited with the help of a list of words to insert.
 * EditProgramText drives it: it puts the text in, resets the lists, runs the dialog and reads the
 * text back only when it was confirmed. The choice list shows either the field names or the words
 * of the selected category, and a double click puts the chosen one into the text. Confirming first
 * goes through CheckText, which holds the dialog open on an error. cRetrieveProgHelper keeps this
 * flow and overrides the reset, the word filling and the check to suit a field's criteria.
 */
#include "query/prog_helper_dialog.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/ostrel/visual/window.h"
#include "platform/win/windows.h"

#include <algorithm>
#include <array>

namespace {

// The category each entry of the category list stands for.
constexpr std::array<WORD, 8> kCategories = {240, 227, 223, 225, 222, 221, 226, 224};

// The items of a resource string list, from 0 until the first missing one.
std::vector<cString> ListItems(long list) {
    std::vector<cString> items;
    for (long i = 0;; ++i) {
        // The end of a list is known only by the exception, so numbering must have no gaps: with
        // items 0, 1 and 3 only the first two are found.
        try {
            items.push_back(AppResourceModule().LoadGroupString(list, i));
        } catch (const cException&) {
            break;
        }
    }
    return items;
}

} // namespace

// ---- cProgHelperDialog -----------------------------------------------------------------

cProgHelperDialog::cProgHelperDialog(cObject* owner, cDbSession* session,
                                     const cOrderedCollection* fields)
    : cProgHelperDialog(owner, session, fields, kTemplateProgHelper) {}

cProgHelperDialog::cProgHelperDialog(cObject* owner, cDbSession* session,
                                     const cOrderedCollection* fields, WORD templateId)
    : cBaseDialog(owner, 1), mSession(session), mFields(fields) {
    SetTemplate(this, templateId);
}

cProgHelperDialog::~cProgHelperDialog() = default;

WORD cProgHelperDialog::CategoryIdOfIndex(int index) {
    // Index 0 gives 240 and index 3 gives 225; -1 (no selection) and 8 (past the end) give 0, for
    // which FillChoicesForCategory leaves the choices empty.
    return index >= 0 && index < static_cast<int>(kCategories.size())
               ? kCategories[static_cast<std::size_t>(index)]
               : 0;
}

void cProgHelperDialog::SetCaption(const cString& caption, WORD fieldId) {
    // Only stored here: the window gets it when EditProgramText starts, so a caption set later
    // does not show in that run. Without a field id or a database the text stays as given, its
    // placeholder included.
    mCaption = caption;
    if (fieldId && mSession && mSession->GetDatabase())
        mCaption.Substitute(mSession->GetDatabase()->GetFieldLabelString(fieldId), 1);
}

cListBox* cProgHelperDialog::Choices() const {
    return ObjectCast<cListBox>(GetItem(kHelperChoices));
}

cString cProgHelperDialog::EditText() const {
    cString text;
    GetItemText(kHelperEdit, text);
    return text;
}

WORD cProgHelperDialog::EditProgramText(cString& text) {
    if (!mCaption.IsEmpty() && GetWindow())
        GetWindow()->SetText(mCaption);
    SetItemText(kHelperEdit, text);
    ResetChoices();
    // Clears the result of an earlier run, which could otherwise be taken for this one's.
    SetResult(0);
    RunModal();
    // Any result but OK counts as cancelled, and the caller's text is left unchanged.
    if (GetResult() != kCommandOK)
        return kCommandCancel;
    text = EditText();
    return kCommandOK;
}

void cProgHelperDialog::ResetChoices() {
    try {
        if (auto* categories = ObjectCast<cListBox>(GetItem(kHelperCategories))) {
            categories->Clear();
            for (const cString& name : ListItems(kCategoryList))
                categories->AddString(name);
            // Selected in advance, so that switching to the words has a category to show at once
            // although the dialog opens on the fields.
            categories->SetSelection(0);
        }
        SetItemCheck(kHelperFieldsButton, 1);
        SetItemCheck(kHelperWordsButton, 0);
        SelectChoiceMode(kHelperFieldsButton);
    } catch (const cException& e) {
        ReportException(e);
    }
}

void cProgHelperDialog::FillChoiceList(WORD category, std::vector<cString>& words) {
    // Appends to the words and never clears them, because FillChoicesForCategory collects several
    // categories in one vector. Being virtual, it is also the place where a derived dialog leaves
    // words out.
    for (cString& word : ListItems(category))
        words.push_back(std::move(word));
}

void cProgHelperDialog::FillChoicesForCategory(WORD category) {
    cListBox* choices = Choices();
    if (!choices)
        return;
    choices->Clear();
    std::vector<cString> words;
    try {
        if (category == kCategoryAll) {
            for (const WORD each : kCategories)
                if (each != kCategoryAll)
                    FillChoiceList(each, words);
        } else if (category) {
            FillChoiceList(category, words);
        }
    } catch (const cException& e) {
        // The words collected before the failure are still sorted and shown.
        ReportException(e);
    }
    // Sorted once after all categories are in, so their words mix into a single sequence. A word
    // found in two categories appears twice.
    std::sort(words.begin(), words.end(),
              [](const cString& a, const cString& b) { return a.Str() < b.Str(); });
    for (const cString& word : words)
        choices->AddString(word);
}

void cProgHelperDialog::ShowFieldChoices() {
    cListBox* choices = Choices();
    if (!choices)
        return;
    choices->Clear();
    // Unlike the words, the fields keep the collection's own order.
    if (mFields)
        for (std::size_t i = 0; i < mFields->Count(); ++i)
            if (const cString* name = mFields->AtAs<cString>(i))
                choices->AddString(*name);
}

void cProgHelperDialog::SelectChoiceMode(WORD mode) {
    mChoiceMode = mode;
    if (mode == kHelperFieldsButton) {
        ShowFieldChoices();
    } else {
        const auto* categories = ObjectCast<cListBox>(GetItem(kHelperCategories));
        // A missing category list or no selection passes -1, which becomes category 0 and so an
        // empty choice list.
        FillChoicesForCategory(CategoryIdOfIndex(categories ? categories->GetSelection() : -1));
    }
    // Called after the list has been refilled, so that an override sees the new contents.
    OnChoiceChanged();
}

void cProgHelperDialog::InsertChoice() {
    const cListBox* choices = Choices();
    const int at = choices ? choices->GetSelection() : -1;
    if (at < 0)
        return;
    const cString text = choices->GetItemText(at);
    // Replaces the selected text, or inserts at the caret when nothing is selected; TRUE lets the
    // user undo it. SendMessage returns only once the edit control has handled the message, so the
    // local string lives long enough.
    SendMessage(GetItem(kHelperEdit)->GetHandle(), EM_REPLACESEL, TRUE,
                reinterpret_cast<LPARAM>(text.Str().c_str()));
}

WORD cProgHelperDialog::CheckProgram(const cString& text) {
    // 0 means that the text passed; any other value is the place of the error, counted from 1.
    WORD position = 0;
    try {
        mSession->GetDatabase()->CheckProgram(text, 0, &position);
    } catch (const cException& e) {
        // A check the engine could not make does not pass.
        ReportException(e);
        // A place the engine gave before failing is kept; otherwise 1 stands in, so that the
        // caller sees an error.
        position = position ? position : 1;
    }
    return position;
}

WORD cProgHelperDialog::CheckText() {
    const cString text = EditText();
    // An empty text passes without asking the engine, so the dialog can be confirmed with nothing
    // entered.
    if (text.IsEmpty())
        return 0;
    const WORD position = CheckProgram(text);
    if (position)
        ShowTextError(position);
    return position;
}

void cProgHelperDialog::ShowTextError(WORD position) {
    cWarningMessage(this,
                    AppResourceModule().LoadGroupString(kGroupProgramMessages, kTextProgramError),
                    AppResourceModule().LoadString(kStringQueryCaption), MB_OK)
        .Execute();
    // The caret goes before the faulty character: positions count from 1.
    if (auto* edit = ObjectCast<cEditText>(GetItem(kHelperEdit))) {
        // Done after the message has been closed, so that the focus ends in the text. Position 5
        // becomes Select(4, 4): an empty selection between the fourth and fifth characters.
        edit->SetFocus();
        edit->Select(position - 1, position - 1);
    }
}

WORD cProgHelperDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kCommandOK:
            // CheckText has already shown the error; answering 1 without calling the base keeps
            // the dialog open for a correction.
            if (CheckText() != 0)
                return 1;
            return cBaseDialog::DoCommand(command, a, b, c);
        case kHelperFieldsButton:
            SelectChoiceMode(kHelperFieldsButton);
            return 1;
        case kHelperWordsButton:
            SelectChoiceMode(kHelperWordsButton);
            return 1;
        default:
            return cBaseDialog::DoCommand(command, a, b, c);
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
}

void cProgHelperDialog::ItemSelected(WORD id, WORD) {
    try {
        if (id == kHelperChoices) {
            OnChoiceChanged();
        } else if (id == kHelperCategories) {
            // Picking a category shows its words, the fields shown or not.
            SetItemCheck(kHelperFieldsButton, 0);
            // The check marks are set by hand because SelectChoiceMode changes only the list, not
            // the buttons.
            SetItemCheck(kHelperWordsButton, 1);
            SelectChoiceMode(kHelperWordsButton);
        }
    } catch (const cException& e) {
        ReportException(e);
    }
}

void cProgHelperDialog::ItemDoubleClicked(WORD id, WORD) {
    if (id != kHelperChoices)
        return;
    try {
        InsertChoice();
    } catch (const cException& e) {
        ReportException(e);
    }
}

// ---- cRetrieveProgHelper -----------------------------------------------------------------

cRetrieveProgHelper::cRetrieveProgHelper(cObject* owner, const cOrderedCollection* fields,
                                         cDbSession* session, WORD fieldId)
    : cProgHelperDialog(owner, session, fields, kTemplateRetrieveProgHelper), mFieldId(fieldId) {}

cRetrieveProgHelper::~cRetrieveProgHelper() = default;

void cRetrieveProgHelper::ResetChoices() {
    try {
        if (mSession && mSession->GetDatabase() && GetItem(kHelperFieldLabel))
            SetItemText(kHelperFieldLabel, mSession->GetDatabase()->GetFieldLabelString(mFieldId));
        // EditProgramText has already put the text in by the time this runs, so the limit governs
        // what the user types afterwards.
        if (auto* edit = ObjectCast<cEditText>(GetItem(kHelperEdit)))
            edit->SetLimit(DB_MAXCRITERIA);
    } catch (const cException& e) {
        ReportException(e);
    }
    // Outside the try block: the base catches its own failures, and the lists are filled even when
    // the label or the limit could not be set.
    cProgHelperDialog::ResetChoices();
}

void cRetrieveProgHelper::FillChoiceList(WORD category, std::vector<cString>& words) {
    // The base fills in the whole category first; the unwanted words are then struck out again.
    cProgHelperDialog::FillChoiceList(category, words);
    // Words of programs that criteria do not take.
    struct Removed {
        WORD category;
        std::vector<long> items;
    };
    // The numbers are item positions in the category's resource list, not in the collected words,
    // which may already hold other categories. Each one is therefore loaded as text and matched by
    // that text; changing the order of a resource list means changing these numbers too.
    static const Removed kRemoved[] = {
        {224, {2, 4, 6, 11}},
        {225, {0, 2, 4, 5}},
        {226, {6, 7, 9, 14, 15, 24}},
    };
    for (const Removed& r : kRemoved) {
        if (r.category != category)
            continue;
        for (const long item : r.items) {
            cString word;
            try {
                word = AppResourceModule().LoadGroupString(category, item);
            } catch (const cException&) {
                // An item the resource does not have leaves nothing to remove.
                continue;
            }
            // Looks through everything collected so far, so the same word from a category filled
            // earlier goes as well.
            std::erase_if(words, [&](const cString& w) { return w == word; });
        }
    }
}

WORD cRetrieveProgHelper::CheckText() {
    const cString text = EditText();
    if (text.IsEmpty())
        return 0;
    WORD position = 0;
    // Replaces the base's program check: the text is judged as criteria for the field mFieldId,
    // and the engine reports through both a status and a position.
    const WORD status = DbCheckFieldCriteria(mSession->GetSessionNumber(), mFieldId, 0,
                                             text.Str().c_str(), &position);
    // A check that fails does not pass, whatever position it gave.
    if (status != 0 && position == 0)
        position = 1;
    // A position counts as an error even with status 0; only when both are 0 does the text pass
    // and the dialog close.
    if (position)
        ShowTextError(position);
    return position;
}
