#pragma once
// cRegion: an area of content coordinates made of rectangles, rounded
// rectangles, ellipses and polygons, owning its GDI region. Regions combine
// (union, intersection, difference) and answer whether they meet a
// rectangle; cClipSelection limits a pane's drawing to one for a scope.

#include "platform/ostrel/object.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

#include <cstddef>
#include <memory>

class cDrawContext;
class cPane;

// Combination modes of cRegion::Combine (the RGN_ codes).
inline constexpr int kRegionAnd = 1;
inline constexpr int kRegionUnion = 2;
inline constexpr int kRegionXor = 3;
inline constexpr int kRegionDiff = 4;
inline constexpr int kRegionCopy = 5;

class cRegion : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    cRegion(const cRegion&) = delete;
    cRegion& operator=(const cRegion&) = delete;
    ~cRegion() override;

    HRGN GetHandle() const { return mRegion; }
    // This region becomes this one combined with `other` by `mode`
    // (kRegionUnion...; kRegionCopy makes it a copy of `other`). Answers the kind of the result (1
    // empty, 2 one rectangle, 3 more); a mode GDI refuses answers 0 and changes nothing.
    int Combine(const cRegion& other, int mode);
    // Whether the region and the rectangle share a pixel.
    bool MeetsRect(const cRect& rect) const;
    bool Contains(cPoint point) const;
    // The smallest rectangle holding the region (empty for an empty region).
    cRect GetBounds() const;
    void Offset(LONG dx, LONG dy);

protected:
    // Takes the GDI region; a null one (GDI refused it) throws
    // cCodedException (0, 0).
    explicit cRegion(HRGN region);

private:
    HRGN mRegion;
};

class cRectRegion : public cRegion {
    OSTREL_DECLARE_CLASS()
public:
    explicit cRectRegion(const cRect& rect);
};

class cRoundRectRegion : public cRegion {
    OSTREL_DECLARE_CLASS()
public:
    // Corners of cornerWidth by cornerHeight, as cPane::DrawRoundRect.
    cRoundRectRegion(LONG cornerWidth, LONG cornerHeight, const cRect& rect);
};

class cEllipseRegion : public cRegion {
    OSTREL_DECLARE_CLASS()
public:
    explicit cEllipseRegion(const cRect& rect);
};

class cPolygonRegion : public cRegion {
    OSTREL_DECLARE_CLASS()
public:
    // The polygon through the points, closed; `winding` chooses the winding
    // rule over the alternate one.
    cPolygonRegion(const cPoint* points, std::size_t count, bool winding = false);
};

// Limits the pane's drawing to the region (content coordinates) while the
// object lives; the clipping before it comes back when it ends.
class cClipSelection {
public:
    cClipSelection(cPane& pane, const cRegion& region);
    cClipSelection(const cClipSelection&) = delete;
    cClipSelection& operator=(const cClipSelection&) = delete;
    ~cClipSelection();

private:
    cPane& mPane;
    std::unique_ptr<cDrawContext> mContext;
    int mSaved = 0;
};
