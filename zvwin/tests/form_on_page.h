#pragma once
// A form printed on a PDF page held against the form on the screen: the
// form's corner is the page's at the margins.

#include "entry/access/edit_access_panorama.h"

#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/graphic_list.h"

#include "platform/ostrel/visual/rect.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/png.h"
#include "platform/testkit/printed_over_screen.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace programtest {

// Expects page `page` of the words to show every label of the form the
// panorama shows (its first word) and each of `values` (a field and the
// word it shows) within 1/50 inch of where the screen draws it.
inline void
ExpectFormWordsWhereShown(cEditAccessPanorama& panorama, const std::vector<testkit::PdfWord>& words,
                          int page, const cRect& margins,
                          const std::vector<std::pair<cDisplayField*, std::string>>& values) {
    const POINT origin{margins.left, margins.top};
    cGraphicList* layout = panorama.GetLayoutShown();
    ASSERT_NE(layout, nullptr);
    int labels = 0;
    for (cLinkNode* node = layout->First(); node && node != layout->GetTail();
         node = dynamic_cast<cLinkNode*>(node->GetNext())) {
        auto* text = dynamic_cast<cDisplayText*>(node);
        if (!text || dynamic_cast<cDisplayField*>(node) || !text->GetText())
            continue;
        ++labels;
        const std::string label = text->GetText()->Buffer();
        const std::string first = label.substr(0, label.find(' '));
        EXPECT_TRUE(
            testkit::PrintedWhereShown(words, page, first, text->GetFrameRect().ToRECT(), origin))
            << "label " << label << " on page " << page;
    }
    EXPECT_GT(labels, 0) << "the form has labels";
    for (const auto& [field, word] : values)
        EXPECT_TRUE(
            testkit::PrintedWhereShown(words, page, word, field->GetFrameRect().ToRECT(), origin))
            << word << " on page " << page;
}

// Expects page `page` of `pdf` from pdftoppm at 96 dots an inch, over the
// form's bounds moved by the margins, to be the panorama's picture as the
// screen shows it now (its editor closed), within a stated tolerance. The
// screen's picture is kept as `pngName`.
inline void ExpectFormPictureShown(cEditAccessPanorama& panorama, const std::string& pdf, int page,
                                   const cRect& margins, const char* pngName) {
    panorama.CloseEditField();
    InvalidateRect(panorama.GetHandle(), nullptr, TRUE);
    UpdateWindow(panorama.GetHandle());
    testkit::Pump();
    ASSERT_NE(panorama.GetLayoutShown(), nullptr);
    const cRect bounds = panorama.GetLayoutShown()->GetBounds();
    const testkit::WindowGreys screen(panorama.GetHandle());
    const testkit::PdfPageImage printed(pdf, page, 96);
    ASSERT_GT(screen.Width(), 0);
    ASSERT_GT(printed.Width(), 0);
    const cPoint scroll = panorama.GetScrollPos();
    const testkit::PictureDifference picture = testkit::ComparePrintedWithScreen(
        screen, POINT{-scroll.x, -scroll.y}, printed, POINT{margins.left, margins.top},
        SIZE{bounds.right, bounds.bottom});
    // The form holds only text, drawn by two renderers (the screen's
    // smoothed, the PDF's not) and within 1/50 inch of each other: under
    // 1.5 % of the form's pixels may differ by more than a quarter of the
    // grey scale; a word missing or out of place is more.
    EXPECT_GT(picture.ink, 200) << "the page shows the form's words";
    EXPECT_LT(picture.off, picture.area * 15 / 1000)
        << picture.off << " of " << picture.area << " pixels off";
    testkit::SaveWindowPng(panorama.GetHandle(), pngName);
}

} // namespace programtest
