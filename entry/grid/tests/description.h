#pragma once
// Table descriptions for the grid's tests: a column per title, each
// `width` wide, its id its place from 1, in DejaVu Sans at 10 points.

#include "entry/table/column.h"
#include "entry/table/table_view_info.h"

#include "platform/ostrel/visual/font.h"

#include <memory>
#include <string>
#include <vector>

namespace gridtest {

inline std::unique_ptr<cTableViewInfo> Description(const std::vector<std::string>& titles,
                                                   WORD width = 80) {
    auto info = std::make_unique<cTableViewInfo>();
    auto list = std::make_unique<cColumnList>();
    for (std::size_t i = 0; i < titles.size(); ++i)
        list->Add(std::make_unique<cColumn>(static_cast<WORD>(i + 1), width, 0,
                                            cString(titles[i].c_str())));
    info->SetColumns(std::move(list));
    info->SetFonts(cFont(cString("DejaVu Sans"), 10, 0));
    return info;
}

// `columns` columns titled "Field 1", "Field 2" and on.
inline std::unique_ptr<cTableViewInfo> Description(int columns, WORD width = 80) {
    std::vector<std::string> titles;
    for (int i = 0; i < columns; ++i)
        titles.push_back("Field " + std::to_string(i + 1));
    return Description(titles, width);
}

} // namespace gridtest
