#pragma once
// A printed PDF page held against the screen's drawing of the same thing:
// a screen pixel (96 an inch) is a printer pixel of the same size, moved by
// the page's margins. Where each word lies (pdftotext -bbox) and how the
// page's picture (pdftoppm at 96 dots an inch) differs from the window's.

#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/png.h"
#include "platform/win/windows.h"

#include <string>
#include <vector>

namespace testkit {

// How far a printed word may lie from its place on the screen: 1/50 inch.
constexpr double kPrintedPlaceTolerance = 72.0 / 50.0;
// A pixel is off when its grey differs from the screen's by more than this
// (a quarter of the grey scale).
constexpr int kPrintedGreyStep = 64;

// Whether `page` (from 1) holds the word `text` inside `shown` (screen
// pixels of the drawing) moved by `margins` (the page's left and top
// margins, pixels), each side within kPrintedPlaceTolerance.
bool PrintedWhereShown(const std::vector<PdfWord>& words, int page, const std::string& text,
                       const RECT& shown, const POINT& margins);

// The pixels of an area of the drawing: on the screen from `screenOrigin`
// of the window's picture, on the page from `margins`; those inside a
// rectangle of `leftOut` (area coordinates: what the screen alone shows, a
// selection) not counted.
struct PictureDifference {
    long area = 0;
    long ink = 0; // page pixels darker than mid-grey
    long off = 0; // pixels more than kPrintedGreyStep apart
};
PictureDifference ComparePrintedWithScreen(const WindowGreys& screen, const POINT& screenOrigin,
                                           const PdfPageImage& printed, const POINT& margins,
                                           const SIZE& size, const std::vector<RECT>& leftOut = {});

} // namespace testkit
