#pragma once
// GDI on this platform: device contexts, pens, brushes, fonts, bitmaps and
// regions over QPainter, with the old pixel rules kept exactly:
// - a line leaves out its end point; rectangles, ellipses and fills leave out
//   their right and bottom edges;
// - pens are cosmetic and never antialiased; styled pens (dash, dot, ...) use
//   the old pattern lengths (dash 18/6, dot 3/3, dash-dot 9/6/3/6,
//   dash-dot-dot 9/3/3/3/3/3) and draw solid when wider than one pixel;
// - hatch brushes repeat every 8 pixels from the brush origin;
// - the raster operations (SetROP2, the ternary codes of BitBlt/PatBlt) work
//   on the pixels themselves, so an XOR figure drawn twice restores the picture.
//
// Fonts: every face maps to the DejaVu family, the faces the platform ships:
// fixed pitch, FF_MODERN and the "Courier" faces to DejaVu Sans Mono, FF_ROMAN
// to DejaVu Serif, everything else ("MS Sans Serif", "Arial", "Helv", "System",
// empty) to DejaVu Sans. Texts are code page 1252.

#include "platform/win/wintypes.h"

// ---- colours ----------------------------------------------------------------
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
#define CLR_INVALID 0xFFFFFFFF

// ---- structures ---------------------------------------------------------------
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width; y unused
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    std::intptr_t lbHatch; // HS_ style, or the HBITMAP of a BS_PATTERN brush
};
#define LF_FACESIZE 32
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
struct TEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
};
struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes; // bytes of one row of GetBitmapBits' layout (even)
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // positive: bottom-up rows; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
// The colour table follows the header in memory (biClrUsed entries, or 2^bits).
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

using LPLOGPEN = LOGPEN*;
using LPLOGBRUSH = LOGBRUSH*;
using LPLOGFONT = LOGFONT*;
using LPTEXTMETRIC = TEXTMETRIC*;
using LPBITMAP = BITMAP*;
using LPBITMAPINFO = BITMAPINFO*;
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

// ---- stock objects ---------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// GetObjectType answers
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// ---- pens and brushes -----------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// ---- fonts ------------------------------------------------------------------
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// tmPitchAndFamily: this bit set means a VARIABLE pitch font (the old naming).
#define TMPF_FIXED_PITCH 0x01

// ---- device context attributes ------------------------------------------------
#define TRANSPARENT 1
#define OPAQUE 2

#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

// ---- raster operations -----------------------------------------------------------
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// ---- mapping modes --------------------------------------------------------------
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// ---- regions and clipping --------------------------------------------------------
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// ---- device capabilities -------------------------------------------------------
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define RASTERCAPS 38
// A printer's paper and where its printable area lies on it, in its device
// units (HORZRES and VERTRES are the printable area).
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// ---- device contexts -------------------------------------------------------------
// Memory DCs start with a 1x1 monochrome bitmap selected, as the old ones did.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);
// A positive level restores that SaveDC; a negative one counts back from the
// newest (-1 the last). Answers FALSE for a level that is not saved.
BOOL RestoreDC(HDC dc, int savedDC);
int GetDeviceCaps(HDC dc, int index);
HWND WindowFromDC(HDC dc);

// ---- printing a document on a printer DC ------------------------------------------
#define SP_ERROR (-1)
struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
};
// Each answers a positive number, or SP_ERROR out of order: StartDoc outside
// a document (it forgets the last document's pages), StartPage and EndDoc
// inside one, EndPage inside a page. EndDoc ends an open page first;
// AbortDoc ends the document dropping its pages. A printer's DC (CreateDC,
// print.h) answers the other SP_ codes there too, and its failures (a file
// that cannot be written, a queue that went away) with SP_ERROR and the
// reason in win::LastErrorText; DOCINFO's lpszOutput, when given, names the
// file the document is written to.
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);

HGDIOBJ GetStockObject(int object);
// Selecting answers the previous object of that kind (for a region: the
// region type of the new clip). Selecting a bitmap that is selected into
// another DC fails (null).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Stock objects are never deleted. An object still selected into a DC is
// released when the last DC lets it go; its handle is invalid at once.
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* buffer);
DWORD GetObjectType(HGDIOBJ object);
BOOL UnrealizeObject(HGDIOBJ object);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT flags);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
// The brush origin in device pixels; old style answers x in the low word.
DWORD SetBrushOrg(HDC dc, int x, int y);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);
DWORD GetBrushOrg(HDC dc);
COLORREF GetNearestColor(HDC dc, COLORREF color);

