/*
 * Keeps one copied table description, with a flag and a kind for the last change. Each recording
 * writes over the copy, and Snapshot() rebuilds it on demand, so recording also works after a
 * release.
 */
#include "entry/grid/table_view_settings.h"

cTableViewSettings::cTableViewSettings(const cTableViewInfo& source) {
    // Called for its effect: mSnapshot is null until this makes it, and the next line dereferences
    // it.
    Snapshot();
    mSnapshot->Assign(source);
}

cTableViewSettings::~cTableViewSettings() = default;

cTableViewInfo& cTableViewSettings::Snapshot() {
    if (!mSnapshot) {
        mSnapshot = std::make_unique<cTableViewInfo>();
        mSnapshot->SetColumns(std::make_unique<cColumnList>());
    }
    return *mSnapshot;
}

WORD cTableViewSettings::ReleaseInfo() {
    mSnapshot.reset();
    mChanged = 0;
    mChangeKind = kNoChange;
    return 1;
}

void cTableViewSettings::TakeDescription(const cTableViewInfo& description) {
    mChanged = 0;
    mChangeKind = kNoChange;
    Snapshot().Assign(description);
}

void cTableViewSettings::NoteColumnChange(const cColumnList& columns) {
    cColumnList& held = *Snapshot().GetColumns();
    // The snapshot holds exactly the columns given, not those of an earlier
    // and longer list.
    while (held.Count() > columns.Count())
        held.DeleteAt(held.Count() - 1);
    held.CopyFrom(columns);
    mChanged = 1;
    mChangeKind = kColumnChange;
}

void cTableViewSettings::NoteFontChange(const cTableViewInfo& description) {
    cTableViewInfo& snapshot = Snapshot();
    snapshot.Assign(description);
    if (const cColumnList* columns = description.GetColumns())
        NoteColumnChange(*columns);
    mChanged = 1;
    // Set last, because NoteColumnChange may just have stored kColumnChange.
    mChangeKind = kFontChange;
}
