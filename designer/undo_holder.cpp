#include "designer/undo_holder.h"

#include "layout/model/graphic_list.h"

cUndoHolder::cUndoHolder() = default;

cUndoHolder::~cUndoHolder() = default;

const cGraphicList* cUndoHolder::GetPending() const {
    return mPendingIsCurrent ? mCurrent.get() : mPending.get();
}

void cUndoHolder::SetPending(const cGraphicList& layout) {
    // Cloned first: a clone that fails leaves both snapshots as they were.
    std::unique_ptr<cGraphicList> snapshot = layout.Clone();
    mPending = std::move(snapshot);
    mPendingIsCurrent = false;
}

void cUndoHolder::Clear(WORD both) {
    if (mPendingIsCurrent && !both)
        mPending = std::move(mCurrent);
    else if (both)
        mPending.reset();
    mPendingIsCurrent = false;
    mCurrent.reset();
    mHasUndo = 0;
}

void cUndoHolder::Commit() {
    if (!mPendingIsCurrent) {
        mCurrent = std::move(mPending);
        mPendingIsCurrent = mCurrent != nullptr;
    }
    // Without a snapshot (lost for memory) there is nothing to undo yet.
    mHasUndo = mCurrent ? 1 : 0;
}

bool cUndoHolder::Undo(std::unique_ptr<cGraphicList>& shown) {
    if (!mCurrent || !shown)
        return false;
    std::unique_ptr<cGraphicList> snapshot = mCurrent->Clone();
    // The layout shown is kept as the current snapshot; the pending one is
    // a fresh clone of what is shown now.
    std::swap(mCurrent, shown);
    mPending = std::move(snapshot);
    mPendingIsCurrent = false;
    return true;
}

void cUndoHolder::CopySelectionState(const cGraphicList& layout) {
    if (mPendingIsCurrent && mCurrent)
        mCurrent->CopySelectionState(layout);
    else if (mPending)
        mPending->CopySelectionState(layout);
}
