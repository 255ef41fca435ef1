// fuzz_seeds OUT CORPUS RES...: writes the generated seeds of the fuzz
// targets into OUT/<target>/: each compiled resource image of the build as
// it stands, its dialog templates and menu definitions as resources of their
// own, a few profiles, and the delimited-text files of the shared corpus
// (CORPUS/csv, if it is there) behind the option bytes of the text target.
// Nothing here is kept in the repository: the seeds live in the build.

#include "platform/win/resource_image.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int gWritten = 0;

void Put(const fs::path& dir, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
    ++gWritten;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text target's first byte: bit 0 format 101, bits 1 to 3 the
// delimiter, bit 4 quotes.
constexpr unsigned char kTextOptions[] = {
    0x12, // comma, quotes, CR LF lines
    0x14, // tab, quotes
    0x13, // comma, quotes, LF lines
    0x0A, // the Return delimiter
    0x02, // comma, no quotes
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT CORPUS [IMAGE.res ...]\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path corpus = argv[2];

    for (int i = 3; i < argc; ++i) {
        const fs::path file = argv[i];
        const std::string bytes = Read(file);
        const std::string stem = file.stem().string();
        Put(out / "resource_image", stem + ".res", bytes);
        try {
            const win::ResourceImage image(bytes.data(), bytes.size());
            int n = 0;
            for (const win::ResourceEntry& e : image.entries()) {
                const std::string data(reinterpret_cast<const char*>(e.data), e.size);
                const std::string name = stem + "_" + std::to_string(n++);
                if (e.type.isOrdinal && e.type.ordinal == 5)
                    Put(out / "dialog_template", name, data);
                if (e.type.isOrdinal && e.type.ordinal == 300)
                    Put(out / "menu_definition", name, data);
            }
        } catch (const win::ResourceImageError& e) {
            std::fprintf(stderr, "fuzz_seeds: %s: %s\n", file.c_str(), e.what());
            return 1;
        }
    }

    const std::vector<std::string> profiles = {
        "[Preferences]\r\nUnits=inches\r\nRecent1=C:\\\\DATA\\\\ONE.ZDB\r\n\r\n[Window]\r\n"
        "x=10\r\ny=-20\r\n",
        "; a comment\n[a]\nk = \"quoted value\" \nk=second\n[A]\nk=third\n[b\nnot a key\n=no "
        "key\n",
        "no section=1\n[ spaced section ]\n  key  =  value  \n[]\n[x]y]\nz=1\n",
    };
    for (std::size_t i = 0; i < profiles.size(); ++i)
        Put(out / "profile", "profile_" + std::to_string(i), profiles[i]);

    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(corpus / "csv", error)) {
        if (!entry.is_regular_file())
            continue;
        const std::string bytes = Read(entry.path());
        for (unsigned char option : kTextOptions)
            Put(out / "text_import",
                entry.path().filename().string() + "_" + std::to_string(option),
                std::string(1, static_cast<char>(option)) + bytes);
    }
    const std::vector<std::string> texts = {
        "a,\"b,\"\"c\"\"\",d\r\nline\xFF\x01two,\"x\r\ny\"\r\n",
        "\xEF\xBB\xBF"
        "caf\xC3\xA9,\xE2\x82\xAC\n",
        std::string("\xFF\xFE"
                    "a\0,\0b\0\r\0\n\0",
                    12),
        "f1\r\nf2\r\n\r\nf3\r\n\r\n",
    };
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (unsigned char option : kTextOptions)
            Put(out / "text_import", "text_" + std::to_string(i) + "_" + std::to_string(option),
                std::string(1, static_cast<char>(option)) + texts[i]);

    std::printf("fuzz_seeds: %d seeds in %s\n", gWritten, out.c_str());
    return 0;
}
