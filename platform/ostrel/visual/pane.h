#pragma once
// cPane: a visual that draws. Its drawing operations work on the drawing
// context open on the pane (cDrawContext); without one, each operation opens
// one for itself. Drawing coordinates are the pane's content coordinates:
// client pixels moved by the pane's origin (a panorama's scroll position).
//
// Painting: WM_PAINT opens a context on the paint DC and calls DrawContent
// with the area to paint; the default fills the background and calls Draw.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/visual.h"

class cBitmap;
class cBrush;
class cCursor;
class cPicture;
class cPrinter;
class cDialogItemBlock;
class cDirector;
class cDrawContext;
class cFont;
class cPen;
class cResourceModule;

// Pane options.
inline constexpr WORD kPaneNoErase = 0x0001;   // DrawContent does not fill the background
inline constexpr WORD kPaneTakesKeys = 0x0002; // the pane takes the focus when clicked
inline constexpr WORD kPaneBordered = 0x0008;  // the pane has a one-pixel border

class cPane : public cVisual {
    OSTREL_DECLARE_CLASS()
public:
    // A pane inside `parent`. `style` is added to WS_CHILD (WS_VISIBLE to
    // show it at once).
    cPane(cVisual* parent, const cRect& frame, WORD id = 0, DWORD style = WS_VISIBLE,
          WORD options = 0);
    // A pane from a dialog template item (the item's four construction
    // values, see cDialogTemplateItem); `options` as above.
    cPane(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
          cDialogItemBlock* block, WORD options = 0);
    ~cPane() override;

    WORD GetOptions() const { return mOptions; }
    void SetOptions(WORD options) { mOptions = options; }

    // The full paint of `area` (content coordinates): the background unless
    // kPaneNoErase, then Draw. Answers 1.
    virtual WORD DrawContent(const cRect& area);
    // The pane's own drawing of `area`; the default draws nothing. Answers 1.
    virtual WORD Draw(const cRect& area);
    // Fills the area with the back colour (nothing for "no colour").
    void PaintBackground(const cRect& area);

    // ---- tools: borrowed, null for the defaults (window-text pen, window
    // brush, the dialog face at 8 points)
    void SetPen(cPen* pen);
    cPen* GetPen() const { return mPen; }
    void SetBrush(cBrush* brush);
    cBrush* GetBrush() const { return mBrush; }
    void SetFont(cFont* font);
    cFont* GetFont() const { return mFont; }
    // The drawing mode (R2_ codes: 13 copy, 6 invert, 7 exclusive-or pen).
    void SetPenMode(int mode);
    int GetPenMode() const { return mPenMode; }
    void SetPaneColor(DWORD color) { SetBackColor(color); }
    // The colour of text; while a drawing context is open it takes effect
    // in it at once (and the pane is not painted again for it).
    void SetTextColor(DWORD color);

    // ---- drawing (content coordinates)
    void MoveTo(LONG x, LONG y);
    void MoveTo(cPoint p) { MoveTo(p.x, p.y); }
    // A line to the point, the end point left out.
    void DrawLineTo(LONG x, LONG y);
    void DrawLineTo(cPoint p) { DrawLineTo(p.x, p.y); }
    void DrawRect(const cRect& rect);
    void DrawRoundRect(LONG cornerWidth, LONG cornerHeight, const cRect& rect);
    void DrawEllipse(const cRect& rect);
    void FillRect(const cRect& rect, DWORD color);
    void InvertRect(const cRect& rect);
    // Text in the rectangle with Windows DrawText format flags; answers the
    // height drawn.
    LONG DrawText(const cString& text, UINT format, const cRect& rect);
    // Text with its top-left corner at the point.
    void DrawTextAt(LONG x, LONG y, const cString& text);
    // Mode 0: the height the text needs at `width` (word-wrapped); mode 1:
    // the size of the wrapped text. Answers (width, height).
    cPoint MeasureText(const cString& text, LONG width, WORD mode);
    // The rectangle the text takes with the format (DT_CALCRECT).
    cRect MeasureTextBlock(const cString& text, UINT format, const cRect& rect);
    LONG GetTextExtent(const cString& text);
    cPoint GetStringExtent(const cString& text);
    // The height of one line of the selected font (height plus leading).
    LONG GetLineHeight();
    void DrawBitmap(const cBitmap& bitmap, cPoint at, DWORD rop = 0x00CC0020);
    // Part `source` of the bitmap stretched into `dest`.
    void DrawBitmapIn(const cBitmap& bitmap, const cRect& source, const cRect& dest,
                      DWORD rop = 0x00CC0020);
    // The whole bitmap stretched into `dest`.
    void DrawPicture(const cBitmap& bitmap, const cRect& dest, DWORD rop = 0x00CC0020);

