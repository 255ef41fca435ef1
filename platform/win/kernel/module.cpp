// Modules: the program and its shared libraries as Windows instances, loaded
// by the one naming rule, with their start and exit entries and the resource
// images their builds embed.
#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"
#include "platform/win/resource_image.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The heap size a library's definition would give it; libraries refuse a
// start with a heap of 0, and nothing else reads the figure here.
constexpr WORD kLibraryHeapSize = 8192;

using LibMainProc = int (*)(HINSTANCE, WORD, WORD, LPSTR);
using WepProc = int (*)(int);

// The address of a Module is the HINSTANCE handed to callers. `refs`, `handle` and `started`
// change together under the table's mutex. A module that was linked in, or the program itself, can
// have a record with `refs` 0 and no handle, so a null handle does not mean unloaded; a null `map`
// does.
struct Module {
    std::string path;                     // full path, UTF-8
    std::string mapName;                  // the loader's name for it, to notice reuse
    const struct link_map* map = nullptr; // null once the module is unloaded
    void* handle = nullptr;               // our own dlopen reference while refs > 0
    int refs = 0;                         // LoadLibrary references
    bool started = false;                 // LibMain has run and WEP has not
    bool isProgram = false;
};

// Holds a record for each module seen so far. The methods that read or change `all` and `byMap` do
// not lock; their callers hold `mutex`. It is not recursive, so LibMain, WEP and the loader's open
// and close calls on libraries are run without it, since they can come back into functions here
// that take it.
class ModuleTable {
public:
    static ModuleTable& instance() {
        static ModuleTable* table = new ModuleTable; // outlives every static destructor
        return *table;
    }

    std::mutex mutex;
    // Records are never freed, so an instance handle stays a valid address
    // for the whole run; a freed module's record keeps map == nullptr.
    std::vector<std::unique_ptr<Module>> all;
    // Holds loaded modules only. Once a library is gone its entry must go too, or a later library
    // at the same loader address could be taken for it.
    std::map<const struct link_map*, Module*> byMap;

    // The handle is compared with known records and never dereferenced, so a made-up value just
    // gives null. A record of an unloaded module is still found; callers have to look at `map` or
    // `refs` themselves.
    Module* fromInstance(HINSTANCE instance) {
        auto* wanted = reinterpret_cast<Module*>(instance);
        for (auto& m : all)
            if (m.get() == wanted)
                return m.get();
        return nullptr;
    }

    // The record of a loaded module, made on first sight. Caller holds the mutex.
    Module* forMap(const struct link_map* map, const std::string& knownPath) {
        // The loader may give a freed entry's address to another library, so the address alone
        // does not identify a module; the name has to agree as well.
        const std::string name = map->l_name ? map->l_name : "";
        auto it = byMap.find(map);
        if (it != byMap.end()) {
            if (it->second->mapName == name)
                return it->second;
            // The loader reused the entry for another library.
            it->second->map = nullptr;
            byMap.erase(it);
        }
        auto module = std::make_unique<Module>();
        module->map = map;
        module->mapName = name;
        // The loader lists the main program under an empty name, which is how it is told from the
        // libraries.
        module->isProgram = name.empty();
        if (!knownPath.empty()) {
            module->path = knownPath;
        } else if (module->isProgram) {
            module->path = ProgramFile();
        } else {
            char resolved[PATH_MAX];
            module->path = realpath(name.c_str(), resolved) ? resolved : name;
        }
        // The plain pointer is taken before the move empties `module`. Growth of the vector moves
        // the owning pointers but not the records, so this address stays good.
        Module* raw = module.get();
        all.push_back(std::move(module));
        byMap[map] = raw;
        return raw;
    }

    Module* program() {
        const struct link_map* map = nullptr;
        // The executable's own entry is the first of the loader's list.
        void* self = dlopen(nullptr, RTLD_LAZY);
        if (self) {
            dlinfo(self, RTLD_DI_LINKMAP, &map);
            // The reference can be given back before `map` is used, because the program's own
            // loader entry lasts as long as the process.
            dlclose(self);
        }
        return map ? forMap(map, "") : nullptr;
    }

    static std::string ProgramFile() {
        char buffer[PATH_MAX];
        // readlink adds no terminator, so the string is built from the returned length.
        ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n <= 0)
            return {};
        return std::string(buffer, static_cast<std::size_t>(n));
    }
};

