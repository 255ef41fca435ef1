#pragma once
// cLayoutView: the view (panorama) that shows a layout. A graphic list
// reaches it through its view field, and its objects through their owner
// list: they draw on it, take its resolution for the grid, its drag origin
// while the mouse tracker drags, its document for what field objects show,
// and its application's status line for a button's script name. The design,
// record-entry, report and label views derive from it.

#include "platform/ostrel/visual/panorama.h"

#include <vector>

class cGraphicObject;
class cString;
class cVantorViewDoc;

class cLayoutView : public cPanorama {
    OSTREL_DECLARE_CLASS()
public:
    // A view inside `parent` showing a layout of `document` (may be null;
    // not owned).
    cLayoutView(cVisual* parent, const cRect& frame, cVantorViewDoc* document = nullptr,
                WORD id = 0, DWORD style = WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    ~cLayoutView() override;

    // Layout units per inch, horizontally and vertically: the display's
    // pixels per inch.
    virtual cPoint GetResolution() const;

    // The start point of the mouse tracker's drag, in layout units.
    cPoint GetDragOrigin() const { return mDragOrigin; }
    void SetDragOrigin(cPoint origin) { mDragOrigin = origin; }

    // Snaps the point to the view's grid; with `force` 1 whatever the snap
    // setting. A view without a grid leaves the point as it is.
    virtual void SnapToGrid(cPoint& point, WORD force);

    // Marks a rectangle of the layout to be painted again (flag 1: erase).
    virtual void InvalidateLayoutRect(const cRect& rect, WORD flag);

    // The document whose layout the view shows, or null.
    cVantorViewDoc* GetLayoutDocument() const { return mDocument; }
    void SetLayoutDocument(cVantorViewDoc* document) { mDocument = document; }

    // Shows the text in the application's status line (nothing without an
    // application).
    virtual void ShowStatusText(const cString& text);

    // Whether the view's document refuses to delete, duplicate or paste
    // objects that show database fields (its database's input form, under
    // a form task that says so). A view of no such document answers no.
    virtual bool HoldsFieldRestriction() const;
    // Binds duplicated or pasted field objects to the fields of the layout
    // they joined, where the view's document does so (`references`: the
    // layout's own field objects; `checkSource` 1 for pasted objects). A
    // view of no such document leaves them as they are.
    virtual void RebindFieldObjects(WORD checkSource, const std::vector<cGraphicObject*>& fields,
                                    const std::vector<cGraphicObject*>& references);

private:
    cVantorViewDoc* mDocument;
    cPoint mDragOrigin;
};
