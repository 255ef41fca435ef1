#pragma once
// Stored items through the engine's calls, as the front end's item data
// writes and reads them: bodies in chunks, items stored and looked up.

#include "platform/dbeng/dbeng.h"
#include "platform/win/kernel.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace dbtest {

// Writes `bytes` as a body of `kind` in chunks; the status of the first
// failing call, else 0 with the reference in `reference`. `chunks` (when
// given) receives the length of each chunk handed over.
inline WORD WriteBody(WORD session, WORD kind, const std::string& bytes, DWORD& reference,
                      std::vector<DWORD>* chunks = nullptr) {
    DBBODYRECORD body{};
    body.total = static_cast<DWORD>(bytes.size());
    reference = 0;
    WORD st = DbStoredItemOp1209(session, kind, &body);
    std::size_t at = 0;
    while (st == 0) {
        const std::size_t n = std::min<std::size_t>(body.capacity, bytes.size() - at);
        std::memcpy(body.chunk, bytes.data() + at, n);
        body.length = static_cast<DWORD>(n);
        at += n;
        if (chunks)
            chunks->push_back(body.length);
        st = DbStoredItemOp1210(session, &body);
        if (n == 0)
            break;
    }
    if (st == 0)
        reference = body.reference;
    return st;
}

// Reads a body that a lookup (or DbStoredItemOp1207) started.
inline WORD ReadBody(WORD session, DBBODYRECORD& body, std::string& bytes,
                     std::vector<DWORD>* chunks = nullptr) {
    bytes.clear();
    for (;;) {
        WORD st = DbStoredItemOp1208(session, &body);
        if (st)
            return st;
        if (chunks)
            chunks->push_back(body.length);
        if (body.length == 0)
            return 0;
        bytes.append(reinterpret_cast<const char*>(body.chunk), body.length);
    }
}

inline DBITEMRECORD ItemRecord(WORD kind, const std::string& name, WORD subkind = 0) {
    DBITEMRECORD record{};
    record.kind = kind;
    record.subkind = subkind;
    std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name - 1));
    return record;
}

// Stores `bytes` under `name`: the status of the first failing call.
inline WORD StoreItem(WORD session, WORD kind, const std::string& name, const std::string& bytes,
                      WORD replace = 1, WORD held = 0, DBITEMRECORD* out = nullptr,
                      WORD subkind = 0) {
    DWORD reference = 0;
    WORD st = WriteBody(session, kind, bytes, reference);
    if (st)
        return st;
    DBITEMRECORD record = ItemRecord(kind, name, subkind);
    record.held = held;
    st = DbStoreItem(session, &record, reference, replace);
    if (out)
        *out = record;
    return st;
}

// Looks an item up by name (or, with a null name, by key) and reads its body.
inline WORD FindItem(WORD session, WORD kind, const char* name, std::string& bytes,
                     DBITEMRECORD* out = nullptr, DWORD key = 0, WORD subkind = 0) {
    DBITEMRECORD record{};
    DBBODYRECORD body{};
    WORD st = DbFindStoredItem(session, name, kind, subkind, key, 0, &record, &body);
    if (out)
        *out = record;
    if (st)
        return st;
    return ReadBody(session, body, bytes);
}

// The bytes a handle holds (a list).
inline std::string HandleBytes(WORD session, WORD handle) {
    const void* data = nullptr;
    DWORD size = 0;
    if (DbGetData(session, handle, &data, &size) != 0 || !data)
        return {};
    return std::string(static_cast<const char*>(data), size);
}

inline unsigned Word(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes.at(at)) |
           (static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

inline unsigned long Long(const std::string& bytes, std::size_t at) {
    return Word(bytes, at) | (static_cast<unsigned long>(Word(bytes, at + 2)) << 16);
}

} // namespace dbtest
