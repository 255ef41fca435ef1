#pragma once
// cResourceString: a table of codes and their names, kept in a module as a
// message group: each text of the group is the name of the code that is its
// index (the paper sources and the paper sizes of the printers). Names are
// code page 1252, in the group's order.

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <vector>

class cResourceModule;

class cResourceString : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // The table of message group `id` of the module; a group that is not
    // there or is damaged throws cResourceException.
    cResourceString(const cResourceModule& module, WORD id);
    ~cResourceString() override;

    // The name of `code` into `text`: false, `text` unchanged, when the
    // table names no such code.
    bool CodeToText(WORD code, cString& text) const;
    // The entry whose name is `text` (compared without regard to case), or
    // -1.
    int FindText(const cString& text) const;
    // The code of entry `index`; 0 for an index outside the table.
    WORD GetCode(int index) const;
    std::size_t Count() const { return mEntries.size(); }

private:
    struct Entry {
        WORD code;
        cString name;
    };
    std::vector<Entry> mEntries;
};
