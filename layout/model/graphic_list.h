#pragma once
// cGraphicList: a layout (a form, a report, a label, the form search
// criteria are typed into) as an ordered list of graphic objects. The
// list owns its objects and keeps them in drawing order (first drawn first,
// so the last is on top); it carries the layout-wide settings (default
// font, grid words, seven stored words), knows the view that shows it, and
// offers what the designer, record entry, reports and labels do over all
// objects or over the selected ones. Its two sentinels are graphic objects
// of the base class, so every node of the chain is a graphic object.
//
// "Each selected object" below means each top-level object in list order
// that is selected and not locked, unless an operation says otherwise.
//
// Stored form (the data of the list's record, class 0xFBB3), little-endian:
//   version 1; the cLinkList form (version 1, head and tail records, the
//   count, one record per object); the default font's record (or the null
//   record); reserved1, handlesShown, alternateSelection, ignoreLocks,
//   showSlideMarkers, onRecordEntryValue, nextTabOrder (2 bytes each).
// The view, the grid words, the edit object and editSuspended are not
// stored; after reading, the owner sets the view and the grid words.
//
// Reading refuses (cStreamException Damaged) what is not a layout: a node or
// sentinel that is not a graphic object, a chain that does not link up,
// groups nested deeper than kMaxGroupNesting. Every object read is then
// given this list as its owner.

#include "layout/model/graphic_object.h"
#include "layout/model/link_list.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/rect.h"

#include <memory>
#include <vector>

class cClipboardDocument;
class cDbDatabase;
class cDbSession;
class cDisplayField;
class cFont;
class cLayoutView;
class cRegisteredFont;

// Objects of a list, not owned.
using cGraphicObjectArray = std::vector<cGraphicObject*>;

// The six grid words, read and written together.
struct cGridSettings {
    WORD showGrid = 0;
    WORD snapToGrid = 1;
    WORD showRulers = 1;
    WORD fitTextHeights = 1;
    WORD metricUnits = 0; // 1 centimetres, any other value inches
    WORD divisions = kDefaultDivisions;

    friend bool operator==(const cGridSettings&, const cGridSettings&) = default;
};

class cGraphicList : public cLinkList {
public:
    // An empty layout shown in `view` (may be null), with graphic sentinels
    // and the default font (Arial).
    explicit cGraphicList(cLayoutView* view);
    // For reading: Read supplies the sentinels, objects and stored words.
    explicit cGraphicList(cStreamInit);
    // Destroys every object, both sentinels and the default font.
    ~cGraphicList() override;

    // ---- storage and chain ---------------------------------------------------------
    WORD GetClassID() const override;
    // The object (a graphic object; anything else is refused with a
    // cException and destroyed) becomes the last; this list is its owner.
    void Append(std::unique_ptr<cLinkNode> node) override;
    // Gives every object of `other` this list as owner, then moves them.
    void InsertListAfter(cLinkNode* node, std::unique_ptr<cLinkList>& other) override;
    void InsertListAfter(cLinkNode* node, std::unique_ptr<cGraphicList>& other);
    cGraphicObject* Last() const override;
    void Read(cObjectStream& stream) override;
    cGraphicObject* First() const override;
    void Write(cObjectStream& stream) const override;

    // ---- editing in place (selection.cpp) ------------------------------------------
    virtual void ResumeEdit();

    // ---- arranging -----------------------------------------------------------------
    virtual void AlignSelection(WORD vertical, WORD horizontal);
    virtual void SnapSelectionToGrid();
    virtual void SnapPointToGrid(cPoint& point) const;

    // ---- field objects and form building --------------------------------------------
    virtual void PlaceFields(const std::vector<WORD>& fieldIds,
                             const std::vector<cString>& fieldNames);
    virtual void PlaceFieldsInArea(const std::vector<WORD>& fieldIds,
                                   const std::vector<cString>& fieldNames, const cRect& area);
    virtual void BuildDefaultForm(const std::vector<WORD>& fieldIds, const cFont* font,
                                  cDbSession* session, WORD withLabels, WORD fixedPosition);
    virtual void BuildDefaultFormInArea(const std::vector<WORD>& fieldIds, const cFont* font,
                                        cDbSession* session, const cRect& area, WORD withLabels,
                                        WORD fixedPosition);
    virtual void ReconcileFields(cDbDatabase& database);
    virtual cGraphicObject* FindUnboundFieldObject() const;

