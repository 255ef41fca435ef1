// Printer DCs over page images: the document and page calls, and the pages
// they keep.

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/gdi/gdi_state.h"

namespace win::gdi {

namespace {

constexpr int kLargestPage = 16384;
constexpr int kHighestResolution = 2400;

PageDevice* PagesOf(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    return dc && dc->kind == DcKind::Printer ? dc->pages.get() : nullptr;
}

void KeepPage(DeviceContext& dc) {
    PageDevice& pages = *dc.pages;
    pages.printed.push_back(std::move(pages.page));
    pages.page = QImage();
    pages.inPage = false;
    dc.external = nullptr;
}

} // namespace

} // namespace win::gdi

using namespace win::gdi;

HDC win::CreatePageImageDC(int width, int height, int pixelsPerInch) {
    if (width < 1 || height < 1 || width > kLargestPage || height > kLargestPage ||
        pixelsPerInch < 1 || pixelsPerInch > kHighestResolution)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Printer;
    dc->pages = std::make_unique<PageDevice>();
    dc->pages->size = QSize(width, height);
    dc->pages->pixelsPerInch = pixelsPerInch;
    return AddDc(std::move(dc));
}

int win::GetPrintedPageCount(HDC handle) {
    const PageDevice* pages = PagesOf(handle);
    return pages ? static_cast<int>(pages->printed.size()) : 0;
}

HBITMAP win::CopyPrintedPage(HDC handle, int index) {
    const PageDevice* pages = PagesOf(handle);
    if (!pages || index < 0 || index >= static_cast<int>(pages->printed.size()))
        return nullptr;
    return CreateBitmapFromImage(pages->printed[static_cast<std::size_t>(index)]);
}

int StartDoc(HDC handle, const DOCINFO* info) {
    PageDevice* pages = PagesOf(handle);
    if (!pages || !info || pages->inDocument)
        return SP_ERROR;
    pages->printed.clear();
    pages->inDocument = true;
    return 1;
}

int StartPage(HDC handle) {
    PageDevice* pages = PagesOf(handle);
    if (!pages || !pages->inDocument || pages->inPage)
        return SP_ERROR;
    pages->page = QImage(pages->size, QImage::Format_RGB32);
    if (pages->page.isNull())
        return SP_ERROR; // no memory for the page
    pages->page.fill(Qt::white);
    pages->inPage = true;
    FindDc(handle)->external = &pages->page;
    return 1;
}

int EndPage(HDC handle) {
    PageDevice* pages = PagesOf(handle);
    if (!pages || !pages->inPage)
        return SP_ERROR;
    KeepPage(*FindDc(handle));
    return 1;
}

int EndDoc(HDC handle) {
    PageDevice* pages = PagesOf(handle);
    if (!pages || !pages->inDocument)
        return SP_ERROR;
    if (pages->inPage)
        KeepPage(*FindDc(handle));
    pages->inDocument = false;
    return 1;
}

int AbortDoc(HDC handle) {
    PageDevice* pages = PagesOf(handle);
    if (!pages || !pages->inDocument)
        return SP_ERROR;
    FindDc(handle)->external = nullptr;
    pages->page = QImage();
    pages->inPage = false;
    pages->printed.clear();
    pages->inDocument = false;
    return 1;
}
