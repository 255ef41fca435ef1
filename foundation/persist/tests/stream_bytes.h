#pragma once
// Building and reading object-stream bytes in the tests.

#include "foundation/persist/object_stream.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/memory_stream.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace persisttest {

inline std::string Le16(WORD v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
inline std::string Le32(DWORD v) {
    return Le16(static_cast<WORD>(v)) + Le16(static_cast<WORD>(v >> 16));
}
inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

inline const std::string kNullRecord = Bytes({0xAE, 0xFF, 0xFF, 0xAF});

// A record: the class ID high byte first, the index with or without the data
// flag, the data, the end byte.
inline std::string Record(WORD classID, DWORD index, bool withData, const std::string& data = {}) {
    const DWORD value = index | (withData ? 0x800000u : 0u);
    std::string r =
        Bytes({0xAE, classID >> 8, classID & 0xFF, static_cast<int>(value & 0xFF),
               static_cast<int>((value >> 8) & 0xFF), static_cast<int>((value >> 16) & 0xFF)});
    return r + data + Bytes({0xAF});
}

inline std::string Hex(const std::string& bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

// The bytes a write through an object stream gives.
inline std::string Written(const std::function<void(cObjectStream&)>& write) {
    cMemoryStream bytes;
    cObjectStream stream(&bytes);
    write(stream);
    return bytes.Bytes();
}

// Reads one object's record of class T from the bytes and finishes the read.
// On a refusal the error's text is kept and nothing read is.
template <class T> struct ReadBack {
    std::unique_ptr<T> object;
    std::string error;
};

template <class T> ReadBack<T> ReadOne(const std::string& data) {
    ReadBack<T> result;
    try {
        cMemoryStream bytes = cMemoryStream::FromBytes(data);
        cObjectStream stream(&bytes);
        stream.ReadObject(result.object);
        stream.FinishReading();
    } catch (const cException& e) {
        result.error = e.Reason().empty() ? "refused" : e.Reason();
        result.object.reset();
    }
    return result;
}

} // namespace persisttest
