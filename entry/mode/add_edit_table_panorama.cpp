#include "entry/mode/add_edit_table_panorama.h"

#include "entry/mode/add_edit_table_doc.h"
#include "entry/mode/add_edit_table_view.h"

cAddEditTablePanorama::cAddEditTablePanorama(cVisual* parent, const cRect& frame,
                                             cAddEditTableDoc* document)
    : cModePanorama(parent, frame, document), mDocument(document) {}

cAddEditTablePanorama::~cAddEditTablePanorama() {
    // The table is a child window of the panorama: it goes first.
    mTableView.reset();
}

cAddEditTableView& cAddEditTablePanorama::MakeTableView(cTableViewInfo& description) {
    mTableView.reset();
    ScrollTo(cPoint{0, 0});
    const cRect area = GetBounds();
    mTableView = std::make_unique<cAddEditTableView>(this, cRect{0, 0, area.Width(), area.Height()},
                                                     *mDocument, description);
    mTableView->CreateParts();
    return *mTableView;
}

void cAddEditTablePanorama::DropTableView() {
    mTableView.reset();
}

WORD cAddEditTablePanorama::Draw(const cRect&) {
    return 0;
}

LRESULT cAddEditTablePanorama::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = cModePanorama::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && mTableView) {
        const cRect area = GetBounds();
        mTableView->SetFrame(cRect{0, 0, area.Width(), area.Height()});
    }
    return result;
}
