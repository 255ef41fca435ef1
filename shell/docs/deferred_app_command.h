#pragma once
// cDeferredAppCommand: a request, posted for the application, to close a
// database document once the handler that asked for it (the close command,
// the print preview) has returned.
//
// The document is found again when the command runs; a document that has
// gone meanwhile is left alone, as is a new one made at its address.
// Requests for one document coalesce: a request made while an earlier one
// for the same document still waits does nothing, so the user is asked
// about closing once, not twice.

#include "shell/docs/app_command.h"

#include "platform/ostrel/visual/handler_ref.h"

class cDocument;

class cDeferredAppCommand : public cAppCommand {
public:
    cDeferredAppCommand(cVantorApp* application, cDocument* document);
    ~cDeferredAppCommand() override;

    // CloseDocument (document): 1 when the document closed, 0 when it
    // refused, was gone, or this request coalesced with an earlier one.
    WORD Execute() override;

    // True when an earlier request for the same document was waiting when
    // this one was made.
    bool IsCoalesced() const { return mCoalesced; }

private:
    void ReleasePending() noexcept;

    cHandlerRef mDocument;
    bool mCoalesced = false;
    bool mPending = false;
};
