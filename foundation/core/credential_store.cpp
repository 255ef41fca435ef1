/*
 * Keeps, finds and clears secrets through libsecret's blocking calls. Each operation turns file,
 * section and key into UTF-8 and passes them as attributes under one shared schema, so the same
 * three texts are needed to reach a secret again. A library error is freed here and reaches the
 * caller only as Unavailable.
 */
#include "foundation/core/credential_store.h"

#include <libsecret/secret.h>

#include <string>

namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.zevra.Preferences";
        s.flags = SECRET_SCHEMA_NONE;
        // Names and types must match the attribute pairs passed in the calls below; the rest of
        // the array stays zeroed, which ends the list.
        s.attributes[0] = {"file", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"section", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// Owns the UTF-8 copies, so the c_str() pointers handed to libsecret stay valid through the call.
struct Attributes {
    std::string file;
    std::string section;
    std::string key;
    Attributes(const cString& f, const cString& s, const cString& k)
        : file(f.ToUtf8()), section(s.ToUtf8()), key(k.ToUtf8()) {}
};

// Frees a GError; every failure of the store means it could not be reached
// or refused us, which the caller handles as "not kept".
void Drop(GError* error) {
    if (error)
        g_error_free(error);
}

} // namespace

cCredentialStore::Result cCredentialStore::Lookup(const cString& file, const cString& section,
                                                  const cString& key, cString& secret) {
    const Attributes a(file, section, key);
    GError* error = nullptr;
    // The closing nullptr ends the variable argument list and must stay last.
    gchar* value =
        secret_password_lookup_sync(Schema(), nullptr, &error, "file", a.file.c_str(), "section",
                                    a.section.c_str(), "key", a.key.c_str(), nullptr);
    if (error) {
        Drop(error);
        if (value)
            secret_password_free(value);
        return Result::Unavailable;
    }
    // No value and no error is how libsecret says that nothing matched.
    if (!value)
        return Result::NotFound;
    secret = cString::FromUtf8(value);
    // This must be libsecret's own free function, which also wipes the text.
    secret_password_free(value);
    return Result::Ok;
}

cCredentialStore::Result cCredentialStore::Store(const cString& file, const cString& section,
                                                 const cString& key, const cString& secret) {
    const Attributes a(file, section, key);
    const std::string label = "Zevra default password (" + a.file + ")";
    std::string value = secret.ToUtf8();
    GError* error = nullptr;
    const gboolean ok = secret_password_store_sync(
        Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error, "file",
        a.file.c_str(), "section", a.section.c_str(), "key", a.key.c_str(), nullptr);
    // Do not leave the clear text behind in freed memory.
    value.assign(value.size(), '\0');
    if (error || !ok) {
        Drop(error);
        return Result::Unavailable;
    }
    return Result::Ok;
}

cCredentialStore::Result cCredentialStore::Clear(const cString& file, const cString& section,
                                                 const cString& key) {
    const Attributes a(file, section, key);
    GError* error = nullptr;
    // The returned flag only tells whether something was removed, so it is ignored and clearing
    // nothing answers Ok.
    secret_password_clear_sync(Schema(), nullptr, &error, "file", a.file.c_str(), "section",
                               a.section.c_str(), "key", a.key.c_str(), nullptr);
    if (error) {
        Drop(error);
        return Result::Unavailable;
    }
    return Result::Ok;
}
