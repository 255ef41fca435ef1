#pragma once
// Dialog templates as the resource compiler writes them (the DIALOG and the
// DIALOGEX formats of 32-bit resources), read field by field into typed
// records. Texts come out in code page 1252; positions and sizes are dialog
// units. Every length is checked: a damaged template throws
// DialogTemplateError naming what is wrong and where.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace win {

// The predefined control classes, as the atoms a template names them by.
enum DialogClassAtom : WORD {
    kButtonAtom = 0x80,
    kEditAtom = 0x81,
    kStaticAtom = 0x82,
    kListBoxAtom = 0x83,
    kScrollBarAtom = 0x84,
    kComboBoxAtom = 0x85,
};

// A field that is absent, an ordinal, or a text.
struct NameOrOrdinal {
    enum class Kind { None, Ordinal, Text };
    Kind kind = Kind::None;
    WORD ordinal = 0;
    std::string text; // code page 1252

    bool isNone() const { return kind == Kind::None; }
    bool isOrdinal() const { return kind == Kind::Ordinal; }
    bool isText() const { return kind == Kind::Text; }
};

struct DialogItemTemplate {
    DWORD helpId = 0; // DIALOGEX only
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    // The control id: a WORD in DIALOG templates (so -1 reads 0xFFFF), a
    // DWORD in DIALOGEX ones.
    DWORD id = 0;
    // The class: an ordinal atom (kButtonAtom ...) or a class name. The names
    // of the predefined classes ("button", "Edit", ...) are turned into their
    // atoms, so that a reader need only look at the atom.
    NameOrOrdinal windowClass;
    NameOrOrdinal title; // text, or an ordinal (a resource id, for icons)
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false; // DIALOGEX
    DWORD helpId = 0;      // DIALOGEX only
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::string caption;  // code page 1252
    bool hasFont = false; // DS_SETFONT was given
    WORD pointSize = 0;
    WORD weight = 0;      // DIALOGEX only (0 otherwise)
    bool italic = false;  // DIALOGEX only
    BYTE charSet = 0;     // DIALOGEX only
    std::string faceName; // code page 1252
    std::vector<DialogItemTemplate> items;
};

class DialogTemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a template (the bytes of an RT_DIALOG resource). Throws
// DialogTemplateError for a damaged one.
DialogTemplate ParseDialogTemplate(const void* data, std::size_t size);

} // namespace win
