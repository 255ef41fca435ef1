#pragma once
// The field names a table export writes, from the fields' labels.
//
// A name holds only the letters A to Z, the digits and "_", and starts with a
// letter: dBASE III and IV and Paradox names are turned to capitals, with a
// blank or any other character as "_". A dBASE II name keeps the letters' case
// and writes a blank as ":". Leading characters that are not letters are
// dropped (a name that would start with a digit gets an "F" before it), a
// name is cut to the format's length, an empty one is "NONAME" and the
// field's place in the list (from 0), and a name equal to an earlier one
// (without regard to case) is numbered: NAME_2, NAME_3, ...

#include <cstddef>
#include <string>
#include <vector>

namespace dbfout {

enum class NameStyle { Dbase2, Capitals };

std::vector<std::string> MakeFieldNames(const std::vector<std::string>& labels, NameStyle style,
                                        std::size_t longest);

} // namespace dbfout
