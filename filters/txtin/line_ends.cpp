/*
 * Decides in one scan: an LF right after a CR stops it with false, any other LF sets the answer,
 * and both ways end rewound.
 */
#include "filters/txtin/line_ends.h"

namespace txtin {

bool EndsLinesWithLfAlone(cTextReader& reader, cTextReader::Offset limit) {
    reader.Rewind();
    bool lf = false;
    BYTE previous = 0;
    BYTE c = 0;
    while (reader.Tell() < limit && reader.GetChar(c)) {
        if (c == '\n') {
            if (previous == '\r') {
                lf = false;
                break;
            }
            lf = true;
        }
        previous = c;
    }
    reader.Rewind();
    return lf;
}

} // namespace txtin
