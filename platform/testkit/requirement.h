#pragma once
// What a test needs of the machine (the corpus of real files, a CUPS server
// of its own): a test that finds it missing fails under continuous
// integration, where the machine is made to have it, and is skipped
// elsewhere with the reason.

#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

namespace testkit {

// Whether the tests run under continuous integration: CI set in the
// environment to anything but "", "0" or "false".
bool UnderContinuousIntegration();

} // namespace testkit

// Fails (under CI) or skips the test when `present` is false, saying
// `missing` and why.
#define ZV_REQUIRE(present, missing)                                                               \
    do {                                                                                           \
        if (!(present)) {                                                                          \
            if (testkit::UnderContinuousIntegration())                                             \
                FAIL() << missing;                                                                 \
            GTEST_SKIP() << missing;                                                               \
        }                                                                                          \
    } while (0)

// The corpus of real files (../shared/corpus, or ZV_CORPUS_DIR).
#define ZV_REQUIRE_CORPUS()                                                                        \
    ZV_REQUIRE(!testkit::CorpusDir().empty(), "the corpus (../shared/corpus) is missing")
