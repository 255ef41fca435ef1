// The user's label-type file over any bytes, as the label dialogs use it:
// every operation of a file that the checking reader refuses answers 0 and
// leaves the bytes as they were; a sound file lists as many names as it
// counts, and a type stored in it reads back as stored, the file sound
// again.

#include "fuzz/fuzz_support.h"
#include "labels/label_type_file.h"

#include "platform/ostrel/resource_module.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string gPath;
const cResourceModule* gResources = nullptr;

void Plant(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(gPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzz::Check(static_cast<bool>(out));
}

std::string Bytes() {
    std::ifstream in(gPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gPath = fuzz::RunFolder("label_types") + "/label_types.zlt";
    gResources = new cResourceModule(cString("ZVWinRes.dll"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Plant(data, size);
    const bool sound = CheckLabelTypeBytes(input).empty();
    cLabelTypeFile file(cString(gPath), *gResources);
    std::vector<cString> names;
    const WORD listed = file.ListNames(names);
    fuzz::Check(listed == (sound ? 1 : 0));
    cLabelTypeInfo type;
    type.SetLabelWidth(cLength(2.5, 0));
    type.SetLabelHeight(cLength(1.5, 1));
    type.SetPaperWidth(cLength(8.5, 0));
    type.SetPaperHeight(cLength(11, 1));
    std::vector<cString> matching;
    file.ListMatching(matching, type);
    if (!sound) {
        fuzz::Check(names.empty() && matching.empty());
        fuzz::Check(file.GetType(cString("x"), type) == 0);
        fuzz::Check(file.PutType(cString("fuzz"), type, 1) == 0);
        fuzz::Check(file.DeleteType(cString("fuzz")) == 0);
        fuzz::Check(Bytes() == input);
        return 0;
    }
    const std::size_t count =
        static_cast<std::uint8_t>(input[6]) | (static_cast<std::uint8_t>(input[7]) << 8);
    fuzz::Check(names.size() == count);
    for (std::size_t i = 0; i < names.size() && i < 4; ++i) {
        cLabelTypeInfo stored;
        fuzz::Check(file.GetType(names[i], stored) == 1);
    }
    if (count < 0xFFFF && file.PutType(cString("fuzz"), type, 1)) {
        cLabelTypeInfo back;
        fuzz::Check(file.GetType(cString("fuzz"), back) == 1);
        fuzz::Check(back.Matches(type, kMatchWithPaper));
        fuzz::Check(CheckLabelTypeBytes(Bytes()).empty());
        fuzz::Check(file.DeleteType(cString("fuzz")) == 1);
    }
    return 0;
}
