#pragma once
// cAssistantRunner: the query assistant the database document runs for
// command 12808: the dialogue (cIADlgDir) on the document's session, and
// after Done each question of its script replayed into an answer and
// carried out by the document, the status bar counting the steps of a
// script of more than one (8500/105), Space stopping it after the step
// running (8500/106), its end said (8500/109). A question that no longer
// replays stops the script with its text (caption 8500/103).

#include "engine/document/assistant_service.h"

#include <string>
#include <vector>

class cIADlgDir;

class cAssistantRunner : public cAssistantService {
public:
    WORD RunAssistant(cDatabaseDoc& database) override;
    // The stored script read through its task (a damaged one refused,
    // nothing run); a script of another language edition is refused.
    WORD RunScript(cDatabaseDoc& database, const cString& name) override;
    // The script menu's dialog; OK stores the user's list and fills the
    // menu again.
    void EditScriptPreferences(cDatabaseDoc& database) override;
    WORD RunMenuScript(cDatabaseDoc& database, WORD index) override;
    WORD RunChosenScript(cDatabaseDoc& database) override;
    // Carries out the dialog's script; the result of the last answer.
    WORD RunAssistantScript(cDatabaseDoc& database, cIADlgDir& dialog);

    // The most scripts running one inside another.
    static constexpr std::size_t kMostNested = 8;

private:
    // The dialog's questions kept as the document's last question, then
    // carried out.
    WORD CarryOut(cDatabaseDoc& database, cIADlgDir& dialog);

    // The names of the stored scripts running, outermost first.
    std::vector<std::string> mRunning;
    // A nested script refused: every script running stops.
    bool mStopAll = false;
};