// ---- mapping modes ------------------------------------------------------------
// The fixed modes (MM_LOMETRIC to MM_TWIPS) measure at the device's
// resolution: a printer's dots per inch, 96 pixels an inch elsewhere; so a
// drawing in them lands in the same place at every printer resolution.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
DWORD SetWindowOrg(HDC dc, int x, int y);
DWORD SetWindowExt(HDC dc, int x, int y);
DWORD SetViewportOrg(HDC dc, int x, int y);
DWORD SetViewportExt(HDC dc, int x, int y);
DWORD GetWindowOrg(HDC dc);
DWORD GetWindowExt(HDC dc);
DWORD GetViewportOrg(HDC dc);
DWORD GetViewportExt(HDC dc);
DWORD OffsetWindowOrg(HDC dc, int x, int y);
DWORD OffsetViewportOrg(HDC dc, int x, int y);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL GetWindowOrgEx(HDC dc, POINT* point);
BOOL GetWindowExtEx(HDC dc, SIZE* size);
BOOL GetViewportOrgEx(HDC dc, POINT* point);
BOOL GetViewportExtEx(HDC dc, SIZE* size);
BOOL OffsetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL OffsetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL DPtoLP(HDC dc, POINT* points, int count);
BOOL LPtoDP(HDC dc, POINT* points, int count);

// ---- pens, brushes, fonts -----------------------------------------------------
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int style, COLORREF color);
// The brush copies the top-left 8x8 pixels of the bitmap (a monochrome one
// draws in the DC's text and background colours).
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* font);

// ---- the installed fonts ------------------------------------------------------------
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
// Called once per face (or style): answers 0 to stop the enumeration.
using FONTENUMPROC = int (*)(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD fontType,
                             LPARAM data);
// With `family` null, calls `proc` once for each family of fonts the window
// system has installed, in the order it lists them, with lfFaceName the
// family's name; with a family's name, once for each of its styles (weight
// and italic in the LOGFONT). Families whose names code page 1252 cannot hold,
// or that do not fit lfFaceName, are left out. Answers the last value `proc`
// returned (0 when it was not called).
int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROC proc, LPARAM data);

// ---- lines and figures (logical coordinates) -------------------------------------
DWORD MoveTo(HDC dc, int x, int y);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
DWORD GetCurrentPosition(HDC dc);
BOOL GetCurrentPositionEx(HDC dc, POINT* point);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
           int yEnd);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
// FillRect, FrameRect, InvertRect and DrawFocusRect belong to the window
// half in Windows; they live here, as they only draw. FillRect and FrameRect
// copy the brush whatever the drawing mode; the brush must be a real brush
// (a system colour index + 1 is the window class's business, not these).
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC dc, const RECT* rect);
void DrawFocusRect(HDC dc, const RECT* rect);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// ---- text --------------------------------------------------------------------
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// `widths` (may be null) gives the advance of each character in logical units.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* widths);
// Draws `count` bytes (-1: up to the zero) in `rect` with the DT_ flags;
// DT_CALCRECT only measures and sets the rectangle's right and bottom.
// Answers the height of the text drawn, 0 on failure.
int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);
DWORD GetTextExtent(HDC dc, LPCSTR text, int count);
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
int GetTextFace(HDC dc, int count, LPSTR face);
BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths);

// ---- bitmaps ---------------------------------------------------------------------
// `bits` (may be null) holds rows of GetBitmapBits' layout: word-aligned, top down.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height);
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits);
// DIBs: BITMAPINFOHEADER (biSize at least 40), a colour table for 1, 4 and 8
// bits, BI_RGB rows padded to 4 bytes. Every size is checked against the header.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage);
// Reads rows into `bits` in the format `info` asks (1, 4, 8 or 24 bits; the
// colour table of 1/4/8 is filled). With null bits only fills in the header.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT usage);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage);
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop);
DWORD SetBitmapDimension(HBITMAP bitmap, int x, int y);
DWORD GetBitmapDimension(HBITMAP bitmap);

// ---- regions and clipping (region coordinates are device pixels) ---------------
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN region, int x, int y);
int GetRgnBox(HRGN region, RECT* rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN region);
BOOL PaintRgn(HDC dc, HRGN region);
// The DC keeps a copy of the region; null removes the clip.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int x, int y);
int GetClipBox(HDC dc, RECT* rect);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);

// ---- palettes (true colour here: a palette only keeps its entries) ---------------
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);

