#pragma once
// cUndoHolder: the designer's one level of undo. It keeps two snapshots of
// the layout: the pending one, taken after the last change, and the
// current one, which Undo brings back. Right after Commit they are one
// snapshot, owned once. The holder owns only snapshots: the layout shown
// is its form's, handed in and out by Undo.

#include "platform/win/wintypes.h"

#include <memory>

class cGraphicList;

class cUndoHolder {
public:
    cUndoHolder();
    ~cUndoHolder();
    cUndoHolder(const cUndoHolder&) = delete;
    cUndoHolder& operator=(const cUndoHolder&) = delete;

    // The pending snapshot := a clone of `layout`. The snapshot it replaces
    // is destroyed unless it is the committed one. On failure (out of
    // memory) the snapshots are as they were and the failure is thrown.
    void SetPending(const cGraphicList& layout);
    // Both snapshots destroyed (with `both` 0 the pending one is kept);
    // nothing to undo after it.
    void Clear(WORD both);
    // The pending snapshot becomes the one Undo brings back; the current one
    // before it is destroyed unless it is that snapshot.
    void Commit();
    // The layout in `shown` and the current snapshot change places (a
    // second Undo changes them back), and the pending snapshot is a clone
    // of the layout now shown. Nothing without a current snapshot: answers
    // whether they changed places.
    bool Undo(std::unique_ptr<cGraphicList>& shown);
    // The pending snapshot takes the selection of `layout`.
    void CopySelectionState(const cGraphicList& layout);

    // 1 once a snapshot was committed, 0 after Clear (and after a commit
    // with no snapshot to commit).
    WORD HasUndo() const { return mHasUndo; }
    const cGraphicList* GetPending() const;
    const cGraphicList* GetCurrent() const { return mCurrent.get(); }

private:
    std::unique_ptr<cGraphicList> mCurrent;
    // Null while the pending snapshot is the current one (just committed).
    std::unique_ptr<cGraphicList> mPending;
    bool mPendingIsCurrent = false;
    WORD mHasUndo = 0;
};
