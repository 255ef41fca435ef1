#pragma once
// What a printed PDF file holds, read the way a user checks it, with the
// open PDF tools (poppler-utils): its pages' sizes (pdfinfo), its words and
// where each lies (pdftotext -bbox), and a page's pixels (pdftoppm). Places
// are in points from the page's top-left corner.

#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

struct PdfWord {
    int page = 0; // from 1
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0; // of the first page, points
    std::string title;
};

// pdfinfo's answers; pages 0 when the file is no PDF it can read.
PdfInfo ReadPdfInfo(const std::filesystem::path& pdf);
// Every word of every page, in reading order.
std::vector<PdfWord> ReadPdfWords(const std::filesystem::path& pdf);
// The text of every page (pdftotext), pages separated by form feeds.
std::string ReadPdfText(const std::filesystem::path& pdf);

// One page drawn at a resolution, in grey levels (0 black, 255 white).
class PdfPageImage {
public:
    // Page `page` (from 1) at `dotsPerInch`; Width() 0 when it cannot be drawn.
    PdfPageImage(const std::filesystem::path& pdf, int page, int dotsPerInch);
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int DotsPerInch() const { return mDotsPerInch; }
    // The grey at a pixel; 255 outside the page.
    int Grey(int x, int y) const;
    // The grey at a place in points from the page's corner.
    int GreyAt(double xPoints, double yPoints) const;

private:
    int mWidth = 0;
    int mHeight = 0;
    int mDotsPerInch = 0;
    std::vector<unsigned char> mGreys;
};

} // namespace testkit
