// fuzz_seeds OUT CORPUS RES...: writes the generated seeds of the fuzz
// targets into OUT/<target>/: each compiled resource image of the build as
// it stands, its dialog templates and menu definitions as resources of their
// own, a few profiles, and the delimited-text files of the shared corpus
// (CORPUS/csv, if it is there) behind the option bytes of the text target.
// Nothing here is kept in the repository: the seeds live in the build.

#include "platform/dbeng/object_data.h"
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

    // Stored objects as the engine writes them, behind their owner kind.
    const std::vector<std::pair<WORD, dbeng::ObjectTexts>> objects = {
        {9,
         {{1, std::string("\x01\x00"
                          "A\x00",
                          4)},
          {3, std::string("\x02\x00"
                          "D\x00",
                          4)}}},
        {8,
         {{2, "Boston"},
          {7, "a\xFF\x01"
              "b"}}},
        {11, {}},
    };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const WORD owner = objects[i].first;
        std::string bytes{static_cast<char>(owner & 0xFF), static_cast<char>(owner >> 8)};
        bytes += dbeng::WriteObjectData(owner, objects[i].second);
        Put(out / "object_data", "object_" + std::to_string(i), bytes);
    }
    // Character screens: a text run with line characters, a label and a
    // field area, field parts of one group, the end byte alone.
    const std::string header(dbeng::kScreenHeaderSize, '\0');
    const std::vector<std::string> screens = {
        header + std::string("\x81\x02\x09", 3) + "Name \xDA\xC4\xC4\xC4" + "\xFF",
        header + std::string("\x00\x00\x00\x00\x02\x03\x00\x00\x00\x05", 10) +
            "Name:" + std::string("\x00\x00\x01\x00\x82\x09\x00\x00\x00\x0A", 10) +
            std::string(10, ' ') + "\xFF",
        header + std::string("\x10\x00\x02\x0A\x04\x05", 6) + std::string(12, '\0') +
            std::string("\x10\x00\x02\x0A\x05\x05", 6) + std::string(12, '\0') + "\xFF",
        header + "\xFF",
    };
    for (std::size_t i = 0; i < screens.size(); ++i)
        Put(out / "stored_screen", "screen_" + std::to_string(i), screens[i]);

    std::printf("fuzz_seeds: %d seeds in %s\n", gWritten, out.c_str());
    return 0;
}
