// Out-of-memory handlers are asked, the one made last first, while they
// live; an allocation is tried again only after one has freed memory.
#include "platform/ostrel/out_of_memory.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

// A handler that frees memory `frees` times, then has nothing to give.
class Budget : public cOutOfMemoryHandler {
public:
    Budget(std::string name, int frees, std::vector<std::string>& asked)
        : mName(std::move(name)), mFrees(frees), mAsked(asked) {}
    WORD HandleOutOfMemory() override {
        mAsked.push_back(mName);
        if (mFrees == 0)
            return 0;
        --mFrees;
        return 1;
    }

private:
    std::string mName;
    int mFrees;
    std::vector<std::string>& mAsked;
};

// Runs the new-handler as operator new does after a failed allocation:
// again while it returns, until it throws.
int FailedAllocationRetries() {
    int retries = 0;
    for (;;) {
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            return -1;
        try {
            handler();
        } catch (const std::bad_alloc&) {
            return retries;
        }
        ++retries;
    }
}

TEST(OutOfMemory, HandlersAreAskedTheLastFirstUntilOneFrees) {
    ASSERT_EQ(std::get_new_handler(), nullptr) << "none while no handler lives";
    std::vector<std::string> asked;
    {
        Budget first("first", 1, asked);
        Budget second("second", 1, asked);
        // second frees, then first, then neither: two retries, then the
        // allocation fails (never asked for ever).
        EXPECT_EQ(FailedAllocationRetries(), 2);
        const std::vector<std::string> expected{"second", "second", "first", "second", "first"};
        EXPECT_EQ(asked, expected);
    }
    EXPECT_EQ(std::get_new_handler(), nullptr) << "the library's handler leaves with the last";
}

TEST(OutOfMemory, AHandlerThatFreesNothingFailsTheAllocationAtOnce) {
    std::vector<std::string> asked;
    Budget none("none", 0, asked);
    EXPECT_EQ(FailedAllocationRetries(), 0);
    EXPECT_EQ(asked.size(), 1u);
}

TEST(OutOfMemory, AHandlerGoneIsNotAsked) {
    std::vector<std::string> asked;
    Budget kept("kept", 0, asked);
    { Budget gone("gone", 5, asked); }
    EXPECT_EQ(FailedAllocationRetries(), 0);
    EXPECT_EQ(asked, std::vector<std::string>{"kept"});
}

} // namespace
