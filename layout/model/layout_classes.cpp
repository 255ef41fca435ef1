/*
 * Keeps one bit for each possible WORD class ID, so marking a class twice is harmless and no ID is
 * out of range.
 */
#include "layout/model/layout_classes.h"

#include <bitset>

namespace {

std::bitset<65536>& LayoutClasses() {
    static std::bitset<65536> classes;
    return classes;
}

} // namespace

int FileLayoutClass(WORD classID, ClassFactory factory) {
    AcceptInLayouts(classID);
    return RegisterClassFactory(classID, factory);
}

void AcceptInLayouts(WORD classID) {
    LayoutClasses().set(classID);
}

bool IsLayoutClass(WORD classID) {
    return LayoutClasses().test(classID);
}
