#pragma once
// Form design's tools as the user picks them: a click on a tool's cell in
// the tool pane's selector.

#include "designer/design_document.h"
#include "designer/designer_ids.h"

#include "controls/tools/tool_pane_director.h"

#include "platform/testkit/input.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

namespace designtest {

// Clicks the cell of `tool` in the tool pane's selector, as the user does.
inline void ClickTool(cDesignDocument& design, WORD tool) {
    cVisual* pane = design.GetToolPaneDirector()->GetToolPaneWindow();
    ASSERT_NE(pane, nullptr);
    const HWND selector = GetDlgItem(pane->GetHandle(), kToolSelectorControl);
    ASSERT_NE(selector, nullptr);
    RECT r{};
    GetClientRect(selector, &r);
    const int index = tool - kToolSelection;
    const int columns = 2;
    const int rows = 4;
    const int w = (r.right - r.left) / columns;
    const int h = (r.bottom - r.top) / rows;
    testkit::Click(selector, (index % columns) * w + w / 2, (index / columns) * h + h / 2);
}

} // namespace designtest
