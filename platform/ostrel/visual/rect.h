#pragma once
// cRect and cPoint: the class library's plain records of 32-bit coordinates,
// read directly by the system's code.

#include "platform/win/wintypes.h"

// The two axes of a point, a pane's scrolling and a length: x runs
// horizontally, y vertically.
inline constexpr WORD kAxisHorizontal = 0;
inline constexpr WORD kAxisVertical = 1;

struct cPoint {
    LONG x = 0;
    LONG y = 0;

    friend bool operator==(const cPoint& a, const cPoint& b) = default;
};

struct cRect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(cPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void Offset(LONG dx, LONG dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Grows the rectangle by dx on the left and right, dy at the top and
    // bottom (negative values shrink it).
    void Grow(LONG dx, LONG dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    // The smallest rectangle holding both; an empty one does not count.
    cRect Union(const cRect& other) const {
        if (IsEmpty())
            return other;
        if (other.IsEmpty())
            return *this;
        return cRect{left < other.left ? left : other.left, top < other.top ? top : other.top,
                     right > other.right ? right : other.right,
                     bottom > other.bottom ? bottom : other.bottom};
    }
    // Whether the two share a pixel.
    bool Intersects(const cRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    RECT ToRECT() const { return RECT{left, top, right, bottom}; }
    static cRect FromRECT(const RECT& r) { return cRect{r.left, r.top, r.right, r.bottom}; }

    friend bool operator==(const cRect& a, const cRect& b) = default;
};
