// The real sample files of the corpus, imported through the import/export
// engine and wksin.so.

#include "filters/wksin/tests/sheet_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace {

using namespace wkstest;
namespace fs = std::filesystem;

TEST(WksinCorpus, Dump) {
    const char* file = std::getenv("WKS_DUMP");
    if (file == nullptr)
        GTEST_SKIP();
    cEngine engine;
    const Import got = ImportSheet(engine, file, static_cast<WORD>(std::atoi(std::getenv("WKS_FORMAT"))));
    std::cout << "status " << got.status << " rows " << got.sourceRecords << " msg " << got.message << "\n";
    for (const auto& r : got.records) {
        for (const auto& f : r)
            std::cout << "[" << f << "]";
        std::cout << "\n";
    }
}

} // namespace
