#pragma once
// cResourceModule: the class library's reader of a module's resources, by
// type and id: strings, message groups (text N of group G), custom
// resources, bitmaps, accelerator tables and dialog templates. Texts come
// out in code page 1252. Anything that is not there, or whose bytes are
// damaged, throws cResourceException with a text naming the resource; a
// missing text is never answered with an empty or made-up one.

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"

#include "platform/win/dialog_template.h"
#include "platform/win/wintypes.h"

#include <functional>
#include <string>
#include <vector>

// A device-independent bitmap as the module holds it: the header, the
// colour table and the pixels (the bitmap file without its 14-byte file
// header), with the header's size fields read out.
struct cDibData {
    std::string bytes;
    LONG width = 0;
    LONG height = 0; // negative for a top-down bitmap
    WORD bitCount = 0;
};

class cResourceModule : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // Loads the library named `libraryName` ("ZVWinRes.dll") by the module
    // naming rule and reads from it; the library is freed again with the
    // object. A library that cannot be loaded throws cResourceException
    // (LibraryMissing) with the platform's reason.
    explicit cResourceModule(const cString& libraryName);
    // Reads from a module that is loaded already (the caller's own instance);
    // it is not freed with the object.
    cResourceModule(HINSTANCE instance, const cString& name);
    cResourceModule(const cResourceModule&) = delete;
    cResourceModule& operator=(const cResourceModule&) = delete;
    ~cResourceModule() override;

    HINSTANCE GetInstance() const { return mInstance; }
    const cString& GetName() const { return mName; }

    // String `id` into `target` (replacing its text). A string that is not
    // there throws cResourceException (NotFound); `target` is then unchanged.
    void LoadString(UINT id, cString& target) const;
    cString LoadString(UINT id) const;

    // Text `index` of message group `group` into `target`. A group that is
    // not there, or one without that index, throws cResourceException
    // (NotFound); a group whose bytes end inside an item throws it
    // (Damaged). `target` is unchanged when it throws.
    void LoadGroupString(long group, long index, cString& target) const;
    cString LoadGroupString(long group, long index) const;
    // Every text of message group `group`, in the group's order, with its
    // index; the same refusals as LoadGroupString.
    struct GroupEntry {
        WORD index;
        cString text;
    };
    std::vector<GroupEntry> LoadGroupEntries(long group) const;

    // A copy of the bytes of custom resource `id` of `type`.
    std::string LoadCustom(LPCSTR type, UINT id) const;
    // Whether the module holds custom resource `id` of `type`.
    bool HasCustom(LPCSTR type, UINT id) const;

    // Bitmap `id`; a header that does not fit its bytes throws Damaged.
    cDibData LoadBitmap(UINT id) const;

    // Accelerator table `id` as the window layer's table (the caller frees
    // it with DestroyAcceleratorTable); a table whose size is not a whole
    // number of entries, or that lacks its end mark, throws Damaged.
    HACCEL LoadAccelerators(UINT id) const;

    // Dialog template `id`, parsed into typed records (the window layer
    // builds the dialog from them); a damaged template throws Damaged.
    win::DialogTemplate LoadDialogTemplate(UINT id) const;

private:
    // Hands each item of message group `group` to `take` in order until it
    // answers true (then true); false when none did. Damage is refused at
    // the item it is found in.
    bool ScanGroup(long group, const std::function<bool(WORD, std::u16string&)>& take) const;

    HINSTANCE mInstance = nullptr;
    bool mOwnsInstance = false;
    cString mName;
};