// Resource images, by the loader entry of the module that holds them. Apart
// from the module table, because images register while the loader runs a
// library's constructors, in the middle of LoadLibrary.
class ResourceRegistry {
public:
    static ResourceRegistry& instance() {
        static ResourceRegistry* registry = new ResourceRegistry;
        return *registry;
    }

    // `bytes` is the address given at registration and the key for removing the image. `parsed`
    // sits behind a pointer so that the ResourceImage keeps its address when the vector grows.
    struct Image {
        const void* bytes;
        std::unique_ptr<win::ResourceImage> parsed;
    };
    std::mutex mutex;
    std::map<const struct link_map*, std::vector<Image>> images;
};

thread_local std::string tLastError;

// Finds the module whose mapped range holds the address. Null means the address belongs to no
// loaded module, heap memory for example.
const struct link_map* MapOf(const void* address) {
    Dl_info info;
    struct link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return nullptr;
    return map;
}

// Changes only A to Z, whatever the locale; bytes of UTF-8 characters pass through unchanged.
std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Finds an entry among the module's images; the caller keeps the registry
// locked while it uses the entry.
template <typename Fn> auto WithImages(HINSTANCE instance, Fn fn) -> decltype(fn(nullptr)) {
    // The loader entry is copied out under the table's lock, which is released before the
    // registry's is taken. The two are never held together here, so no lock order has to be kept.
    // `fn` gets null for an unknown or unloaded module and for one without images, and it must not
    // call anything that locks the registry again.
    const struct link_map* map = nullptr;
    {
        auto& table = ModuleTable::instance();
        std::lock_guard lock(table.mutex);
        Module* module = table.fromInstance(instance);
        if (module)
            map = module->map;
    }
    auto& registry = ResourceRegistry::instance();
    std::lock_guard lock(registry.mutex);
    if (!map)
        return fn(nullptr);
    auto it = registry.images.find(map);
    return fn(it == registry.images.end() ? nullptr : &it->second);
}

// dlsym also searches a library's dependencies. Without the owner check, a library with no WEP of
// its own could run the WEP of a library it links to.
void* LookUp(Module* module, const void* handle, const char* name) {
    void* symbol = dlsym(const_cast<void*>(handle), name);
    if (!symbol)
        return nullptr;
    // Only the module's own definition counts, not one found through its
    // dependencies or the global scope.
    if (MapOf(symbol) != module->map)
        return nullptr;
    return symbol;
}

} // namespace

namespace win {

std::string LastErrorText() {
    return tLastError;
}

void SetLastErrorText(std::string text) {
    tLastError = std::move(text);
}

std::string ProgramDirectory() {
    // Worked out once, on the first call, and kept. If the program's path cannot be read the
    // string is empty, has no slash, and the result is the current directory.
    static const std::string dir = [] {
        std::string file = ModuleTable::ProgramFile();
        auto slash = file.rfind('/');
        if (slash == std::string::npos)
            return std::string(".");
        return slash == 0 ? std::string("/") : file.substr(0, slash);
    }();
    return dir;
}

std::string ResolveModulePath(std::string_view name) {
    std::string dir;
    std::string_view base = name;
    const auto slash = name.rfind('/');
    if (slash != std::string_view::npos) {
        dir = std::string(name.substr(0, slash));
        base = name.substr(slash + 1);
    } else {
        dir = ProgramDirectory();
    }
    if (base.empty() || base == "." || base == "..")
        return {};
    std::string stem;
    std::string suffix;
    const auto dot = base.rfind('.');
    if (dot == std::string_view::npos) {
        stem = LowerAscii(base);
        suffix = ".so";
    } else {
        const std::string ext = LowerAscii(base.substr(dot));
        if (ext == ".dll")
            suffix = ".so";
        else if (ext != ".exe")
            return {};
        stem = LowerAscii(base.substr(0, dot));
    }
    if (stem.empty())
        return {};
    // A name such as /x.dll leaves `dir` empty, since nothing precedes its slash; that stands for
    // the root. The result therefore has a slash in every case, and dlopen takes it as a path
    // instead of searching the library directories.
    if (dir != "/" && !dir.empty())
        dir += '/';
    else
        dir = "/";
    return dir + stem + suffix;
}

HINSTANCE ModuleFromAddress(const void* address) {
    const struct link_map* map = MapOf(address);
    if (!map)
        return nullptr;
    auto& table = ModuleTable::instance();
    std::lock_guard lock(table.mutex);
    // Makes the record if this is the first sight of the module, so code in a library that was
    // linked in, not loaded by LoadLibrary, gets an instance too.
    return reinterpret_cast<HINSTANCE>(table.forMap(map, ""));
}

// The image's own address tells which module it belongs to, so it must lie in that module's mapped
// data. Failures are printed and swallowed: the module still loads, but lookups won't find this
// image.
void RegisterModuleResources(const void* image, std::size_t size) noexcept {
    try {
        const struct link_map* map = MapOf(image);
        if (!map) {
            std::fprintf(stderr, "resources: no module holds the image at %p\n", image);
            return;
        }
        // Parsed before the lock is taken, so an exception from a bad image leaves the registry
        // unchanged.
        auto parsed = std::make_unique<ResourceImage>(image, size);
        auto& registry = ResourceRegistry::instance();
        std::lock_guard lock(registry.mutex);
        registry.images[map].push_back({image, std::move(parsed)});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "resources: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "resources: the image could not be registered\n");
    }
}

void UnregisterModuleResources(const void* image) noexcept {
    auto& registry = ResourceRegistry::instance();
    std::lock_guard lock(registry.mutex);
    for (auto it = registry.images.begin(); it != registry.images.end(); ++it) {
        auto& list = it->second;
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [&](const ResourceRegistry::Image& i) { return i.bytes == image; }),
            list.end());
        if (list.empty()) {
            // Erasing the map entry invalidates `it`, so the loop has to be left here.
            registry.images.erase(it);
            return;
        }
    }
}

} // namespace win

