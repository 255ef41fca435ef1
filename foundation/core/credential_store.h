#pragma once
// cCredentialStore: the platform's protected store for the user's
// credentials, the Secret Service (reached through libsecret). A secret is
// kept under the program's INI file name, its section and its key, never in
// a file of ours. Where no store runs, nothing is kept and the caller is told
// so. Texts are code page 1252 here and UTF-8 in the store, so every byte
// survives the round trip. Nothing is logged; no secret leaves this module
// except to the caller that asked.

#include "platform/ostrel/string.h"

class cCredentialStore {
public:
    enum class Result {
        Ok,          // done (stored, found or cleared)
        NotFound,    // the store runs but holds no such secret
        Unavailable, // no store answered; nothing was read or kept
    };

    // The secret kept under (file, section, key) into `secret`; `secret` is
    // unchanged unless Ok is answered.
    static Result Lookup(const cString& file, const cString& section, const cString& key,
                         cString& secret);
    // Keeps `secret` under (file, section, key), replacing what was there.
    static Result Store(const cString& file, const cString& section, const cString& key,
                        const cString& secret);
    // Removes the secret kept under (file, section, key); Ok also when there
    // was none.
    static Result Clear(const cString& file, const cString& section, const cString& key);
};
