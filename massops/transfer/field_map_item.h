#pragma once
// cFieldMapItem: one line of a field-mapping dialog's lists. A source entry
// names a field of the source (its name the second text, its id and type
// the source's); it is enabled while it is free and disabled once a target
// line has taken it. A target line names a field of the target (its name
// the first text, the target's id and type) and, once paired, its source
// (the source's name as the second text, its id and type); it draws the
// source's name left of the arrow picture and its own name right of it.
// The import keeps the current record's value of a source field in the
// source entry's first text.

#include "controls/lists/owner_draw_object.h"

#include <optional>

class cBitmap;

class cFieldMapItem : public cOwnerDrawStrObject {
    OSTREL_DECLARE_CLASS()
public:
    static constexpr WORD kSourceSide = 0;
    static constexpr WORD kTargetSide = 1;

    // Side kTargetSide: a target line (first text `name`, the target's id
    // and type) drawn with the borrowed `arrow`; kSourceSide: a source entry
    // (second text `name`, the source's id and type).
    cFieldMapItem(const cBitmap* arrow, const cString& name, WORD fieldId, WORD fieldType,
                  WORD side);
    // Both sides at once.
    cFieldMapItem(const cBitmap* arrow, const cString& second, WORD sourceId, WORD sourceType,
                  const cString& first, WORD targetId, WORD targetType);
    ~cFieldMapItem() override;

    // The second text when there is one, else the first (empty without
    // either).
    const cString& GetText() const override;
    // The texts are the item's own: setting one from outside does nothing.
    void SetText(const cString&) override {}
    void DrawItem(cPane& pane, const cRect& rect, WORD indent) override;
    // The text the list shows first: on a source entry its first text when
    // set (the import's value) else its name; on a target line GetText.
    void GetDisplayText(cString& text) const override;
    // After a missing entry (1); else by the texts shown.
    int Compare(const cObject& other) const override;

    // 1 when the second text is set: on a target line, whether it is paired.
    WORD HasSource() const { return mSecond ? 1 : 0; }
    // 1 when the first text is set.
    WORD HasTarget() const { return mFirst ? 1 : 0; }

    // The target line takes the source entry's id, type and name.
    void PairWith(const cFieldMapItem& source);
    // The target line lets its source go.
    void Unpair();

    const cString* GetFirstText() const { return mFirst ? &*mFirst : nullptr; }
    const cString* GetSecondText() const { return mSecond ? &*mSecond : nullptr; }
    void SetFirstText(const cString& text) { mFirst = text; }
    void SetSecondText(const cString& text) { mSecond = text; }
    WORD GetTargetId() const { return mTargetId; }
    WORD GetSourceId() const { return mSourceId; }
    WORD GetTargetType() const { return mTargetType; }
    WORD GetSourceType() const { return mSourceType; }
    bool IsTargetLine() const { return mArrow != nullptr || mTargetId != 0; }

private:
    std::optional<cString> mFirst;
    std::optional<cString> mSecond;
    const cBitmap* mArrow;
    WORD mTargetId = 0;
    WORD mSourceId = 0;
    WORD mTargetType = 0;
    WORD mSourceType = 0;
};