    // ---- copy, cut, delete -----------------------------------------------------------
    virtual void DeleteSelection();
    virtual void ClearTabOrders();
    // A deep copy owned by the caller: the stored and grid words, the default
    // font, a clone of every object, and of the edit object (or none).
    virtual std::unique_ptr<cGraphicList> Clone() const;
    virtual std::unique_ptr<cGraphicList> CopySelection() const;
    virtual void CopySelectionToClipboard(cClipboardDocument& clipboard);

    virtual void TidyGroups();
    virtual void AddFieldLabel(cGraphicObject& fieldObject);
    virtual void AddFieldLabelText(const cString& text, cGraphicObject& fieldObject);

    // ---- selection and drawing (selection.cpp) ---------------------------------------
    virtual void SuspendEdit(WORD keep);
    virtual void DeselectAll();
    // Horizontal non-zero: along x.
    virtual void SpaceEvenly(WORD horizontal);
    virtual void DrawObjectsInRect(const cRect& rect);
    virtual void DrawDragFrame(cGraphicObject* feedback);
    virtual void DuplicateSelection();
    // Moves each selected object into a new list (null when none is
    // selected); `before` receives the node that preceded the last one
    // removed.
    virtual void CutSelection(cGraphicObject*& before, std::unique_ptr<cGraphicList>& cut);
    virtual WORD GetSelectionStyle(cDrawingAttributes& attributes) const;
    virtual WORD GetSelectionStyleEx(cDrawingAttributes& attributes,
                                     std::unique_ptr<cRegisteredFont>& font) const;
    virtual void ApplyEdit();
    virtual cGraphicObject* GetEditObject() const;
    virtual WORD GetAlternateSelection() const;
    virtual cRect GetBounds() const;
    virtual cRect GetSelectionBounds() const;
    virtual cGraphicObjectArray CollectFieldObjects(WORD includeHidden, WORD includeUnbound) const;
    virtual const cRegisteredFont* GetDefaultFont() const;
    virtual WORD GetSelectionFont(std::unique_ptr<cRegisteredFont>& font) const;
    virtual WORD GetIgnoreLocks() const;
    virtual WORD NextFieldInTabOrder(const cGraphicObject* current) const;
    virtual WORD GetNextTabOrder() const;
    virtual WORD CountSelected() const;
    // The object under the point: a handle of a selected object first, else
    // the topmost object hit; null when none.
    virtual cGraphicObject* HitTest(WORD& handle, cPoint point);
    virtual cLayoutView* GetView() const;
    virtual cGridSettings GetGridSettings() const;
    virtual cGraphicObjectArray CollectScriptObjects() const;
    virtual WORD QueryFieldStates(cDbSession& session) const;
    virtual cGraphicObjectArray CollectSelection(WORD deep, WORD includeLocked) const;
    virtual WORD GetHandlesShown() const;
    virtual void GroupSelection();
    virtual void SetFrameOnlyOfSelection();
    virtual WORD StoreFieldPrograms(cDbDatabase& database, cGraphicList* replaced);
    virtual void DrawSelectionHandles();
    virtual void LockSelection();
    virtual void SelectPrevious();
    virtual void SelectNext();
    virtual void MoveSelectionBy(cPoint offset);
    virtual void Paste(cClipboardDocument& clipboard);
    // The first of the formats Paste takes (layout objects, a metafile
    // picture, text, a bitmap) that the clipboard holds and reads, or 0.
    static UINT FindPasteFormat(const cClipboardDocument& clipboard);
    virtual void InvalidateSelection();
    // Replaces the first selected object by the one in `object` (taken).
    virtual void ReplaceSelected(std::unique_ptr<cGraphicObject>& object);
    // Replaces each selected object, in place, by the next object of
    // `replacement`, which is destroyed afterwards with what is left in it.
    virtual void ReplaceSelection(std::unique_ptr<cGraphicList>& replacement);
    virtual void RotateSelection(WORD direction);
    virtual void ScaleAll(double factor);
    virtual void ResizeSelectionFromSaved(double xFactor, double yFactor, WORD handle);
    virtual void SelectAll();
    virtual void CopySelectionState(const cGraphicList& other);
    virtual void MoveSelectionBackward();
    virtual void MoveSelectionForward();
    virtual void SendToBack();
    virtual void BringToFront();
    virtual void SelectFieldObjects();
    virtual void SelectShapes();
    virtual void SelectInBand(LONG top, LONG bottom, WORD useTop);
    virtual void SelectInBandDeep(LONG top, LONG bottom, WORD useTop);
    virtual void ToggleInRect(const cRect& rect);
    virtual void EmptyHook();
    virtual void SelectTextObjects();
    virtual void SetEditObject(cGraphicObject* object);
    virtual void SetAlternateSelection(WORD value);

