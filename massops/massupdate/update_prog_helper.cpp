/*
 * Extends the criteria helper's steps for update programs: choices and word lists run the base
 * class's version first and then add to it, while the checks go past the criteria helper to the
 * general program check and the session's database. Failures in loading a word or checking a
 * program are reported here and not passed on.
 */
#include "massops/massupdate/update_prog_helper.h"

#include "massops/massops_ids.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/edit_text.h"

cUpdateProgHelper::~cUpdateProgHelper() = default;

void cUpdateProgHelper::ResetChoices() {
    cRetrieveProgHelper::ResetChoices();
    // Set after the base class's reset, so a limit set there cannot replace this one.
    if (auto* edit = ObjectCast<cEditText>(GetItem(kHelperEdit)))
        edit->SetLimit(kUpdateProgramLimit);
}

void cUpdateProgHelper::FillChoiceList(WORD category, std::vector<cString>& words) {
    cRetrieveProgHelper::FillChoiceList(category, words);
    if (category != kWordsTextFunctions)
        return;
    try {
        words.push_back(AppResourceModule().LoadGroupString(category, kWordTextFunction));
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

WORD cUpdateProgHelper::CheckText() {
    // A program's check, not the criteria's.
    return cProgHelperDialog::CheckText();
}

WORD cUpdateProgHelper::CheckProgram(const cString& text) {
    WORD position = 0;
    try {
        mSession->GetDatabase()->CheckProgram(text, kUpdateProgramKind, &position);
    } catch (const cException& failure) {
        // A check the engine could not make does not pass.
        ReportException(failure);
        // 0 would read as a program without fault, so a failed check answers at least 1; a
        // position the engine had already set is kept.
        position = position ? position : 1;
    }
    return position;
}