// ---- metafiles ---------------------------------------------------------------------
// A metafile handle owns one block of global memory holding standard metafile
// bytes (platform/win/metafile_reader.h), checked by the one bounded reader
// when the handle is made. Handles are never reused, so a stale one fails
// instead of reaching another metafile.
//
// CreateMetaFile(null) gives a metafile DC: its drawing calls (lines,
// figures, fills, pattern transfers, text, DrawText, bitmap transfers from a
// memory DC) and its attribute, mapping, saved-state and rectangle-clip
// calls are written as records, and the pens, brushes (solid, hatched,
// pattern) and fonts it selects into the metafile's object table; regions,
// palettes and bitmaps are not recorded, and a call whose coordinates do not
// fit 16 bits is refused (FALSE) without writing. It measures text in its
// font and lays out in MM_TEXT. Metafiles on disk are not made: a file name
// answers null. CloseMetaFile ends the DC and answers the metafile (null when
// no memory is left).
HDC CreateMetaFile(LPCSTR file);
HMETAFILE CloseMetaFile(HDC metafileDC);
// Plays the metafile's drawing records on the DC, and only those: the
// bounded reader (win::ReadMetafileDrawing) checks the whole metafile first,
// with its limits of size, records and objects, and leaves out escapes,
// printer and file records and every other record that does not draw. A
// metafile it refuses draws nothing and answers FALSE (win::LastErrorText
// says why). The DC's attributes and selected objects are as they were
// afterwards, and the objects the records made are deleted.
BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);
//
// SetMetaFileBits: a metafile over the block when its bytes are a whole
// standard metafile; the block then belongs to the metafile. Bytes that are
// not (or a block that cannot be locked) answer null, and the block stays the
// caller's.
HMETAFILE SetMetaFileBits(HGLOBAL bits);
// Ends the handle and answers its block, which now belongs to the caller;
// null for a handle that is not a live metafile.
HGLOBAL GetMetaFileBits(HMETAFILE metafile);
// A copy in memory of the metafile (`file` null). Copies to a disk file are
// not made here: a file name answers null. Null too when the handle is not a
// live metafile or no memory is left.
HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file);
// Ends the handle and frees its block; FALSE for a handle that is not a live
// metafile.
BOOL DeleteMetaFile(HMETAFILE metafile);

namespace win {

// ---- device-independent bits without row padding -------------------------------
// The stored form of pictures: a 24-bit DIB described by `header` (size at
// least 40, 1 plane, 24 bits, BI_RGB; a positive height puts the bottom row
// first), whose rows are not padded to four bytes, so the bits are exactly
// width x |height| x 3 bytes, blue, green, red. `size` must be that number.
// The DIB covers the bitmap from its top-left pixel: getting fills what lies
// outside the bitmap with zeros, setting leaves out what lies outside it.
// Answer false, touching nothing, for a header of another form, a size that
// does not match, or a handle that is not a live bitmap.
bool GetUnpaddedDIBits(HBITMAP bitmap, const BITMAPINFOHEADER& header, void* bits, DWORD size);
// The header of that form for `width` by `height` pixels: size 40, 1 plane,
// 24 bits, BI_RGB, every other field 0.
BITMAPINFOHEADER UnpaddedDIBHeader(LONG width, LONG height);
bool SetUnpaddedDIBits(HBITMAP bitmap, const BITMAPINFOHEADER& header, const void* bits,
                       DWORD size);

// ---- the screen's logical resolution ------------------------------------------------
// GetDeviceCaps answers LOGPIXELSX and LOGPIXELSY from this setting: 96 by
// 96 unless a test sets another (the test kit's ScopedLogicalResolution);
// values below 1 mean 96.
void SetLogicalPixelsPerInchForTesting(int x, int y);

// ---- the screen's size --------------------------------------------------------------
// GetDeviceCaps answers HORZRES and VERTRES (pixels) and HORZSIZE and VERTSIZE
// (millimetres) from the screen, unless a test gives them (the test kit's
// ScopedScreenMeasures): then exactly the values given, 0 included. Null
// gives the screen's own again. GetSystemMetrics is not changed.
struct ScreenMeasures {
    int horzRes = 0;
    int vertRes = 0;
    int horzSize = 0;
    int vertSize = 0;
};
void SetScreenMeasuresForTesting(const ScreenMeasures* measures);

// ---- the printer's stand-in ----------------------------------------------------------
// A printer DC whose pages are images of `width` by `height` pixels at
// `pixelsPerInch` (1 to 2400): GetDeviceCaps answers them (HORZRES, VERTRES,
// PHYSICALWIDTH, PHYSICALHEIGHT, LOGPIXELSX, LOGPIXELSY; HORZSIZE and
// VERTSIZE in millimetres; TECHNOLOGY DT_RASPRINTER; no unprintable
// border). Each StartPage begins a white page; drawing between pages draws
// nothing; EndPage keeps the page. DeleteDC ends the DC and its pages. Null
// for a size outside 1 to 16,384 pixels.
HDC CreatePageImageDC(int width, int height, int pixelsPerInch);
// The pages kept since the document started (after EndDoc, the document's);
// 0 for a handle that is not a printer DC.
int GetPrintedPageCount(HDC dc);
// A copy of printed page `index` (from 0) as a colour bitmap the caller
// deletes; null past the last page or for another kind of handle.
HBITMAP CopyPrintedPage(HDC dc, int index);

} // namespace win
