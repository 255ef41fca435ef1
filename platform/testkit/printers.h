#pragma once
// The printers' list for the length of a test: ScopedPrinterList narrows it
// to every printer but those it names, or (Empty) to none at all, and gives
// the whole list back when it goes.

#include "platform/win/windows.h"

#include <string>
#include <vector>

namespace testkit {

class ScopedPrinterList {
public:
    struct Empty {};
    explicit ScopedPrinterList(Empty) { win::NarrowPrinterListForTesting(true, nullptr, 0); }
    explicit ScopedPrinterList(std::vector<std::string> hidden) : mHidden(std::move(hidden)) {
        std::vector<const char*> names;
        for (const std::string& name : mHidden)
            names.push_back(name.c_str());
        win::NarrowPrinterListForTesting(false, names.data(), static_cast<int>(names.size()));
    }
    ~ScopedPrinterList() { win::NarrowPrinterListForTesting(false, nullptr, 0); }
    ScopedPrinterList(const ScopedPrinterList&) = delete;
    ScopedPrinterList& operator=(const ScopedPrinterList&) = delete;

private:
    std::vector<std::string> mHidden;
};

} // namespace testkit
