/*
 * Tells what a file is from its first eight bytes. IdentifySheet looks for the compound document
 * signature, then reads the beginning record's opcode, length and first words, and lets Lotus or
 * Excel decide by version or document type. The answer pairs a kind with a phrase fit for a
 * message. Refused means the file was recognised but is not read, Unknown that it was not
 * recognised or is too short. KindOfFormat gives the kind a format id expects, for comparing with
 * that answer.
 */
#include "filters/wksin/sheet_kind.h"

#include <algorithm>
#include <cstdio>

namespace wksin {

namespace {

// Pads to at least four digits: 0x20 gives "0x0020".
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

SheetIdentity Refused(std::string name) {
    return {SheetKind::Refused, std::move(name)};
}

// Decides by the version word. A WKS or WK3 version whose record is too short leaves the switch
// and ends in the Unknown answer at the bottom, which names the length as well.
SheetIdentity Lotus(WORD length, WORD version) {
    switch (version) {
    case 0x0404:
    case 0x0405:
    case 0x0406:
        if (length >= 2)
            return {SheetKind::Wks, KindName(SheetKind::Wks)};
        break;
    case 0x1000:
        if (length >= 12)
            return {SheetKind::Wk3, KindName(SheetKind::Wk3)};
        break;
    case 0x1002:
        return Refused("a Lotus 1-2-3 release 4 worksheet (WK4)");
    case 0x1003:
    case 0x1004:
        return Refused("a Lotus 1-2-3 release 5 or later worksheet (WK4)");
    case 0x1005:
        return Refused("a Lotus 1-2-3 97 or later worksheet (.123)");
    case 0x5120:
    case 0x5121:
        return Refused("a Quattro Pro worksheet (WQ1)");
    default:
        break;
    }
    // A whole range of versions, hence outside the switch. The versions that break out of the
    // switch for their length lie below it.
    if (version >= 0x8000 && version <= 0x80FF)
        return Refused("a Lotus 1-2-3 formatting file (FM3, FMT), which is no worksheet");
    return {SheetKind::Unknown, "a Lotus file of version " + Hex(version) +
                                    " (with a beginning record " + std::to_string(length) +
                                    " bytes long), which is no worksheet of the kinds read"};
}

// Expects one of the opcodes 0x0009, 0x0209 and 0x0409, as IdentifySheet passes; any other would
// be named Excel 4.
SheetIdentity Excel(WORD opcode, WORD length, WORD documentType) {
    const bool biff2 = opcode == 0x0009;
    const char* version = biff2 ? "Excel 2.1" : opcode == 0x0209 ? "Excel 3" : "Excel 4";
    // The document type is the second word of the record, so a record under 4 bytes does not hold
    // it.
    if (length < 4)
        return {SheetKind::Unknown, std::string("a file whose ") + version +
                                        " beginning record is too short"};
    // The opcode gives the version and this word the sort of document: 0x0209 with 0x0010 is a
    // BIFF3 worksheet, 0x0209 with 0x0020 "an Excel 3 chart".
    switch (documentType) {
    case 0x0010:
        return biff2 ? SheetIdentity{SheetKind::Biff2, KindName(SheetKind::Biff2)}
               : opcode == 0x0209 ? SheetIdentity{SheetKind::Biff3, KindName(SheetKind::Biff3)}
                                  : SheetIdentity{SheetKind::Biff4, KindName(SheetKind::Biff4)};
    case 0x0020:
        return Refused(std::string("an ") + version + " chart");
    case 0x0040:
        return Refused(std::string("an ") + version + " macro sheet");
    case 0x0100:
        return Refused(std::string("an ") + version + " workbook (.xlw)");
    default:
        return Refused(std::string("an ") + version + " document of type " + Hex(documentType) +
                       ", not a worksheet");
    }
}

} // namespace

// Unknown and Refused have no name of their own here and get the general one; IdentifySheet words
// those cases itself.
std::string KindName(SheetKind kind) {
    switch (kind) {
    case SheetKind::Wks:
        return "a Lotus 1-2-3 release 2 worksheet (WKS, WK1)";
    case SheetKind::Wk3:
        return "a Lotus 1-2-3 release 3 worksheet (WK3)";
    case SheetKind::Biff2:
        return "an Excel 2.1 worksheet (BIFF2)";
    case SheetKind::Biff3:
        return "an Excel 3 worksheet (BIFF3)";
    case SheetKind::Biff4:
        return "an Excel 4 worksheet (BIFF4)";
    default:
        return "a worksheet";
    }
}

// The ids must stay in step with MakeSheetReader, since OpenSheet relies on a known kind here
// meaning that a reader is made.
SheetKind KindOfFormat(WORD formatId) {
    switch (formatId) {
    case 10:
        return SheetKind::Wks;
    case 11:
        return SheetKind::Wk3;
    case 12:
        return SheetKind::Biff2;
    case 13:
        return SheetKind::Biff3;
    case 14:
        return SheetKind::Biff4;
    default:
        return SheetKind::Unknown;
    }
}

SheetIdentity IdentifySheet(cSheetBytes& bytes) {
    BYTE head[8] = {};
    if (!bytes.Seek(0))
        return {SheetKind::Unknown, "an unreadable file"};
    const DWORD size = bytes.Size();
    if (size == 0)
        return {SheetKind::Unknown, "an empty file"};
    // False for a file under 8 bytes, but the bytes that exist are delivered and the rest of head
    // stays zero.
    const bool full = bytes.Read(head, sizeof head);
    static const BYTE kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // Tested before the opcodes, because such a file's first word matches none of them and it
    // would be reported as no worksheet.
    if (full && std::equal(head, head + 8, kCompound))
        return Refused("an Excel 5 or later workbook (a compound document)");
    // Six bytes hold the opcode, the length and one word, which is all the Lotus branch needs.
    if (size < 6)
        return {SheetKind::Unknown, "a file too short for a worksheet"};
    // Words are stored low byte first: 09 02 reads as 0x0209.
    const WORD opcode = static_cast<WORD>(head[0] | (head[1] << 8));
    const WORD length = static_cast<WORD>(head[2] | (head[3] << 8));
    const WORD first = static_cast<WORD>(head[4] | (head[5] << 8));
    const WORD second = size >= 8 ? static_cast<WORD>(head[6] | (head[7] << 8)) : 0;
    switch (opcode) {
    case 0x0000:
        return Lotus(length, first);
    case 0x00FF:
        return Refused("a worksheet of another program's WKS dialect (beginning record 0x00FF)");
    case 0x0009:
    case 0x0209:
    case 0x0409:
        // In a file of 6 or 7 bytes the document type is not there and counts as 0, which Excel
        // refuses as a document of type 0x0000.
        return Excel(opcode, length, size >= 8 ? second : 0);
    case 0x0809:
        return Refused("an Excel 5 or later worksheet stream (beginning record 0x0809)");
    default:
        return {SheetKind::Unknown, "no worksheet (its first record is not a beginning record)"};
    }
}

} // namespace wksin
