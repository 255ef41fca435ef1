#pragma once
// What the database document and its stored forms need of layouts, which
// live above them: the layout model registers an implementation with the
// front end's registry at start-up (SetService). A layout passes through
// here as the class library's object; only the layout model knows it as a
// graphic-object list.

#include "platform/ostrel/object.h"

#include <memory>
#include <string>
#include <string_view>

class cLayoutServices {
public:
    virtual ~cLayoutServices();
    // The layout that a stored form's bytes hold, the caller's. Bytes that
    // are not a layout throw cStreamException (Damaged), and nothing of them
    // is kept.
    virtual std::unique_ptr<cObject> ReadLayout(std::string_view bytes) const = 0;
    // The stored form of a layout that ReadLayout made (or the layout model
    // built); another object throws cException.
    virtual std::string WriteLayout(const cObject& layout) const = 0;
};
