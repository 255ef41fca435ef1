// reportprobe: the reports' own readers from the command line.
//   reportprobe colspec [--crosstab] TEXT
//       compiles a column specification in the column dialect (or the
//       cross-tab one) and prints its code words; in the column dialect
//       also the column record the words are read into, one field a line:
//       its numbers always, its texts when they are not empty.
// Exit code 0 done, 1 refused (the reason on standard error), 2 a wrong
// command line.

#include "reports/colspec/column_spec.h"
#include "reports/columnar/column_record.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRefused = 1;
constexpr int kUsage = 2;
// The conversion compiles no specification longer than this.
constexpr std::size_t kMaxSpecLength = 32767;

int Usage() {
    std::fputs("usage: reportprobe colspec [--crosstab] TEXT\n", stderr);
    return kUsage;
}

int Refused(const std::string& why) {
    std::fprintf(stderr, "reportprobe: %s\n", why.c_str());
    return kRefused;
}

// A text as it stands, quoted; a byte outside printable ASCII as \xHH.
std::string Quoted(const cString& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.Length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text.Buffer()[i]);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

void PrintRecord(const cColumnRecord& r) {
    const struct {
        const char* name;
        long value;
    } numbers[] = {
        {"position", r.columnPosition},
        {"R", r.rFlag},
        {"K", r.kFlag},
        {"CS", r.csFlag},
        {"P", r.pFlag},
        {"I", r.iFlag},
        {"DB", r.dbFlag},
        {"MB", r.mbFlag},
        {"YB", r.ybFlag},
        {"AB", r.abFlag},
        {"U", r.uFlag},
        {"commas", r.commas},
        {"sort", r.sortKind},
        {"justification", r.justification},
        {"format", r.formatKind},
        {"variant", r.formatVariant},
        {"width", r.width},
        {"second width", r.secondWidth},
        {"TR", r.trWord},
    };
    for (const auto& n : numbers)
        std::printf("%s %ld\n", n.name, n.value);
    const char* summaryNames[] = {"T", "A", "C", "MIN", "MAX", "VAR", "STD"};
    std::printf("summaries");
    for (int i = 0; i < 7; ++i)
        std::printf(" %s=%d", summaryNames[i], r.grandSummary[static_cast<std::size_t>(i)]);
    std::printf("\nsubsummaries");
    for (int i = 0; i < 7; ++i)
        std::printf(" S%s=%d", summaryNames[i], r.subsummary[static_cast<std::size_t>(i)]);
    std::printf("\n");
    auto text = [](const char* name, const cString& value) {
        if (value.Length() > 0)
            std::printf("%s %s\n", name, Quoted(value).c_str());
    };
    text("heading", r.heading);
    text("HS", r.hsText);
    text("SL", r.slText);
    text("DL", r.dlText);
    const char* labelNames[] = {"T", "A", "C", "MAX", "MIN", "VAR", "STD"};
    const struct {
        const char* group;
        const cColumnRecord::LabelGroup& labels;
    } groups[] = {{"subsummary", r.subsummaryLabels},
                  {"month", r.monthLabels},
                  {"year", r.yearLabels},
                  {"grand", r.grandSummaryLabels}};
    for (const auto& g : groups)
        for (std::size_t i = 0; i < 7; ++i)
            text((std::string(g.group) + " label " + labelNames[i]).c_str(), g.labels[i]);
}

int ColumnSpec(const std::vector<std::string>& args) {
    bool crossTab = false;
    std::size_t at = 0;
    if (args.size() == 2 && args[0] == "--crosstab") {
        crossTab = true;
        at = 1;
    } else if (args.size() != 1 || args[0] == "--crosstab") {
        return Usage();
    }
    const std::string& text = args[at];
    if (text.size() > kMaxSpecLength)
        return Refused("the specification is longer than 32,767 characters");
    // Twice the text's length, and room for the start and the end word.
    std::vector<WORD> codes(2 * text.size() + 2);
    const int n = CompileColumnSpec(static_cast<int>(codes.size()), crossTab ? 1 : 0, codes.data(),
                                    text.c_str());
    if (n < 0)
        return Refused("the code list does not fit in " + std::to_string(codes.size()) + " words");
    std::printf("codes");
    for (int i = 0; i < n; ++i)
        std::printf(" %u", codes[static_cast<std::size_t>(i)]);
    std::printf("\n");
    if (!crossTab) {
        cColumnRecord record(0, 0);
        record.ReadCodes(std::span<const WORD>(codes.data(), static_cast<std::size_t>(n)));
        PrintRecord(record);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "colspec")
        return ColumnSpec(args);
    return Usage();
}
