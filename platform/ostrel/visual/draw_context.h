#pragma once
// cDrawContext: a pane's drawing context for a scope. The first context on a
// pane takes a device context of the pane's window (or the one given, for a
// paint), selects the pane's tools and origin, and gives it back when it
// ends; contexts opened inside it share it.

#include "platform/ostrel/visual/rect.h"

#include "platform/win/windows.h"

class cIcon;
class cPane;

class cDrawContext {
public:
    // Throws cCodedException (0, 0) when Windows gives no device context.
    explicit cDrawContext(cPane& pane);
    cDrawContext(cPane& pane, HDC dc);
    cDrawContext(const cDrawContext&) = delete;
    cDrawContext& operator=(const cDrawContext&) = delete;
    ~cDrawContext();

    HDC GetDC() const;
    cPane& GetPane() const { return mPane; }
    void DrawIcon(HICON icon, cPoint at);
    // The icon's picture with its top-left corner at the point.
    void DrawIcon(const cIcon& icon, cPoint at);

private:
    void Open(HDC given);

    cPane& mPane;
    bool mOutermost = false;
    bool mReleases = false;
    int mSaved = 0;
};
