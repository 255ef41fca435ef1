#pragma once
// What kind of file a source is, told from its first bytes: one of the five
// worksheet kinds the import reads, or a kind it refuses by name (later Lotus
// releases and their companion files, Quattro Pro, another program's WKS
// dialect, Excel 5 and later, charts, macro sheets and workbooks).

#include "filters/wksin/sheet_bytes.h"
#include "platform/win/wintypes.h"

#include <string>

namespace wksin {

enum class SheetKind { Unknown, Wks, Wk3, Biff2, Biff3, Biff4, Refused };

struct SheetIdentity {
    SheetKind kind = SheetKind::Unknown;
    // The kind as a message names it ("a Lotus 1-2-3 release 4 worksheet
    // (WK4)"); for Unknown, why it is none.
    std::string name;
};

// Reads the first bytes of `bytes` (from position 0; the position is left
// anywhere).
SheetIdentity IdentifySheet(cSheetBytes& bytes);

// The kind a format id reads (10 to 14); Unknown for any other id.
SheetKind KindOfFormat(WORD formatId);
// The kind as a message names it, for the five read kinds.
std::string KindName(SheetKind kind);

} // namespace wksin
