#pragma once
// cExcObject: the exception layer's minimal object base, whose only virtual
// operation is its destructor. The guards that hold Windows resources, the
// wait cursor and the preferences derive from it. Unwinding destroys such an
// object like any other automatic object of the block it lives in.
//
// Stand-in: the class library's core does not define this base yet; when it
// does, this header is to be replaced by the library's.

class cExcObject {
public:
    cExcObject() = default;
    cExcObject(const cExcObject&) = default;
    cExcObject& operator=(const cExcObject&) = default;
    virtual ~cExcObject() = default;
};
