#pragma once
// cGraphicObject: everything placed on a layout (a box, a line, a text, a
// database field, a picture, a button, a group) is a graphic object, a node
// of the layout's graphic-object list (cGraphicList). It knows its frame,
// pen and fill, its owner list, a word of state flags, how to draw itself,
// how to be hit, moved, resized and rotated, and how to store itself. The
// base class is itself used for the two sentinels of every graphic list.
//
// Coordinates are signed 32-bit units of the layout's view; they are stored
// in the length form of the units module (cLayoutRect).
//
// Stored record (the data of the object's own record), little-endian:
//   version 1 (1 byte); the cLinkNode data (its version 1, the cLinkObject
//   version 1, a reference to next, a reference to prev); a reference to the
//   owner list; penColour (4); penStyle (2); penWidth (2); fillColour (4);
//   fillPattern (2); the frame in the stored length form (4 x 4); flags (2).
// outerRect is not stored (Read recomputes it); savedFrame and
// restoreSelection are not stored either. Subclasses write their own version
// byte, then this record, then their own fields.
//
// The selection and lock tests ask the owner list each time (its
// alternateSelection and ignoreLocks words), so switching those words
// changes the answers of all its objects at once.

#include "layout/layout_ids.h"
#include "layout/model/link_node.h"

#include "controls/tools/drawing_attributes.h"

#include "platform/ostrel/visual/rect.h"

#include <memory>

class cFont;
class cFontRef;
class cGraphicList;
class cLayoutView;
class cObjectStream;
class cPane;
class cRegion;
class cString;

class cGraphicObject : public cLinkNode {
public:
    // An object of `owner` with the attributes; no frame yet (subclasses
    // set it). Flags: 0x0100 and nothing else.
    cGraphicObject(cGraphicList* owner, const cDrawingAttributes& attributes);
    // For reading: Read supplies everything.
    explicit cGraphicObject(cStreamInit);
    ~cGraphicObject() override;

    // Copies owner, pen, fill, frame, outer and saved frames, flags and
    // restoreSelection from `source`; the links are not copied.
    void Assign(const cGraphicObject& source);

    // ---- storage and chain ---------------------------------------------------------
    WORD GetClassID() const override;
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    // Gives `node` (a graphic object) this object's owner, then links it in.
    void InsertAfter(std::unique_ptr<cLinkNode> node) override;
    // The next and previous node as graphic objects (null at the ends).
    cGraphicObject* NextObject() const;
    cGraphicObject* PrevObject() const;

    // ---- state, editing ------------------------------------------------------------
    virtual void BeginEdit();
    virtual void SetFlag0100();
    // savedFrame := frame (the line saves its ends too).
    virtual void SaveFrame();
    // A new copy owned by the caller; the base is not copied (null).
    virtual std::unique_ptr<cGraphicObject> Clone() const;
    // outerRect := the frame, normalized, grown by penWidth / 2 (unsigned).
    virtual void UpdateOuterRect();
    // The object's area as a new region for hit testing, or null (the base).
    virtual std::unique_ptr<cRegion> CreateRegion() const;
    virtual void EndEdit(WORD keepSelection);
    virtual void Deselect();
    virtual void SetFlag0040();
    // An edit command for the in-place editor; the base answers 0.
    virtual WORD ForwardCommand(WORD command, WORD value1, WORD value2, WORD value3);

    // ---- drawing -------------------------------------------------------------------
    // Draws the object on `pane` (nothing when hidden; an inverting outline
    // when frame-only; else with its pen, fill, font and colours, then its
    // marker). Draw() draws into the owner list's view, when it has one.
    virtual void Draw(cPane& pane);
    void Draw();
    // The object's own drawing with what Draw selected; the base draws
    // nothing.
    virtual void DrawShape(cPane& pane);
    // The label slide marker, when the layout shows markers.
    virtual void DrawMarker(cPane& pane);
    virtual void ApplyEdit();

    // ---- attributes and geometry queries ---------------------------------------------
    virtual cDrawingAttributes GetDrawingAttributes() const;
    virtual cRect GetOuterRect() const;
    virtual cRect GetContentRect() const;
    virtual cGraphicList* GetOwner() const;
    // The object's font, or null when it has none (the base).
    virtual const cFontRef* GetFontRef() const;
    virtual WORD GetTextOption() const;
    virtual cRect GetSavedFrame() const;
    // The button's script name, or null (the base).
    virtual const cString* GetAttachment() const;
    // 1 for 0x1000, plus 2 for 0x2000, plus 4 for 0x4000.
    virtual WORD GetSlideOptions() const;
    virtual DWORD GetTextColour() const;
    virtual cRect GetMargins() const;
    virtual cRect GetFrameRect() const;
    virtual WORD GetObjectType() const;

    // ---- flags ---------------------------------------------------------------------
    virtual void SetFlag0010();
    virtual void SetHidden();
    virtual void SetFrameOnly();
    // The selection handles, at the corners of outerRect (a line: its ends),
    // inverting; hollow when locked.
    virtual void DrawHandles(cPane& pane);
    virtual bool IsEditing() const;
    virtual bool TestFlag0100() const;
    virtual bool IsFieldObject() const;
    virtual bool IsGroup() const;
    virtual bool TestFlag0010() const;
    virtual bool IsHidden() const;
    virtual bool IsFrameOnly() const;
    // Locked and the owner's ignoreLocks is 0.
    virtual bool IsLocked() const;
    // Not hidden, and the flag of the owner's current selection set.
    virtual bool IsSelected() const;
    virtual bool TestFlag0200() const;
    virtual bool HasText() const;
    // Whether the object is of the type code or a type it derives from.
    virtual bool IsType(WORD typeCode) const;
    virtual void Lock();

