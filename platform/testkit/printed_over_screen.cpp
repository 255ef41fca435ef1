/*
 * Checks a printed page against the window's drawing in two ways: by where a word lies, and pixel
 * by pixel. Both shift the screen's place by the page's margins; the word check then turns pixels
 * into points, while the picture check expects a page image drawn at 96 dots an inch and does not
 * test for it.
 */
#include "platform/testkit/printed_over_screen.h"

#include <algorithm>
#include <cstdlib>

namespace testkit {

namespace {

// 0.75 points to a pixel, so a place 196 pixels across the page is at 147 points.
constexpr double kPointsPerPixel = 72.0 / 96.0;

} // namespace

bool PrintedWhereShown(const std::vector<PdfWord>& words, int page, const std::string& text,
                       const RECT& shown, const POINT& margins) {
    // The tolerance widens the box on each side: 147 points becomes 145.56 here, and would become
    // 148.44 as a right edge.
    const double left = (shown.left + margins.x) * kPointsPerPixel - kPrintedPlaceTolerance;
    const double top = (shown.top + margins.y) * kPointsPerPixel - kPrintedPlaceTolerance;
    const double right = (shown.right + margins.x) * kPointsPerPixel + kPrintedPlaceTolerance;
    const double bottom = (shown.bottom + margins.y) * kPointsPerPixel + kPrintedPlaceTolerance;
    for (const PdfWord& word : words)
        if (word.page == page && word.text == text && word.xMin >= left && word.xMax <= right &&
            word.yMin >= top && word.yMax <= bottom)
            return true;
    return false;
}

PictureDifference ComparePrintedWithScreen(const WindowGreys& screen, const POINT& screenOrigin,
                                           const PdfPageImage& printed, const POINT& margins,
                                           const SIZE& size, const std::vector<RECT>& leftOut) {
    PictureDifference difference;
    for (LONG y = 0; y < size.cy; ++y)
        for (LONG x = 0; x < size.cx; ++x) {
            // `leftOut` is tested before either origin is added, as its rectangles are in the
            // area's own coordinates; right and bottom are exclusive.
            if (std::any_of(leftOut.begin(), leftOut.end(), [&](const RECT& r) {
                    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                }))
                continue;
            ++difference.area;
            // Both Grey() calls answer 255 outside their picture, so a place beyond the page
            // compares as white paper.
            const int shown = screen.Grey(x + screenOrigin.x, y + screenOrigin.y);
            const int paper = printed.Grey(x + margins.x, y + margins.y);
            difference.ink += paper < 128;
            // A difference of exactly 64 still passes; 65 counts as off.
            difference.off += std::abs(shown - paper) > kPrintedGreyStep;
        }
    return difference;
}

} // namespace testkit