    // ---- attribute setters of the selection (arrange.cpp) -------------------------
    virtual void SetFillColourOfSelection(DWORD colour);
    virtual void SetFillPatternOfSelection(WORD pattern);
    virtual void SetFontOfSelection(const cFont& font);
    virtual void SetFontFaceOfSelection(const cString& face);
    virtual void SetFontSizeOfSelection(WORD size);
    virtual void SetFontStyleOfSelection(WORD style);
    virtual void SetPenColourOfSelection(DWORD colour);
    virtual void SetPenStyleOfSelection(WORD style);
    virtual void SetPenWidthOfSelection(WORD width);
    virtual void SetIgnoreLocks(WORD value);
    virtual void SetNextTabOrder(WORD value);
    virtual void SetTextOptionOfSelection(WORD option);
    // Here and in the member list of every group, recursively.
    virtual void SetView(cLayoutView* view);
    // A divisions value below 1 is taken as 1.
    virtual void SetGridSettings(const cGridSettings& settings);
    virtual void SetHandlesShown(WORD value);
    virtual void SetSlideOptionsOfSelection(WORD options);
    virtual void SetTextColourOfSelection(DWORD colour);
    virtual void SetTextFormatOfSelection(WORD format);
    // A new list in the same view holding the feedback copy of each selected
    // object.
    virtual std::unique_ptr<cGraphicList> CreateFeedbackList() const;
    virtual void ResizeSelectionTo(const cRect& target);
    virtual void UngroupSelection();
    virtual void ClearFrameOnlyOfSelection();
    virtual void UnlockSelection();
    // One line per object, appended to `buffer`, which grows as needed.
    virtual void DescribeObjects(cString& buffer) const;

    // ---- drag feedback over a feedback list (selection.cpp) --------------------------
    virtual void TrackErase(WORD value, cGraphicObject* feedback);
    virtual void TrackMoveTo(cPoint point, cGraphicObject* feedback);
    virtual void TrackEndMoveTo(cPoint point, cGraphicObject* feedback);
    virtual void TrackBegin(WORD value);
    virtual void TrackResizeToAlt(cPoint point);
    virtual void TrackEndResizeToAlt(cPoint point);
    virtual void TrackBeginHandle(WORD handle, cPoint point, cGraphicObject* feedback);
    virtual void TrackScale(double xFactor, double yFactor, WORD handle, cGraphicObject* feedback);
    virtual void TrackEndScale(double xFactor, double yFactor, WORD handle,
                               cGraphicObject* feedback);

    // ---- stored and layout words -----------------------------------------------------
    WORD GetReserved1() const { return mReserved1; }
    WORD GetOnRecordEntryValue() const { return mOnRecordEntryValue; }
    void SetOnRecordEntryValue(WORD value) { mOnRecordEntryValue = value; }
    // The label slide-marker switch, which the label document sets and
    // clears before it repaints its view.
    WORD GetShowSlideMarkers() const { return mShowSlideMarkers; }
    void SetShowSlideMarkers(WORD value) { mShowSlideMarkers = value; }
    WORD GetEditSuspended() const { return mEditSuspended; }

    // Takes `object` (in this list) out of the chain and hands it over.
    std::unique_ptr<cGraphicObject> UnlinkObject(cGraphicObject* object);
    // The deepest nesting of groups among the objects (0 without groups).
    int GroupNesting() const;

protected:
    bool IsNodeKind(const cLinkNode& node) const override;

private:
    void SetDefaults();

    // The view (a cLayoutView) by reference: it may go before the layout.
    cHandlerRef mView;
    WORD mReserved1 = 0;
    WORD mHandlesShown = 1;
    WORD mAlternateSelection = 0;
    WORD mIgnoreLocks = 0;
    std::unique_ptr<cRegisteredFont> mDefaultFont;
    WORD mOnRecordEntryValue = 0;
    WORD mShowSlideMarkers = 0;
    cGridSettings mGrid;
    WORD mNextTabOrder = 1;
    cGraphicObject* mEditObject = nullptr;
    WORD mEditSuspended = 0;
};

// Whether more than kManySelected objects are selected: such a selection is
// dragged as its bounds rectangle.
WORD HasManySelected(const cGraphicList& list);

// Registers the factory of the graphic-object list; a second call does
// nothing.
void GraphicListStartup();