    // ---- geometry ------------------------------------------------------------------
    virtual void MoveBy(cPoint offset);
    // A quarter turn about `centre`; (-1, -1) stands for the frame's centre.
    virtual void Rotate(cPoint centre, WORD direction);
    // Resizing by a handle, computed from the saved frame.
    virtual void ResizeFromSaved(double xFactor, double yFactor, WORD handle);
    virtual void Select();
    virtual void SetFlag0200();
    // The handle (1 to 4) whose area holds the point, or 0.
    virtual WORD HitHandle(cPoint point) const;
    // Whether the object's region meets the rectangle grown by one unit to
    // the right and below.
    virtual bool HitTest(const cRect& rect) const;

    // ---- attribute setters ---------------------------------------------------------
    // Fill and pen from the record (the text colour is left to text objects).
    virtual void SetDrawingAttributes(cDrawingAttributes attributes);
    virtual void SetOuterRect(const cRect& rect);
    virtual void SetOwner(cGraphicList* owner);
    virtual void ResizeTo(cPoint point);
    // fillPattern 1 becomes 2.
    virtual void SetFillColour(DWORD colour);
    virtual void SetFillPattern(WORD pattern);
    virtual void SetFont(const cFont& font);
    virtual void SetFontFace(const cString& face);
    virtual void SetFontSize(WORD size);
    virtual void SetFontStyle(WORD style);
    // penStyle 0 or 1 becomes 2.
    virtual void SetPenColour(DWORD colour);
    virtual void SetPenStyle(WORD style);
    virtual void SetPenWidth(WORD width);
    virtual void SetTextOption(WORD option);
    // The button takes the script name; the base ignores it.
    virtual void SetAttachment(const cString* name);
    virtual void SetSlideOptions(WORD options);
    virtual void SetTextColour(DWORD colour);
    virtual void SetTextFormat(WORD format);
    virtual void SetMargin(WORD side, LONG value);
    // frame := rect, nothing else changes.
    virtual void SetFrameRect(const cRect& rect);
    // A copy for drag feedback, owned by the caller; the base answers null.
    virtual std::unique_ptr<cGraphicObject> CreateFeedbackObject() const;
    virtual void NormalizeFrame();
    virtual void ToggleSelected();
    // SetFrameRect, NormalizeFrame, UpdateOuterRect.
    virtual void SetBounds(WORD handle, const cRect& rect);
    virtual void ClearFlag0100();
    virtual void Unlock();
    virtual void ClearFlag0010();
    virtual void ClearHidden();
    virtual void ClearFrameOnly();
    virtual void ClearFlag0200();

    // ---- drag feedback -------------------------------------------------------------
    virtual void TrackShow(WORD value);
    virtual void TrackPaint(WORD value);
    virtual void TrackResizeTo(cPoint point);
    virtual void TrackEndResizeTo(cPoint point);
    virtual void TrackErase(WORD value);
    virtual void TrackMoveTo(cPoint point);
    virtual void TrackEndMoveTo(cPoint point);
    virtual void TrackBegin(WORD value);
    virtual void TrackResizeToAlt(cPoint point);
    virtual void TrackEndResizeToAlt(cPoint point);
    virtual void TrackBeginHandle(WORD handle, cPoint point);
    virtual void TrackScale(double xFactor, double yFactor, WORD handle);
    virtual void TrackEndScale(double xFactor, double yFactor, WORD handle);

    // ---- plain access --------------------------------------------------------------
    WORD GetFlags() const { return mFlags; }
    // The state word as a whole (a group's feedback rectangle takes its
    // group's).
    void SetFlags(WORD flags) { mFlags = flags; }
    DWORD GetPenColour() const { return mPenColour; }
    WORD GetPenStyle() const { return mPenStyle; }
    WORD GetPenWidth() const { return mPenWidth; }
    DWORD GetFillColour() const { return mFillColour; }
    WORD GetFillPattern() const { return mFillPattern; }
    WORD GetRestoreSelection() const { return mRestoreSelection; }
    void SetRestoreSelection(WORD value) { mRestoreSelection = value; }
    // The owner list's view, or null.
    cLayoutView* GetView() const;

protected:
    // The base record, for subclasses that write their own version first.
    void ReadBase(cObjectStream& stream);
    void WriteBase(cObjectStream& stream) const;

    cGraphicList* mOwner = nullptr;
    DWORD mPenColour = kColorWindowText;
    WORD mPenStyle = 0;
    WORD mPenWidth = 0;
    DWORD mFillColour = kColorWindowText;
    WORD mFillPattern = 0;
    cRect mFrame;
    cRect mOuterRect;
    cRect mSavedFrame;
    WORD mFlags = 0;
    WORD mRestoreSelection = 0;
};

// The default drawing attributes: fill system colour 0, pattern 2, pen
// system colour 8, style 1000, width 1, text system colour 8.
cDrawingAttributes DefaultDrawingAttributes();

// The shared drawing tools of graphic objects, built at the module's
// start-up and kept for the run: the outline brush (no colour), the null
// pen (style 1005, no colour) and the feedback pen (system colour 1, solid,
// width 1).
class cBrush;
class cPen;
cBrush& OutlineBrush();
cPen& NullPen();
cPen& FeedbackPen();

// Files the factories of the graphic-object classes of this module and
// builds the shared tools; a second call does nothing. The exit routine
// destroys the tools.
void GraphicObjectStartup();
void GraphicObjectExit();
