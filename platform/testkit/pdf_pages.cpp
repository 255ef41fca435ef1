/*
 * Reads PDF files by running the command line tools pdfinfo, pdftotext and pdftoppm and parsing
 * what they produce. Document facts and words come from the tools' standard output, while a page
 * picture goes through a file in a temporary directory. When a tool reports failure, the info,
 * word and picture readers stop early and leave their result as it was initialised, so callers see
 * missing data and not an error code.
 */
#include "platform/testkit/pdf_pages.h"

#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testkit {

namespace {

// Makes one shell word. Inside single quotes only the quote itself is special, so each one closes
// the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The text between the quotes after `name="` in an element.
std::string Attribute(const std::string& element, const std::string& name) {
    const std::string key = name + "=\"";
    const std::size_t at = element.find(key);
    if (at == std::string::npos)
        return {};
    // For xMin="72.5" the value starts after the opening quote and yields 72.5. A missing
    // attribute gives an empty string, which atof in ReadPdfWords reads as 0.
    const std::size_t start = at + key.size();
    const std::size_t end = element.find('"', start);
    return element.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Unescaped(std::string text) {
    // "&amp;" has to be last: "&amp;lt;" then becomes the literal "&lt;", whereas replacing it
    // first would turn that into "<".
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, std::string(from).size(), to), at += std::string(to).size();
    return text;
}

} // namespace

PdfInfo ReadPdfInfo(const std::filesystem::path& pdf) {
    PdfInfo info;
    const CommandResult run = RunCommand("pdfinfo " + Quoted(pdf.string()) + " 2>/dev/null");
    if (run.exitCode != 0)
        return info;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 tests for a prefix only. The offsets 6 and 10 are the label
        // lengths, so "Page size: 595 x 842 pts" gives width 595 and height 842, in points.
        if (line.rfind("Pages:", 0) == 0)
            info.pages = std::atoi(line.c_str() + 6);
        else if (line.rfind("Title:", 0) == 0)
            info.title = line.substr(line.find_first_not_of(' ', 6));
        else if (line.rfind("Page size:", 0) == 0)
            std::sscanf(line.c_str() + 10, " %lf x %lf", &info.width, &info.height);
    }
    return info;
}

std::vector<PdfWord> ReadPdfWords(const std::filesystem::path& pdf) {
    std::vector<PdfWord> words;
    const CommandResult run =
        RunCommand("pdftotext -bbox " + Quoted(pdf.string()) + " - 2>/dev/null");
    if (run.exitCode != 0)
        return words;
    const std::string& html = run.output;
    int page = 0;
    // Visits every "<" in document order, so a word belongs to the last page opened before it,
    // counting from 1. Closing tags do not match, as a slash follows their "<".
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 5, "<page") == 0) {
            ++page;
        } else if (html.compare(at, 5, "<word") == 0) {
            const std::size_t close = html.find('>', at);
            // If no ">" was found, this search starts at npos and fails too. An element that is
            // cut off ends the scan, keeping the words read so far.
            const std::size_t end = html.find("</word>", close);
            if (close == std::string::npos || end == std::string::npos)
                break;
            const std::string element = html.substr(at, close - at);
            PdfWord word;
            word.page = page;
            word.text = Unescaped(html.substr(close + 1, end - close - 1));
            word.xMin = std::atof(Attribute(element, "xMin").c_str());
            word.yMin = std::atof(Attribute(element, "yMin").c_str());
            word.xMax = std::atof(Attribute(element, "xMax").c_str());
            word.yMax = std::atof(Attribute(element, "yMax").c_str());
            words.push_back(word);
        }
    }
    return words;
}

std::string ReadPdfText(const std::filesystem::path& pdf) {
    return RunCommand("pdftotext -layout " + Quoted(pdf.string()) + " - 2>/dev/null").output;
}

PdfPageImage::PdfPageImage(const std::filesystem::path& pdf, int page, int dotsPerInch)
    : mDotsPerInch(dotsPerInch) {
    TempDir dir;
    const std::string prefix = dir.file("page");
    const std::string number = std::to_string(page);
    // A grey picture without smoothing, so that a rule's pixels are the rule's.
    const CommandResult run =
        RunCommand("pdftoppm -gray -aa no -aaVector no -singlefile -r " +
                   std::to_string(dotsPerInch) + " -f " + number + " -l " + number + " " +
                   Quoted(pdf.string()) + " " + Quoted(prefix) + " 2>&1");
    if (run.exitCode != 0)
        return;
    std::string bytes;
    try {
        // With -singlefile the tool adds only the extension to the prefix, without a page number.
        bytes = ReadFileBytes(prefix + ".pgm");
    } catch (const std::exception&) {
        return;
    }
    // P5, width, height, the largest value, one blank, then the greys.
    std::istringstream header(bytes);
    std::string magic;
    int width = 0, height = 0, largest = 0;
    header >> magic >> width >> height >> largest;
    // A largest value of 255 means one byte per pixel, which the size check and the indexing in
    // Grey rely on.
    if (magic != "P5" || width <= 0 || height <= 0 || largest != 255)
        return;
    // tellg stands just after the largest value, and one blank follows. For the header "P5\n4
    // 2\n255\n" it is 10, so the greys start at byte 11, and 8 of them need a file of at least 19
    // bytes.
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bytes.size() < start + count)
        return;
    mGreys.assign(bytes.begin() + static_cast<long>(start),
                  bytes.begin() + static_cast<long>(start + count));
    mWidth = width;
    mHeight = height;
}

// Points outside the picture read as white. Pixels are stored row by row from the top: with a
// width of 10, x 3 and y 2 is index 23.
int PdfPageImage::Grey(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return 255;
    return mGreys[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) +
                  static_cast<std::size_t>(x)];
}

// There are 72 points to the inch, so at 144 dots 36.4 points is 72.8, pixel 72. floor matters
// below zero: -0.2 points gives -1, outside the page, where a plain cast would give pixel 0.
int PdfPageImage::GreyAt(double xPoints, double yPoints) const {
    return Grey(static_cast<int>(std::floor(xPoints * mDotsPerInch / 72.0)),
                static_cast<int>(std::floor(yPoints * mDotsPerInch / 72.0)));
}

} // namespace testkit
