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

    // The table covers the view.
    WORD Draw(const cRect& area) override;
    // The table keeps filling the view as the view's size changes.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    cAddEditTableDoc* mDocument;
    std::unique_ptr<cAddEditTableView> mTableView;
};
