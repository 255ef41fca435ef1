#pragma once
// The window half's entry to GDI: device contexts over a window's backing
// image, and conversions between GDI objects and Qt values. Used only inside
// platform/win (user half, clipboard, printing); the system's code never sees it.

// Qt first: the Windows macros must not reach Qt's own headers.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>

#include "platform/win/gdi.h"

#include <cstddef>

namespace win {

// A device context drawing on `image` for `window` (may be null). The image is
// not owned and must outlive the DC; a format other than RGB32/ARGB32 is
// converted in place to RGB32 on the first drawing. The DC starts as a fresh
// Windows DC: MM_TEXT, stock black pen, white brush, system font, no clip.
// Answers null on failure (null image).
HDC CreateDeviceContextForImage(QImage* image, HWND window);
// Printer DCs are a third kind, over page images (CreatePageImageDC, gdi.h).

// Ends a DC made by CreateDeviceContextForImage; the objects selected into it
// are deselected (not deleted). Answers false for a handle that is not one.
bool ReleaseDeviceContext(HDC dc);

// Paint DCs: every drawing is limited to `region` (pixels of the image), and
// SelectClipRgn/IntersectClipRect can only narrow it further; SelectClipRgn(dc,
// NULL) leaves it in place. It lasts as long as the DC. An empty region means
// no limit (the whole image): to draw nothing, give a region outside the image.
void SetDeviceContextBaseClip(HDC dc, const QRegion& region);
// Moves device pixel (0,0) of the DC to (x, y) of the image (a window drawing
// into part of a shared image). The base clip is in image pixels.
void SetDeviceContextBaseOrigin(HDC dc, int x, int y);

// The window a DC was made for (null for memory DCs or unknown handles).
HWND WindowOfDeviceContext(HDC dc);
// The image a DC draws on (the selected bitmap's image for a memory DC), or null.
QImage* ImageOfDeviceContext(HDC dc);
// Points every DC drawing on `oldImage` at `newImage` (a window's image was
// reallocated on resize while a DC from GetDC was still out).
void RetargetDeviceContexts(const QImage* oldImage, QImage* newImage);

// Object conversions. Unknown or deleted handles answer the stock defaults
// (system font, black, empty region) and false where a bool is answered.
QColor ColorFromCOLORREF(COLORREF color);
COLORREF COLORREFFromColor(const QColor& color);
// The Qt font that draws text selected with `font` (null: SYSTEM_FONT), with
// the face mapping applied (see gdi.h).
QFont FontFromHandle(HFONT font);
bool RegionFromHandle(HRGN region, QRegion* out);
HRGN CreateRegionFromQRegion(const QRegion& region);
// Replaces a region object's area (GetUpdateRgn and friends).
bool SetRegionFromQRegion(HRGN region, const QRegion& area);
// Bitmaps <-> images (clipboard bitmaps, icons, cursors). The image answered
// is a copy in RGB32; a monochrome bitmap answers black and white pixels.
bool ImageFromBitmap(HBITMAP bitmap, QImage* out);
HBITMAP CreateBitmapFromImage(const QImage& image);
// A bitmap from the bytes of a BITMAP resource (BITMAPINFOHEADER, colour
// table, bits: 1, 4, 8, 24 bits, bottom-up or top-down), every length checked.
// Answers null for malformed bytes. For LoadBitmap.
HBITMAP CreateBitmapFromDibBytes(const BYTE* bytes, std::size_t size);
// Fills `rect` of `image` (image pixels) with a brush as FillRect does, the
// brush origin at the image's (0,0). For class backgrounds drawn outside a DC.
void FillImageWithBrush(QImage* image, const RECT& rect, HBRUSH brush);

} // namespace win
