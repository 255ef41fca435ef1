#include "engine/document/database_window.h"

#include "engine/document/database_doc.h"

#include "shell/app/status_bar.h"

#include "platform/ostrel/visual/color.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

namespace {

// The gap between the strip's left edge and the caption text.
constexpr LONG kCaptionIndent = 6;

// The frame's client area left above the status bar.
cRect FreeClientArea(const cVisual* frame) {
    cRect area = frame->GetBounds();
    for (const cVisual* child : frame->GetChildren()) {
        if (dynamic_cast<const cVantorStatusBar*>(child) && child->IsVisible()) {
            const cRect bar = child->GetFrame();
            if (bar.top < area.bottom && bar.top >= area.top)
                area.bottom = bar.top;
        }
    }
    return area;
}

} // namespace

cDatabaseWindow::cDatabaseWindow(cVisual* frame, cDatabaseDoc* document, const cString& title)
    : cPane(frame, FreeClientArea(frame), 0, WS_VISIBLE | WS_CLIPCHILDREN), mDocument(document) {
    SetBackColor(StandardColor(COLOR_ACTIVECAPTION));
    SetTextColor(StandardColor(COLOR_CAPTIONTEXT));
    SetText(title);
    mContent = new cPane(this, ContentFrame(), 0, WS_VISIBLE);
    mContent->SetBackColor(StandardColor(COLOR_WINDOW));
}

cDatabaseWindow::~cDatabaseWindow() {
    if (mDocument)
        mDocument->ForgetWindow(this);
}

cRect cDatabaseWindow::ContentFrame() const {
    cRect content = GetBounds();
    content.top = content.top + kCaptionHeight;
    if (content.bottom < content.top)
        content.bottom = content.top;
    return content;
}

void cDatabaseWindow::FitToFrame() {
    if (cVisual* frame = GetParentVisual())
        SetFrame(FreeClientArea(frame));
    if (mContent)
        mContent->SetFrame(ContentFrame());
}

WORD cDatabaseWindow::Draw(const cRect&) {
    const cRect bounds = GetBounds();
    cRect strip{bounds.left + kCaptionIndent, bounds.top, bounds.right - kCaptionIndent,
                bounds.top + kCaptionHeight};
    DrawText(GetText(), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, strip);
    return 1;
}