// Opens the library first and then settles, under the lock, whether this is the first reference.
// Only the call that takes `refs` from 0 to 1 keeps the dlopen handle and runs LibMain. Failures
// return null with a text for LastErrorText, and success clears that text.
HINSTANCE LoadLibrary(LPCSTR libFileName) {
    if (libFileName == nullptr || *libFileName == '\0') {
        win::SetLastErrorText("LoadLibrary: no module name");
        return nullptr;
    }
    const std::string path = win::ResolveModulePath(win::FileSystemName(libFileName));
    if (path.empty()) {
        win::SetLastErrorText(std::string("LoadLibrary: \"") + libFileName +
                              "\" is not a module name (NAME.DLL)");
        return nullptr;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        win::SetLastErrorText("LoadLibrary: no module " + path);
        return nullptr;
    }
    // RTLD_NOW makes a library with an unresolved function fail here instead of at a later call,
    // and RTLD_LOCAL keeps its names from satisfying other libraries. The library's constructors
    // run inside this call, so the table must not be locked yet.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        win::SetLastErrorText(std::string("LoadLibrary: ") + (why ? why : path));
        return nullptr;
    }
    const struct link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) {
        dlclose(handle);
        win::SetLastErrorText("LoadLibrary: no loader entry for " + path);
        return nullptr;
    }

    auto& table = ModuleTable::instance();
    Module* module = nullptr;
    bool start = false;
    {
        std::lock_guard lock(table.mutex);
        module = table.forMap(map, path);
        // However often a library is loaded, the loader sees one reference from here: three calls
        // leave `refs` at 3 with two of the three handles closed again.
        if (module->refs > 0) {
            ++module->refs;
            dlclose(handle); // one reference of ours is kept, taken the first time
            win::SetLastErrorText("");
            return reinterpret_cast<HINSTANCE>(module);
        }
        module->handle = handle;
        module->refs = 1;
        start = !module->started;
        // Set before LibMain runs, while the lock is held, so a nested or parallel LoadLibrary of
        // the same library only counts up and does not start it twice.
        module->started = true;
    }
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(module);
    if (start) {
        auto libMain = reinterpret_cast<LibMainProc>(LookUp(module, handle, "LibMain"));
        char commandLine[1] = {'\0'};
        // A library without LibMain counts as started. Only a result of 0 refuses, and then the
        // record is reset before the library is closed.
        if (libMain && libMain(instance, 0, kLibraryHeapSize, commandLine) == 0) {
            {
                std::lock_guard lock(table.mutex);
                module->refs = 0;
                module->handle = nullptr;
                module->started = false;
            }
            dlclose(handle);
            // RTLD_NOLOAD loads nothing: it gives a handle only if the library is still in memory,
            // held by someone else. In that case the record keeps its `map`; otherwise the loader
            // entry is gone and the record is detached from it.
            void* still = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
            std::lock_guard lock(table.mutex);
            if (still) {
                dlclose(still);
            } else if (module->map) {
                table.byMap.erase(module->map);
                module->map = nullptr;
            }
            win::SetLastErrorText("LoadLibrary: the start of " + path + " refused");
            return nullptr;
        }
    }
    win::SetLastErrorText("");
    return instance;
}

