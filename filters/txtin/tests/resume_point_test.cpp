#include "filters/txtin/resume_point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace txtin {
namespace {

constexpr std::int64_t kGB = std::int64_t{1} << 30;

TEST(ResumePoint, TheBlockFieldHoldsOffsetsBelow4GBAndAMarkBeyond) {
    struct Case {
        const char* name;
        std::int64_t offset;
        DWORD field;
    };
    const std::vector<Case> cases = {
        {"the start", 0, 0},
        {"below 2 GB", 12345, 12345},
        {"past 2 GB, where a LONG turns negative", 3 * kGB, 0xC0000000},
        {"the last offset below the mark", 4 * kGB - 2, 0xFFFFFFFE},
        {"the mark itself", 4 * kGB - 1, cResumePoint::kBeyondField},
        {"past 4 GB", 5 * kGB + 7, cResumePoint::kBeyondField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cResumePoint point;
        const LONG field = point.Keep(9, c.offset);
        EXPECT_EQ(static_cast<DWORD>(field), c.field);
        // The filter's own position resumes exactly, past 4 GB too.
        std::int64_t found = -1;
        ASSERT_TRUE(point.Find(9, field, found));
        EXPECT_EQ(found, c.offset);
        // A block handed to a filter that does not know it (a new reader)
        // resumes from the field alone below 4 GB, and is refused beyond.
        cResumePoint fresh;
        found = -1;
        EXPECT_EQ(fresh.Find(9, field, found), c.field != cResumePoint::kBeyondField);
        if (c.field != cResumePoint::kBeyondField) {
            EXPECT_EQ(found, c.offset);
        }
    }
}

TEST(ResumePoint, OnlyTheSameRecordAndFieldFindTheOwnPosition) {
    cResumePoint point;
    const LONG field = point.Keep(40, 6 * kGB);
    std::int64_t found = -1;
    EXPECT_FALSE(point.Find(39, field, found)) << "another record past 4 GB is not known";
    EXPECT_TRUE(point.Find(40, 100, found)) << "a field the caller set is taken as it is";
    EXPECT_EQ(found, 100);
    point.Forget();
    EXPECT_FALSE(point.Find(40, field, found));
}

} // namespace
} // namespace txtin
