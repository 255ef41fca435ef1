#pragma once
// cAddEditTablePanorama: the view window of add/edit mode's table view. It
// holds the record table (cAddEditTableView), which fills it whatever its
// size, and draws nothing of its own beneath it.

#include "engine/document/mode_document.h"

#include <memory>

class cAddEditTableDoc;
class cAddEditTableView;
class cTableViewInfo;

class cAddEditTablePanorama : public cModePanorama {
public:
    cAddEditTablePanorama(cVisual* parent, const cRect& frame, cAddEditTableDoc* document);
    ~cAddEditTablePanorama() override;

    // The record table, or null while there is none.
    cAddEditTableView* GetTableView() const { return mTableView.get(); }
    // A new record table over `description` (the form's, which stays the
    // form's) in place of the one shown; its panes made.
    cAddEditTableView& MakeTableView(cTableViewInfo& description);
    // The record table goes; nothing of it is stored.
    void DropTableView();

    // 1 while a cell's editor (its text, choice or picture editor) is open.
    WORD HasFieldEditor() const;
    // What was typed into the cell being edited (its picture changed)
    // stored in the current record, the editor kept: 0, or the refusal
    // (told already, the editor given the focus).
    WORD StoreCellText();
    // Tab while no cell is open: for a user who may change records the
    // grid takes it, with the focus; for one who may not, the session
    // tells them and nothing moves (answers 0). Other keys as any
    // panorama's.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    // Whether Tab may move on while no cell is open: 1 for a user who may
    // change records; else 0, the session having told them.
    WORD TakesTab();

    // The table covers the view.
    WORD Draw(const cRect& area) override;
    // The table keeps filling the view as the view's size changes.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    cAddEditTableDoc* mDocument;
    std::unique_ptr<cAddEditTableView> mTableView;
};