// Counts down, and only the last reference runs WEP and closes the library. An unknown instance or
// one with no references is ignored, so extra calls cannot take the count below 0.
void FreeLibrary(HINSTANCE instance) {
    auto& table = ModuleTable::instance();
    void* handle = nullptr;
    bool stop = false;
    Module* module = nullptr;
    {
        std::lock_guard lock(table.mutex);
        module = table.fromInstance(instance);
        if (!module || module->refs == 0)
            return;
        if (--module->refs > 0)
            return;
        // The handle is moved out of the record under the lock, so one caller alone closes it. The
        // Module pointer can be used after the lock is released because records are never freed.
        handle = module->handle;
        module->handle = nullptr;
        stop = module->started;
        module->started = false;
    }
    if (stop) {
        // WEP has to run before dlclose, while its code is still mapped, and without the lock, as
        // it may call back into these functions.
        auto wep = reinterpret_cast<WepProc>(LookUp(module, handle, "WEP"));
        if (wep)
            wep(0);
    }
    dlclose(handle);
    // A library that is also linked at load time stays; its record stays good.
    void* still = dlopen(module->path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    std::lock_guard lock(table.mutex);
    if (still) {
        dlclose(still);
    } else if (module->map) {
        table.byMap.erase(module->map);
        module->map = nullptr;
    }
}

FARPROC GetProcAddress(HINSTANCE instance, LPCSTR procName) {
    // Small integers in place of a name are ordinals. They must be caught here, because dlsym
    // would read them as string addresses.
    if (procName == nullptr || IS_INTRESOURCE(procName)) {
        win::SetLastErrorText("GetProcAddress: entries are found by name only");
        return nullptr;
    }
    Module* module = nullptr;
    void* handle = nullptr;
    std::string path;
    bool isProgram = false;
    {
        auto& table = ModuleTable::instance();
        std::lock_guard lock(table.mutex);
        module = table.fromInstance(instance);
        if (!module || !module->map) {
            win::SetLastErrorText("GetProcAddress: not a loaded module");
            return nullptr;
        }
        handle = module->handle;
        path = module->path;
        isProgram = module->isProgram;
    }
    // The program and linked-in libraries have no handle in their record, so one is borrowed for
    // the lookup. Closing it afterwards doesn't unload them, and the entry found stays callable.
    // For the program, dlsym sees only the names in its dynamic symbol table.
    void* temporary = nullptr;
    if (!handle) {
        temporary = dlopen(isProgram ? nullptr : path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        handle = temporary;
    }
    void* symbol = handle ? LookUp(module, handle, procName) : nullptr;
    FARPROC proc = reinterpret_cast<FARPROC>(symbol);
    if (temporary)
        dlclose(temporary);
    win::SetLastErrorText(proc ? "" : std::string("GetProcAddress: no entry ") + procName);
    return proc;
}

// A null instance stands for the program. The path is converted by SystemFileName and cut to fit:
// a size of 8 gives at most 7 bytes and the terminator. The result counts the bytes without the
// terminator, and is 0 for an unknown instance.
int GetModuleFileName(HINSTANCE instance, LPSTR fileName, int size) {
    if (fileName == nullptr || size <= 0)
        return 0;
    std::string path;
    {
        auto& table = ModuleTable::instance();
        std::lock_guard lock(table.mutex);
        Module* module = instance ? table.fromInstance(instance) : table.program();
        if (!module) {
            fileName[0] = '\0';
            return 0;
        }
        path = module->path;
    }
    const std::string text = win::SystemFileName(path);
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(fileName, text.data(), n);
    fileName[n] = '\0';
    return static_cast<int>(n);
}

// Unlike LoadLibrary this never loads and adds no reference: the handle is closed at once and
// `refs` is left alone. The caller must not match it with a FreeLibrary, which would take away
// someone else's reference.
HMODULE GetModuleHandle(LPCSTR moduleName) {
    auto& table = ModuleTable::instance();
    if (moduleName == nullptr) {
        std::lock_guard lock(table.mutex);
        return reinterpret_cast<HMODULE>(table.program());
    }
    const std::string path = win::ResolveModulePath(win::FileSystemName(moduleName));
    if (path.empty())
        return nullptr;
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    const struct link_map* map = nullptr;
    // The result isn't tested because `map` stays null if the call fails, and that is checked
    // below.
    dlinfo(handle, RTLD_DI_LINKMAP, &map);
    dlclose(handle);
    if (!map)
        return nullptr;
    std::lock_guard lock(table.mutex);
    return reinterpret_cast<HMODULE>(table.forMap(map, path));
}

// Code finds its data without a per-instance thunk here, so the procedure's own address serves and
// FreeProcInstance has nothing to undo.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}

void FreeProcInstance(FARPROC) {}

// ---- resources ---------------------------------------------------------------

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    // Images are tried in the order they were registered and the first match wins. The HRSRC is
    // the address of the entry itself, which is why LoadResource and SizeofResource check it again
    // before use.
    const win::ResourceEntry* found =
        WithImages(instance, [&](std::vector<ResourceRegistry::Image>* images) {
            const win::ResourceEntry* entry = nullptr;
            if (images)
                for (auto& image : *images)
                    if ((entry = image.parsed->Find(type, name)) != nullptr)
                        break;
            return entry;
        });
    win::SetLastErrorText(found ? "" : "FindResource: no such resource");
    return reinterpret_cast<HRSRC>(const_cast<win::ResourceEntry*>(found));
}

namespace {

// Accepts a handle only if one of this instance's images contains it; one from another module
// gives null. The pointer is passed to Contains and not dereferenced here.
const win::ResourceEntry* CheckedEntry(HINSTANCE instance, HRSRC resource) {
    const auto* entry = reinterpret_cast<const win::ResourceEntry*>(resource);
    return WithImages(instance, [&](std::vector<ResourceRegistry::Image>* images) {
        if (images)
            for (auto& image : *images)
                if (image.parsed->Contains(entry))
                    return entry;
        return static_cast<const win::ResourceEntry*>(nullptr);
    });
}

} // namespace

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
    const win::ResourceEntry* entry = CheckedEntry(instance, resource);
    if (!entry)
        return nullptr;
    // The bytes are the module's read-only data: the "handle" is their address.
    return const_cast<BYTE*>(entry->data);
}

