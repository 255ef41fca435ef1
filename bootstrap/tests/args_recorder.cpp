// A stand-in for the front end in the bootstrap's tests: writes the argument
// vector it was started with (its own name first) into the file named by
// ZV_ARGS_RECORD, each argument ended by a zero byte. The file appears whole
// (written beside and renamed), so a test may wait for it.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* target = std::getenv("ZV_ARGS_RECORD");
    if (!target || !*target)
        return 2;
    const std::string temp = std::string(target) + ".part";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out)
        return 3;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        std::fwrite(argument.data(), 1, argument.size(), out);
        std::fputc('\0', out);
    }
    if (std::fclose(out) != 0)
        return 4;
    return std::rename(temp.c_str(), target) == 0 ? 0 : 5;
}
