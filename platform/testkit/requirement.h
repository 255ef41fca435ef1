#pragma once
// What a test needs of the machine (the corpus of real files beside the
// source tree, a CUPS server of its own from the packages
// scripts/install-deps installs): a test that finds it missing fails, saying
// what is missing, so that no run passes without it.

#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

// Fails the test when `present` is false, saying `missing` and why.
#define ZV_REQUIRE(present, missing)                                                               \
    do {                                                                                           \
        if (!(present))                                                                            \
            FAIL() << missing;                                                                     \
    } while (0)

// The corpus of real files (../shared/corpus, or ZV_CORPUS_DIR).
#define ZV_REQUIRE_CORPUS()                                                                        \
    ZV_REQUIRE(!testkit::CorpusDir().empty(), "the corpus (../shared/corpus) is missing")
