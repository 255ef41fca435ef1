/*
 * Keeps a copy of one message group as a list of code and name pairs and searches it from front to
 * back, so the first match wins when a code or name occurs twice.
 */
#include "platform/ostrel/resource_string.h"

#include "platform/ostrel/resource_module.h"

OSTREL_DEFINE_CLASS(cResourceString, cObject)

cResourceString::cResourceString(const cResourceModule& module, WORD id) {
    for (cResourceModule::GroupEntry& entry : module.LoadGroupEntries(id))
        mEntries.push_back(Entry{entry.index, std::move(entry.text)});
}

cResourceString::~cResourceString() = default;

bool cResourceString::CodeToText(WORD code, cString& text) const {
    for (const Entry& entry : mEntries)
        if (entry.code == code) {
            text = cString::cStringCopy(entry.name);
            return true;
        }
    return false;
}

int cResourceString::FindText(const cString& text) const {
    for (std::size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].name.CompareText(text, 0) == 0)
            return static_cast<int>(i);
    return -1;
}

WORD cResourceString::GetCode(int index) const {
    // The -1 of FindText may be passed straight in and yields 0, which can also be a stored code.
    if (index < 0 || static_cast<std::size_t>(index) >= mEntries.size())
        return 0;
    return mEntries[static_cast<std::size_t>(index)].code;
}
