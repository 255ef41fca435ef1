/*
 * Passes what field programs ask for during a record step to the application's status bar and to
 * the add/edit mode. The mode is held by reference, so it must outlive this object.
 */
#include "entry/mode/add_edit_callbacks.h"

#include "entry/mode/add_edit_mode_doc.h"

#include "engine/session/db_session.h"

#include "shell/app/vantor_app.h"

#include <cstring>
#include <string>

cAddEditCallbacks::cAddEditCallbacks(cDbSession* session, cAddEditModeDoc& mode)
    : cDbRecordStepper(session), mMode(mode) {
    if (session)
        session->SetRecordContext(this);
}

cAddEditCallbacks::~cAddEditCallbacks() {
    // Another context may have taken the slot meanwhile; that one is left in place.
    if (cDbSession* session = GetSession(); session && session->GetRecordContext() == this)
        session->SetRecordContext(nullptr);
}

void cAddEditCallbacks::OnAtMessage(const cString& text) {
    if (cVantorApp* app = cVantorApp::Current())
        app->ShowStatusText(text);
}

void cAddEditCallbacks::OnProgAssign(WORD field, WORD, WORD length, void* text) {
    // The text is zero-terminated; the length given with it bounds the read.
    const char* bytes = static_cast<const char*>(text);
    // A length of 0 sets no bound: the text is read up to its terminator.
    const cString value =
        bytes ? cString(std::string(bytes, length ? strnlen(bytes, length) : std::strlen(bytes)))
              : cString();
    mAssigned = 1;
    mMode.ShowAssignedValue(field, value);
}
