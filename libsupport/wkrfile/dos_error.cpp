/*
 * Translates DOS error numbers into the library's OST_ codes by a linear search of one constant
 * table, with a general failure code for numbers the table lacks.
 */
#include "libsupport/wkrfile/dos_error.h"

#include "libsupport/wkrfile/wkrfile.h"

namespace wkrfile {

namespace {

struct DosErrorCode {
    UINT dosError;
    WORD code;
};

// Rows are grouped by answer, not sorted by number. Each number stands once; with a duplicate, the
// earlier row would win. The row for 0 is needed, since without it success would come out as
// OST_FAILED.
constexpr DosErrorCode kCodes[] = {
    {0, OST_OK},
    {2, OST_NOT_FOUND},
    {18, OST_NOT_FOUND},
    {5, OST_ACCESS_DENIED},
    {16, OST_ACCESS_DENIED},
    {17, OST_ACCESS_DENIED},
    {65, OST_ACCESS_DENIED},
    {86, OST_ACCESS_DENIED},
    {28, OST_PRINTER},
    {61, OST_PRINTER},
    {63, OST_PRINTER},
    {6, OST_INVALID_HANDLE},
    {33, OST_LOCK_VIOLATION},
    {80, OST_EXISTS},
    {82, OST_EXISTS},
    {19, OST_DRIVE},
    {21, OST_DRIVE},
    {12, OST_INVALID_ACCESS},
    {1, OST_INVALID_REQUEST},
    {11, OST_INVALID_REQUEST},
    {13, OST_INVALID_REQUEST},
    {22, OST_INVALID_REQUEST},
    {24, OST_INVALID_REQUEST},
    {50, OST_INVALID_REQUEST},
    {71, OST_INVALID_REQUEST},
    {87, OST_INVALID_REQUEST},
    {3, OST_PATH_NOT_FOUND},
    {15, OST_PATH_NOT_FOUND},
    {20, OST_PATH_NOT_FOUND},
    {51, OST_PATH_NOT_FOUND},
    {53, OST_PATH_NOT_FOUND},
    {55, OST_PATH_NOT_FOUND},
    {64, OST_PATH_NOT_FOUND},
    {67, OST_PATH_NOT_FOUND},
    {32, OST_SHARING},
    {4, OST_NO_RESOURCES},
    {35, OST_NO_RESOURCES},
    {56, OST_NO_RESOURCES},
    {68, OST_NO_RESOURCES},
    {69, OST_NO_RESOURCES},
    {84, OST_NO_RESOURCES},
    {23, OST_MEDIA},
    {25, OST_MEDIA},
    {26, OST_MEDIA},
    {27, OST_MEDIA},
};

} // namespace

WORD CodeFromDosError(UINT dosError) {
    for (const DosErrorCode& entry : kCodes)
        if (entry.dosError == dosError)
            return entry.code;
    // Reached by gaps in the table as well as by numbers past its highest entry, 87: both 31 and
    // 200 end here.
    return OST_FAILED;
}

} // namespace wkrfile