    // ---- the origin: content coordinates of the client area's top-left
    virtual cPoint GetScrollPos() const { return mOrigin; }
    // Moves the origin to the point (a plain pane does not limit it).
    virtual void ScrollTo(cPoint point);
    void ScrollBy(LONG dx, LONG dy);
    // Marks an area of content coordinates to be painted.
    void InvalidateContent(const cRect& area, bool erase = true);

    // The drawing context open now (null when none).
    HDC GetOpenDC() const { return mDC; }

    // The scale the pane draws at: a length of n drawing units is drawn as
    // n x numerator / denominator device units (on a printer, of the
    // printer's display-pixel units). 1 / 1 unless set; it takes effect in
    // the next drawing context opened. Both must be positive.
    void SetScale(LONG numerator, LONG denominator);
    LONG GetScaleNumerator() const { return mScaleNumerator; }
    LONG GetScaleDenominator() const { return mScaleDenominator; }
    // A point of drawing units in device units: the scale, and the printer's
    // resolution while the pane has a printer link.
    cPoint ToDeviceUnits(cPoint point) const override;

    // The printer link: while it is set, a drawing context opened on the
    // pane draws on the printer's page instead of the pane's window. The
    // printer is borrowed; null (the default) draws on the window.
    void SetPrinter(cPrinter* printer) { mPrinter = printer; }
    cPrinter* GetPrinter() const { return mPrinter; }
    // Draws `area` of the content (content coordinates) with its top-left
    // corner at `at` of `dc` (a printer's page, device units), nothing
    // outside `clip` (content coordinates) reaching the page. The origin is
    // put back afterwards.
    void DrawOnPage(HDC dc, cPoint at, const cRect& area, const cRect& clip);

    // The cursor shown while the mouse is over the pane (borrowed; null: the
    // standard pointer).
    void SetHelper(const cCursor* cursor) { mHelper = cursor; }
    const cCursor* GetHelper() const { return mHelper; }

    // Plays the metafile picture stretched into `dest` (content
    // coordinates): the picture's frame is mapped onto it. A picture
    // without a metafile, or with an empty frame, draws nothing; a metafile
    // the bounded reader refuses draws nothing either (answers false).
    bool DrawPicture(const cPicture& picture, const cRect& dest);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // A pane whose window the derived class makes itself (a control over a
    // standard control window, a pop-up).
    struct NoWindow {};
    cPane(cVisual* parent, NoWindow, WORD options = 0);

    LRESULT OnPaint() override;
    LRESULT OnEraseBackground(HDC dc) override;
    // Moves the origin without checks and scrolls the pixels along.
    void MoveOrigin(cPoint origin);
    // Moves the origin of the drawing open now, leaving the window's pixels
    // where they are.
    void SetDrawingOrigin(cPoint origin);
    // The device context a drawing context opens on the pane (the
    // printer's while the pane has a printer link, else the window's; null
    // when there is none), and its giving back.
    virtual HDC AcquireDC();
    virtual void ReleaseAcquiredDC(HDC dc);

private:
    friend class cDrawContext;
    friend class cToolSelection;
    friend class cPenModeSelection;
    void ApplyTools(HDC dc);

    WORD mOptions;
    cPen* mPen = nullptr;
    cBrush* mBrush = nullptr;
    cFont* mFont = nullptr;
    int mPenMode = 13;
    cPoint mOrigin;
    cPrinter* mPrinter = nullptr;
    HDC mDC = nullptr;
    // The device context's window origin before the pane's origin was added.
    POINT mBaseOrigin{};
    const cCursor* mHelper = nullptr;
    LONG mScaleNumerator = 1;
    LONG mScaleDenominator = 1;
    int mDepth = 0;
};
