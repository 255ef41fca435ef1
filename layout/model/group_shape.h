#pragma once
// cGroupShape: several graphic objects bound into one. The members live in
// a graphic list of the group's own, in drawing order; the group is
// selected, moved, rotated, resized, copied, drawn and stored as one object
// and passes most changes on to its members. Groups hold groups.
//
// Once the group's SetOwner has run, the members' owner is the list that
// holds the group, so they reach the layout's view, selection switch and
// lock switch directly.
//
// Stored record: version 1; the cGraphicObject record; the member list as a
// record with data (or the null record).

#include "layout/model/graphic_object.h"

#include <memory>

class cGraphicList;

class cGroupShape : public cGraphicObject {
public:
    // An empty group of `owner` with the frame; its member list is shown in
    // the owner's view.
    cGroupShape(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame);
    explicit cGroupShape(cStreamInit);
    // Destroys the member list with its objects.
    ~cGroupShape() override;

    // The base's Assign, then a deep copy of the source's members.
    cGroupShape& Assign(const cGroupShape& source);

    WORD GetClassID() const override;
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    void SaveFrame() override;
    std::unique_ptr<cGraphicObject> Clone() const override;
    // The union of the members' regions; null for an empty group.
    std::unique_ptr<cRegion> CreateRegion() const override;
    void DrawShape(cPane& pane) override;
    WORD GetObjectType() const override;
    void SetFrameOnly() override;
    bool IsGroup() const override;
    bool IsType(WORD typeCode) const override;
    void MoveBy(cPoint offset) override;
    // The members turn about the group's centre, not their own.
    void Rotate(cPoint centre, WORD direction) override;
    // Handles 5 and 6 count as handle 3.
    void ResizeFromSaved(double xFactor, double yFactor, WORD handle) override;
    void SetOwner(cGraphicList* owner) override;
    void ResizeTo(cPoint point) override;
    void SetFillColour(DWORD colour) override;
    void SetFillPattern(WORD pattern) override;
    void SetFont(const cFont& font) override;
    void SetPenColour(DWORD colour) override;
    void SetPenStyle(WORD style) override;
    void SetPenWidth(WORD width) override;
    void SetTextOption(WORD option) override;
    void SetTextColour(DWORD colour) override;
    void SetTextFormat(WORD format) override;
    // A plain rectangle over the group's frame, with the group's flags.
    std::unique_ptr<cGraphicObject> CreateFeedbackObject() const override;
    // Maps every member proportionally from the frame (the saved frame, put
    // back by ResizeFromSaved) to the rectangle.
    void SetBounds(WORD handle, const cRect& rect) override;
    void ClearFrameOnly() override;

    // The member list (owned by the group).
    virtual cGraphicList* GetMembers() const;
    // Takes `members` as the member list and hands back the one it had.
    virtual std::unique_ptr<cGraphicList> SetMembers(std::unique_ptr<cGraphicList> members);

    // How deeply groups nest in this one: 1 for a group without groups.
    int GetNesting() const;

private:
    std::unique_ptr<cGraphicList> mMembers;
};
