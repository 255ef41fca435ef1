/*
 * Turns an engine status into the text and caption of a message box. A table search comes first; a
 * status found there gets its own text with path and holder filled in, and any other gets the
 * general failure message with a detail line added. Nothing is shown from here: the caller
 * receives both strings and puts up the box.
 */
#include "engine/document/status_message.h"

#include "engine/engine_ids.h"
#include "engine/session/engine_error.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/resource_module.h"

namespace {

struct OpenMessage {
    WORD status;
    long group; // -1: no group, the text is written here
    long index;
    // Used only when the group is negative; null in the rows whose text comes from the resources.
    const char* text;
    bool errorCaption; // "Error" rather than string 1000
};

// The open's own messages. %%1 is the path; %%2 the holder.
constexpr OpenMessage kOpenMessages[] = {
    {DBERR_NOINDEX, -1, 0, "Can't open the index file for %%1.", true},
    {DBERR_DAMAGED, kGroupOpenMessages, 30, nullptr, false},
    {DBERR_LOCKED, kGroupOpenMessages, 50, nullptr, false},
    {kStatusInUse, kGroupOpenMessages, 55, nullptr, false},
    {kStatusWrongVersion, kGroupOpenMessages, 80, nullptr, true},
    {kStatusNoAccess, kGroupOpenMessages, 7, nullptr, false},
};

// Null means the status has no row, which sends the caller on to the general message.
const OpenMessage* FindOpenMessage(WORD status) {
    for (const OpenMessage& m : kOpenMessages)
        if (m.status == status)
            return &m;
    return nullptr;
}

} // namespace

cEngineMessage EngineStatusMessage(const cResourceModule& resources, WORD status,
                                   const cString& path, const cString& holder,
                                   const cString& engineText) {
    cEngineMessage message;
    // Text and caption both stay empty, which is the sign to show nothing.
    if (status == 0 || status == DBERR_USERABORT)
        return message;
    if (const OpenMessage* m = FindOpenMessage(status)) {
        message.text =
            m->group < 0 ? cString(m->text) : resources.LoadGroupString(m->group, m->index);
        message.text.Substitute(path, 1);
        message.text.Substitute(holder, 2);
        message.caption =
            m->errorCaption ? cString(kErrorCaption) : resources.LoadString(kStrProgramCaption);
        return message;
    }
    // What the central reporter shows for any other engine failure.
    message.text = resources.LoadGroupString(kErrorMessageGroup, kMsgEngineFailure);
    const cString detail = EngineFailureDetail(&resources, status, path, engineText);
    // Without a detail the general message stands alone, with no line break left at its end.
    if (!detail.IsEmpty()) {
        message.text.Append('\n');
        message.text.Append(detail.View());
    }
    message.caption = resources.LoadGroupString(kErrorNoteGroup, kErrorCaptionIndex);
    return message;
}