// LoadResource already returned the address of the bytes, so there is nothing to lock or convert.
// The address is good only while the module stays loaded.
void* LockResource(HGLOBAL resource) {
    return resource;
}

// LoadResource allocates nothing, so nothing is released.
BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
    const win::ResourceEntry* entry = CheckedEntry(instance, resource);
    return entry ? entry->size : 0;
}

// Goes back from the data's address to its size, searching every image of every module. Only the
// exact start of a resource matches; a pointer into its middle gives 0.
DWORD win::ResourceSizeAt(const void* data) {
    if (data == nullptr)
        return 0;
    auto& registry = ResourceRegistry::instance();
    std::lock_guard lock(registry.mutex);
    for (const auto& [map, images] : registry.images)
        for (const auto& image : images)
            for (const win::ResourceEntry& entry : image.parsed->entries())
                if (entry.data == data)
                    return entry.size;
    return 0;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    if (buffer == nullptr || bufferMax <= 0)
        return 0;
    std::u16string text;
    // FindString fills `text`, a string of this function's own, so it can be converted after the
    // registry's lock is released.
    const bool found = WithImages(instance, [&](std::vector<ResourceRegistry::Image>* images) {
        if (images)
            for (auto& image : *images)
                if (image.parsed->FindString(id, text))
                    return true;
        return false;
    });
    if (!found) {
        buffer[0] = '\0';
        return 0;
    }
    const std::string narrow = win::Utf16ToCp1252(text);
    // Cut after the conversion, when each character is one byte, so none can be split. With a
    // buffer of 4, "Hello" is stored as "Hel" and 3 is returned. An empty string that exists also
    // returns 0, just like a missing one.
    const std::size_t n = std::min(narrow.size(), static_cast<std::size_t>(bufferMax - 1));
    std::memcpy(buffer, narrow.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
