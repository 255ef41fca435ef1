// labelprobe: the user's label types from the command line, through the
// label-type file the program itself uses.
//   labelprobe types                 the stored names, in file order
//   labelprobe show NAME             one type's measures, in inches
//   labelprobe put NAME W H GX GY L R T B PW PH SHAPE [--replace]
//                                    stores a type (inches; SHAPE rectangle
//                                    or round)
//   labelprobe delete NAME           removes a type
//   labelprobe check FILE            the reader's verdict on a label-type file
//   labelprobe sheet NAME            the labels across x down on its sheet
// Exit code 0 done, 1 refused or failed (the reason on standard error,
// naming the file), 2 a wrong command line.

#include "labels/label_type_file.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRefused = 1;
constexpr int kUsage = 2;

int Usage() {
    std::fputs("usage: labelprobe types | show NAME | delete NAME | sheet NAME | check FILE\n"
               "       labelprobe put NAME W H GX GY L R T B PW PH rectangle|round [--replace]\n",
               stderr);
    return kUsage;
}

int Refused(const std::string& why) {
    std::fprintf(stderr, "labelprobe: %s\n", why.c_str());
    return kRefused;
}

std::string Inches(const cLength& length) {
    cString text;
    text.SetDouble(length.GetValue(), 0, 5);
    return text.Str();
}

// A length typed in inches: a number from 0 to 100, nothing else.
bool ParseInches(const std::string& text, double& inches) {
    const cString number(text);
    if (!number.IsValidNumber())
        return false;
    inches = number.GetDouble();
    return IsSoundLabelLength(inches);
}

int Put(cLabelTypeFile& file, const std::vector<std::string>& args) {
    // NAME, ten lengths, the shape, perhaps --replace.
    if (args.size() != 12 && !(args.size() == 13 && args[12] == "--replace"))
        return Usage();
    const char* what[] = {"width",       "height",       "horizontal gap", "vertical gap",
                          "left margin", "right margin", "top margin",     "bottom margin",
                          "paper width", "paper height"};
    double v[10];
    for (int i = 0; i < 10; ++i)
        if (!ParseInches(args[1 + i], v[i]))
            return Refused("the " + std::string(what[i]) + " \"" + args[1 + i] +
                           "\" is not a length from 0 to 100 inches");
    WORD shape = 0;
    if (args[11] == "rectangle")
        shape = kLabelShapeRectangle;
    else if (args[11] == "round")
        shape = kLabelShapeRound;
    else
        return Refused("the shape \"" + args[11] + "\" is neither rectangle nor round");
    cLabelTypeInfo type;
    type.SetLabelWidth(cLength(v[0], kAxisHorizontal));
    type.SetLabelHeight(cLength(v[1], kAxisVertical));
    type.SetHorizontalGap(cLength(v[2], kAxisHorizontal));
    type.SetVerticalGap(cLength(v[3], kAxisVertical));
    type.SetLeftMargin(cLength(v[4], kAxisHorizontal));
    type.SetRightMargin(cLength(v[5], kAxisHorizontal));
    type.SetTopMargin(cLength(v[6], kAxisVertical));
    type.SetBottomMargin(cLength(v[7], kAxisVertical));
    type.SetPaperWidth(cLength(v[8], kAxisHorizontal));
    type.SetPaperHeight(cLength(v[9], kAxisVertical));
    type.SetShape(shape);
    if (!file.PutType(cString(args[0]), type, args.size() == 13 ? 1 : 0))
        return Refused(file.GetFailure());
    return 0;
}

int Show(cLabelTypeFile& file, const std::string& name, bool sheet) {
    cLabelTypeInfo t;
    if (!file.GetType(cString(name), t))
        return Refused(file.GetFailure());
    if (sheet) {
        DWORD across = 0;
        DWORD down = 0;
        CountLabelsOnSheet(t, across, down);
        std::printf("%lu x %lu\n", static_cast<unsigned long>(across),
                    static_cast<unsigned long>(down));
        return 0;
    }
    std::printf("label %s x %s, gaps %s %s, margins %s %s %s %s, paper %s x %s, %s\n",
                Inches(t.GetLabelWidth()).c_str(), Inches(t.GetLabelHeight()).c_str(),
                Inches(t.GetHorizontalGap()).c_str(), Inches(t.GetVerticalGap()).c_str(),
                Inches(t.GetLeftMargin()).c_str(), Inches(t.GetRightMargin()).c_str(),
                Inches(t.GetTopMargin()).c_str(), Inches(t.GetBottomMargin()).c_str(),
                Inches(t.GetPaperWidth()).c_str(), Inches(t.GetPaperHeight()).c_str(),
                t.GetShape() == kLabelShapeRound ? "round" : "rectangle");
    return 0;
}

int Check(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Refused("\"" + path + "\" can't be read");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string damage = CheckLabelTypeBytes(bytes);
    if (!damage.empty())
        return Refused("\"" + path + "\" is damaged: " + damage);
    std::printf(
        "\"%s\": sound, %u label types\n", path.c_str(),
        static_cast<unsigned>(static_cast<BYTE>(bytes[6]) | (static_cast<BYTE>(bytes[7]) << 8)));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "check")
        return args.size() == 1 ? Check(args[0]) : Usage();
    try {
        const cResourceModule resources(cString("ZVWinRes.dll"));
        cLabelTypeFile file(cLabelTypeFile::UserFilePath(resources), resources);
        if (command == "types" && args.empty()) {
            std::vector<cString> names;
            if (!file.ListNames(names))
                return Refused(file.GetFailure());
            for (const cString& name : names)
                std::printf("%s\n", name.Buffer());
            return 0;
        }
        if ((command == "show" || command == "sheet") && args.size() == 1)
            return Show(file, args[0], command == "sheet");
        if (command == "delete" && args.size() == 1)
            return file.DeleteType(cString(args[0])) ? 0 : Refused(file.GetFailure());
        if (command == "put")
            return Put(file, args);
    } catch (const cException& e) {
        return Refused(e.Reason());
    }
    return Usage();
}
