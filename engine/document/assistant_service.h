#pragma once
// cAssistantService: the query assistant as the database document asks for
// it (command 12808): the subsystem of the assistant's dialogs registers it
// with the front end's registry. It runs the dialogue for the document and
// has the document carry out the finished questions.

#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

class cDatabaseDoc;

class cAssistantService {
public:
    virtual ~cAssistantService() = default;
    // Runs the assistant on the document's session; the result of the last
    // answer carried out, 0 when none was.
    virtual WORD RunAssistant(cDatabaseDoc& database) = 0;
    // Runs the stored script `name` (kind 25) for the document, as a
    // script's step, a form's button or the script menu asks: needs right
    // 16; a script running inside itself or more than eight deep stops the
    // scripts running (8500/114). The result of its last answer.
    virtual WORD RunScript(cDatabaseDoc& database, const cString& name) = 0;
    // Command 17922: the dialog choosing the scripts of the script menu,
    // for the user the document's session is logged in as.
    virtual void EditScriptPreferences(cDatabaseDoc& database) = 0;
    // Commands 17952 to 17961: the user's `index`-th menu script run, as
    // RunScript runs it; 0 when there is no such script.
    virtual WORD RunMenuScript(cDatabaseDoc& database, WORD index) = 0;
    // Command 17925: a stored script chosen in the attach dialog and run,
    // as RunScript runs it; 0 when none was chosen.
    virtual WORD RunChosenScript(cDatabaseDoc& database) = 0;
};
