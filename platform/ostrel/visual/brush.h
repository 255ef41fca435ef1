#pragma once
// cBrush: a brush of a solid colour, or of a pattern drawn in a foreground
// and a background colour. Pattern numbers: 0 none (hollow), 1 the
// background colour alone, 2 the foreground colour alone (solid), 3 to 31
// patterns of 8 by 8 pixels in the two colours: greys from dark to light,
// lines, hatches, bricks, weaves and shapes (the table in brush.cpp). A
// brush whose foreground is "no colour", or of a number past the table,
// paints nothing; a background of "no colour" is painted white.

#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/draw_tool.h"

#include <memory>

class cBrush : public cDrawTool {
    OSTREL_DECLARE_CLASS()
public:
    explicit cBrush(DWORD color = StandardColor(COLOR_WINDOW_INDEX));
    cBrush(WORD pattern, DWORD foreground, DWORD background);
    ~cBrush() override;

    // A new brush of pattern `pattern` in the two colours (the caller owns it).
    static std::unique_ptr<cBrush> cBrushForCell(WORD pattern, DWORD foreground, DWORD background);

    Kind GetKind() const override { return Kind::Brush; }
    DWORD GetColor() const { return mForeground; }
    DWORD GetBackground() const { return mBackground; }
    WORD GetPattern() const { return mPattern; }

    static constexpr WORD kPatternNone = 0;
    static constexpr WORD kPatternBackground = 1;
    static constexpr WORD kPatternSolid = 2;
    static constexpr WORD kPatternCount = 32;

protected:
    void* MakeObject() const override;

private:
    static constexpr WORD COLOR_WINDOW_INDEX = 5;
    WORD mPattern;
    DWORD mForeground;
    DWORD mBackground;
};
