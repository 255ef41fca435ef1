#pragma once
// cTableViewSettings: the undo snapshot of a table view's layout. Before the
// view moves or resizes a column, or changes its fonts, it records the state
// as it was here; Undo puts that state back. Only the last change is kept.

#include "entry/table/table_view_info.h"

#include <memory>

class cTableViewSettings {
public:
    // What the last recorded change was.
    enum : WORD { kNoChange = 0, kColumnChange = 1, kFontChange = 2 };

    // A snapshot shaped like `source` (as many columns), holding its state.
    explicit cTableViewSettings(const cTableViewInfo& source);
    ~cTableViewSettings();

    // Drops the snapshot; the next change makes it again. Answers 1.
    WORD ReleaseInfo();
    // The view took a new description: nothing to undo.
    void TakeDescription(const cTableViewInfo& description);
    // Before a column move or width change: the columns as they are.
    void NoteColumnChange(const cColumnList& columns);
    // Before a font change: the fonts, text colour and columns as they are
    // (a font change rescales the widths, so Undo takes both back).
    void NoteFontChange(const cTableViewInfo& description);

    // 1 while there is a change to undo.
    WORD IsChanged() const { return mChanged && mSnapshot ? 1 : 0; }
    WORD GetChangeKind() const { return mChangeKind; }
    // The state before the last change; null after ReleaseInfo.
    const cTableViewInfo* GetInfo() const { return mSnapshot.get(); }

private:
    // The snapshot, made again when it was released.
    cTableViewInfo& Snapshot();

    std::unique_ptr<cTableViewInfo> mSnapshot;
    WORD mChanged = 0;
    WORD mChangeKind = kNoChange;
};
