#pragma once
// cExportSpecData: the data block of a stored export specification (a
// task of kind 17): the export format's id as a 2-byte little-endian word,
// then the text of the format's option string without a terminating NUL
// (the block's length less 2 is the text's length). An empty option string
// gives a block of exactly 2 bytes.
//
// The specification's record holds each exported field's output position,
// from 1, as decimal text; OrderByPosition turns those positions into the
// order of the fields' ids.

#include "engine/session/db_stored_object.h"

#include "platform/win/wintypes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class cExportSpecData : public cDbStoredBlock {
public:
    cExportSpecData(WORD formatId, std::string_view options);
    ~cExportSpecData() override;

    // What a data block holds.
    struct Contents {
        WORD formatId = 0;
        std::string options;
    };
    // The bytes of a block for the format and its options.
    static std::string Encode(WORD formatId, std::string_view options);
    // Reads a block's bytes: false (and `contents` cleared) when they are
    // fewer than 2, or when the option text holds a NUL byte, which the
    // option string could not carry.
    static bool Decode(std::string_view bytes, Contents& contents);

    // The order of the fields of a specification record: each field's id
    // with its value there (the empty value for a field not exported), in
    // database order. A field goes to the place of its position; the
    // positions need not be 1, 2, 3...: a gap (a field deleted since the
    // specification was stored), a position that is no number from 1 to
    // 2,200 and two fields at one place are closed up, the fields kept in
    // position order and, at one place, in database order, and `closedUp`
    // says so. Field id 0 is never in the order.
    static std::vector<WORD>
    OrderByPosition(const std::vector<std::pair<WORD, std::string>>& values, bool& closedUp);
};
