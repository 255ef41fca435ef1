#pragma once
// The class library's clipboard: data kinds (cClipboardFormat), each turning
// a program object into a handle of one clipboard format and such a handle
// back into a new object, and the clipboard document (cClipboardDocument)
// that holds them and moves the handles to and from the Windows clipboard.
//
// What comes from the clipboard is outside input: a data kind reads a block
// field by field within its size, and refuses what does not fit with an
// exception; the document then pastes nothing.

#include "platform/ostrel/visual/document.h"

#include "platform/win/windows.h"

#include <memory>
#include <span>
#include <vector>

class cClipboardFormat : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    explicit cClipboardFormat(UINT format) : mFormat(format) {}
    ~cClipboardFormat() override;

    UINT GetFormat() const { return mFormat; }

    // The object as a handle of the format (a global memory block, a bitmap
    // for CF_BITMAP), the caller's until it hands it to the clipboard.
    // Throws when the object cannot be made into one (and frees what it made).
    virtual HANDLE MakeClipboardData(const cObject* object) = 0;
    // A new object, the caller's, from a handle of the format, which is not
    // freed. Throws when the handle's data cannot be read.
    virtual std::unique_ptr<cObject> MakeObject(HANDLE data) = 0;

private:
    UINT mFormat;
};

class cClipboardDocument : public cDocument {
    OSTREL_DECLARE_CLASS()
public:
    explicit cClipboardDocument(cEventHandler* owner);
    ~cClipboardDocument() override;

    // The number of a registered clipboard format: the same name always
    // gives the same number.
    static UINT RegisterFormat(const char* name);

    // Adds a data kind, which the document owns from then on.
    void AddDataKind(std::unique_ptr<cClipboardFormat> kind);
    // The first data kind of the format, or null.
    cClipboardFormat* FindDataKind(UINT format) const;
    const std::vector<std::unique_ptr<cClipboardFormat>>& GetDataKinds() const { return mKinds; }

    // Puts the object on the clipboard in each of the formats (those
    // without a data kind are passed over): the clipboard is emptied first
    // and holds the new data when all are made. A data kind that throws
    // leaves the clipboard empty, frees what was made and passes the
    // exception on; a clipboard that cannot be opened throws cCodedException (0, 0).
    void Put(const cObject* object, std::span<const UINT> formats);
    // The first of the formats that the clipboard holds and a data kind
    // reads, or 0.
    UINT FirstAvailable(std::span<const UINT> formats) const;
    // A new object from the clipboard's data of the format, the caller's;
    // null when the clipboard holds none. Data that cannot be read (the
    // clipboard holds the format but refuses to give it, or its data kind
    // refuses it) throws cStreamException (Damaged), and nothing is pasted.
    std::unique_ptr<cObject> Get(UINT format);

private:
    std::vector<std::unique_ptr<cClipboardFormat>> mKinds;
};
