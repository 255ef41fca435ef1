#pragma once
// cFieldMapDlg: pairs the fields of a source with the fields of a target
// database. The target's fields are lines of one list (110), each drawn with
// the source field it receives, if any; the source's fields are entries of
// the other (120), greyed once a line has taken them, so that every target
// field receives at most one source field and every source field serves at
// most one target field. Pair (130) or a double-click on a source entry
// gives the current line the selected entry; Unpair (140) or a double-click
// on a paired line frees it; Clear All (150) frees every line; Match Names
// (125) pairs each free line with the first free entry of the same name
// (letters alike in either case; a picture field only with a picture
// field). Retrieve (160) and Sort (170) choose the records taken and their
// order, into the task's specifications as soon as they are confirmed; OK
// stores the pairs into the task's map object (source field's value = the
// target field id).
//
// The copy of records into another database runs it as it is, over two
// sessions and a task of kind 19; the import's mapping dialog derives from
// it, with a file for its source. The dialog answers the sort names
// 6000/46 (the task's sort) and 6000/47 (the database's) for the sort
// dialog it opens.

#include "query/sort_task_manager.h"

#include "foundation/core/base_dialog.h"

#include <memory>

class cBaseOwnerDrawListBox;
class cBitmap;
class cDbRetrieveSpec;
class cDbSession;
class cDbSortSpec;
class cDbStoredKind19;
class cDbTaskKind19;
class cFieldMapItem;
class cVantorApp;

class cFieldMapDlg : public cBaseDialog, public cSortSpecOwner {
    OSTREL_DECLARE_CLASS()
public:
    // The copy's: the sessions and the task are borrowed and must outlive
    // the dialog.
    cFieldMapDlg(cVantorApp* owner, cDbSession* source, cDbSession* target, cDbTaskKind19* task);
    ~cFieldMapDlg() override;

    // Prepares the dialog on template 30283 and runs it: 2 (OK) or 3.
    virtual int SetUp();
    // Binds the template, loads the arrow, finds the controls, fills the
    // lists (SetCaptions, OpenSource, PrepareTarget) and sets the first
    // selections and the buttons: 1, or 0 when OpenSource answered -1.
    // Failures of the engine or the class library pass on.
    virtual WORD PrepareDialog(WORD templateId);

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    void ItemDoubleClicked(WORD id, WORD code) override;

    // Pairs the selected source entry with the current line: 1 when paired.
    // A picture field against a field of another kind is refused (5010/30).
    virtual WORD MapSelected();
    // `all` 0: frees the selected line; else every line. Answers 1.
    virtual WORD Unmap(WORD all);
    // Pairs every free line with the first free entry NamesMatch accepts.
    virtual void MatchByName();
    // The pairs into the task's map object: the number of lines visited.
    virtual WORD StoreMapping();
    // Selects the target list's first line, or the line after the
    // selection (the last stays): the index selected before, or -1 for
    // another or an empty list.
    virtual int SelectNextLine(cBaseOwnerDrawListBox* list);
    // The selected line; without a selection the first free line; else null.
    virtual cFieldMapItem* GetCurrentLine();
    virtual void UpdateButtons();
    virtual void UpdateMatchButton();
    virtual WORD CountMapped();
    virtual void ChooseRetrieveSpec();
    virtual void ChooseSortSpec();
    // The first source entry of that source field id, or null.
    virtual cFieldMapItem* FindSourceEntry(WORD fieldId);
    // Whether Match Names may pair the two (both names upper-cased): the
    // names equal, and a picture field only with a picture field.
    virtual WORD NamesMatch(const cString& source, const cString& target, WORD sourceType,
                            WORD targetType);

    virtual cDbStoredKind19* GetMapObject();
    virtual cDbRetrieveSpec* GetRetrieveSpec();
    virtual cDbSortSpec* GetSortSpec();

    cDbSortSpec* GetOwnerSortSpec() override { return GetSortSpec(); }
    cDbSortSpec* GetDatabaseSortSpec() override;

    cBaseOwnerDrawListBox* GetSourceList() const { return mSourceList; }
    cBaseOwnerDrawListBox* GetTargetList() const { return mTargetList; }
    cFieldMapItem* GetSourceEntry(int index) const;
    cFieldMapItem* GetTargetLine(int index) const;
    const cBitmap* GetArrow() const { return mArrow.get(); }

protected:
    // For a derived dialog, which sets the sessions itself.
    explicit cFieldMapDlg(cVantorApp* owner);

    // Labels 180 and 190: the target's and the source's file names.
    virtual void SetCaptions();
    // Fills the source list: the number of entries, or -1 when the source
    // cannot be used.
    virtual SHORT OpenSource();
    // Fills the target list: the number of lines.
    virtual SHORT PrepareTarget();
    // The target session's fields as lines of `list`; the number made.
    SHORT FillFromDatabase(cDbSession* session, cBaseOwnerDrawListBox* list, WORD side);

    cVantorApp* GetApp() const { return mOwner; }
    void SetSessions(cDbSession* source, cDbSession* target);
    cDbSession* GetTargetSession() const { return mTarget; }
    cDbSession* GetSourceSession() const { return mSource; }
    void EnableControl(WORD id, bool on);
    void FocusControl(WORD id);
    // Redraws both lists.
    void RedrawLists();

private:
    cVantorApp* mOwner;
    cDbSession* mSource = nullptr;
    cDbSession* mTarget = nullptr;
    cDbTaskKind19* mTask = nullptr;
    std::unique_ptr<cBitmap> mArrow;
    cBaseOwnerDrawListBox* mSourceList = nullptr;
    cBaseOwnerDrawListBox* mTargetList = nullptr;
};
