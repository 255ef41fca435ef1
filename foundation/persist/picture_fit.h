#pragma once
// cPictureFit: how a picture is fitted into its frame and where it sits in
// it. Stored form, 9 bytes: version 1, then the four settings in field
// order, 16-bit each. Stored values are kept as they are, even ones no
// setting names.

#include "foundation/persist/persistent.h"

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

inline constexpr WORD kFitKeepSize = 0;
inline constexpr WORD kFitKeepRatio = 1;
inline constexpr WORD kFitToFrame = 2;
inline constexpr WORD kAlignStart = 0; // left or top
inline constexpr WORD kAlignCentre = 1;
inline constexpr WORD kAlignEnd = 2; // right or bottom

class cPictureFit : public cObject, public cPersistent {
    OSTREL_DECLARE_CLASS()
public:
    // Fit to frame, aligned left and top, the fourth setting clear.
    cPictureFit() = default;
    // For the factory: the settings are filled by ReadFrom.
    explicit cPictureFit(cStreamInit) {}
    cPictureFit(const cPictureFit& other) = default;
    cPictureFit& operator=(const cPictureFit& other) = default;
    ~cPictureFit() override;

    void ReadFrom(cObjectStream& stream);
    void WriteTo(cObjectStream& stream) const;
    WORD GetClassID() const override { return kClassIdPictureFit; }
    void Read(cObjectStream& stream) override { ReadFrom(stream); }
    void Write(cObjectStream& stream) const override { WriteTo(stream); }

    WORD mFitMode = kFitToFrame;
    WORD mHorizontalAlign = kAlignStart;
    WORD mVerticalAlign = kAlignStart;
    // The flag that check box 207 of the picture options shows; stored and
    // copied like the others.
    WORD mFourthSetting = 0;
};

// Registers the class; a second call registers nothing again.
void PictureFitStartup();
