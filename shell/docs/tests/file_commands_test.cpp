// Shortening a path for the recent-file menu: directories after the root
// give way to "..." one at a time; a path still too long shows its file name.
#include "shell/docs/file_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ShortenPathForMenu, DropsDirectoriesFromTheFrontThenKeepsTheName) {
    struct Case {
        std::string path;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"/home/ann/Sales.zdb", "/home/ann/Sales.zdb"}, // short: unchanged
        {"/data/aaaaaa/bbbbbb/cccccc/Sales.zdb", "/.../bbbbbb/cccccc/Sales.zdb"}, // one step
        {"/home/ann/My Data/Sales Figures.zdb", "/.../My Data/Sales Figures.zdb"},
        {"/A-very-long-directory-name/Sales.zdb", "/.../Sales.zdb"},
        {"/an-extremely-long-name-with-no-dir.zdb",
         "an-extremely-long-name-with-no-dir.zdb"}, // no second "/"
        {"/x/y/an-extremely-long-file-name-here.zdb", "an-extremely-long-file-name-here.zdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        cString shown;
        ShortenPathForMenu(30, shown, cFilePath(cString(c.path)));
        EXPECT_EQ(shown.Str(), c.shown);
        EXPECT_TRUE(shown.Length() <= 30 || c.shown.find('/') == std::string::npos);
    }
}

} // namespace
