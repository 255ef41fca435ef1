#pragma once
// The engine's own form of a stored object's texts (DbSaveObjectData,
// DbLoadObjectData), and of a stored character screen: the bytes come back
// from a database file, so every count and length is checked against the
// bytes there before anything is taken.
//
// A stored object, little-endian:
//   version (1 byte, 1), owner kind (16-bit), count n (16-bit, at most
//   DB_MAXFIELDS), then n entries in increasing order of their field ids:
//   field id (16-bit, not 0), length (16-bit, 1 to DB_MAXOBJECTTEXT), the
//   text's bytes.
//
// A stored character screen: a 26-byte header, entries, and the end byte
// 0xFF. An entry whose first byte has bit 0x80 is a text run of 3 + its third
// byte bytes; a first byte of 0x0F or less starts a label or field area of
// 10 + its tenth byte bytes; 0x10 to 0x7F a field part of 18 bytes.

#include "platform/dbeng/dbeng.h"

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>

namespace dbeng {

inline constexpr unsigned char kObjectDataVersion = 1;
inline constexpr std::size_t kScreenHeaderSize = 26;

// A refusal of damaged bytes, saying what is wrong and where.
class DamagedData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Little-endian words in bytes the engine hands out: appended, or written at
// `at` (which must lie inside `out`), and read from bytes known to be there.
inline void PutLe16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
inline void SetLe16(std::string& out, std::size_t at, unsigned value) {
    out.at(at + 1) = static_cast<char>((value >> 8) & 0xFF);
    out[at] = static_cast<char>(value & 0xFF);
}
inline void SetLe32(std::string& out, std::size_t at, unsigned long value) {
    SetLe16(out, at + 2, static_cast<unsigned>((value >> 16) & 0xFFFF));
    SetLe16(out, at, static_cast<unsigned>(value & 0xFFFF));
}
inline unsigned GetLe16(const unsigned char* at) {
    return at[0] | (at[1] << 8);
}
inline unsigned long GetLe32(const unsigned char* at) {
    return GetLe16(at) | (static_cast<unsigned long>(GetLe16(at + 2)) << 16);
}

using ObjectTexts = std::map<WORD, std::string>;

// The form of `texts` (non-empty texts only) for objects of `ownerKind`.
std::string WriteObjectData(WORD ownerKind, const ObjectTexts& texts);

struct ObjectDataRead {
    ObjectTexts texts;
    std::size_t used = 0; // the bytes the form took
};
// Reads a form of `ownerKind` from the `size` bytes at `bytes`; throws
// DamagedData, having taken nothing, when the form is damaged, of another
// version or of another owner kind.
ObjectDataRead ReadObjectData(const unsigned char* bytes, std::size_t size, WORD ownerKind);

// The length of the one screen at the start of the `size` bytes at `bytes`,
// its end byte included; throws DamagedData when an entry runs past the bytes
// or no end byte comes.
std::size_t ScreenLength(const unsigned char* bytes, std::size_t size);

} // namespace dbeng
