#pragma once
// cPictureFormatPane: the preview of the picture placement dialog: a sample
// picture (bitmap 735 of the resource library) drawn in the pane as the
// settings it is shown place it: stretched to the pane, as large as fits
// keeping its ratio, or at its own size, aligned left, centre or right and
// top, centre or bottom.

#include "platform/ostrel/visual/pane.h"

#include <memory>

class cBitmap;
class cPictureFit;

class cPictureFormatPane : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    static constexpr UINT kSampleBitmap = 735;

    // The sample comes from the module of the template (none when it is not
    // there: the pane then shows only its background).
    cPictureFormatPane(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                       cDialogItemBlock* block);
    ~cPictureFormatPane() override;

    // The settings to show (borrowed; they must outlive the pane, or be
    // set again); without any, the sample is not drawn.
    void ShowSettings(const cPictureFit* settings) { mSettings = settings; }
    const cBitmap* GetSample() const { return mSample.get(); }
    // Where the sample goes in a pane of `pane` size under the settings.
    static cRect PlaceSample(const cPictureFit& settings, cPoint pane, cPoint sample);

    WORD Draw(const cRect& area) override;

private:
    std::unique_ptr<cBitmap> mSample;
    const cPictureFit* mSettings = nullptr;
};
