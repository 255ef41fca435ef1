#pragma once
// cBrush: a brush of a solid colour, or of a pattern drawn in a foreground
// and a background colour. Pattern numbers: 0 none (hollow), 1 solid
// foreground, 2 to 7 the Windows hatches (horizontal, vertical, forward and
// backward diagonal, cross, diagonal cross), 8 a 50% grey dither, 9 a 25%
// dither. A brush of "no colour" paints nothing.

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
    static constexpr WORD kPatternSolid = 1;
    static constexpr WORD kPatternCount = 10;

protected:
    void* MakeObject() const override;

private:
    static constexpr WORD COLOR_WINDOW_INDEX = 5;
    WORD mPattern;
    DWORD mForeground;
    DWORD mBackground;
};
