/*
 * Routes import and export calls to the filter library that offers the control block's format id.
 * Libraries are loaded on demand, checked for the exports their kind needs, and kept in one
 * process-wide Engine, along with the open imports and the last message. An import is opened, read
 * record by record and closed: the open step notes which library serves the block, and reads and
 * the close find it by the block's address. An export leaves no such entry, so each call looks its
 * library up again by directory and format id.
 */
#include "platform/iexdb/iexdb.h"

#include "platform/win/kernel.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// The known names of the filter libraries, in the order their formats are
// listed and tried. The text import takes any file that opens, so it comes last.
const char* const kImportLibraries[] = {"WKSIN.DLL", "DBFIN.DLL", "TXTIN.DLL"};
// If two libraries list the same format id, the earlier name wins, because LibraryOfFormat stops
// at its first match.
const char* const kExportLibraries[] = {"WKSOUT.DLL", "DBFOUT.DLL", "TXTOUT.DLL"};

// One loaded library with its format table and entry points. Which pointers must be set depends on
// the kind it was loaded for; `prompt` and `message` may be null in either kind, so callers test
// those two first.
struct FilterLibrary {
    std::string name;
    HINSTANCE instance = nullptr;
    std::vector<IEFORMATINFO> formats;
    IEGETLOCALFORMATINFOPROC getFormats = nullptr;
    IEPROMPTUSERPROC prompt = nullptr;
    IMHANDLESOURCEFILEPROC handlesSource = nullptr;
    IMOPENIMPFILEPROC openImport = nullptr;
    IMFILTERFILEPROC filterFile = nullptr;
    IMCLOSEIMPFILEPROC closeImport = nullptr;
    EXFILTERFILEPROC exportFile = nullptr;
    IEGETMESSAGEPROC message = nullptr;

    // The pointer aims into `formats`, which does not change once the library is cached, so it
    // stays valid as long as the library does.
    const IEFORMATINFO* Format(WORD id) const {
        for (const IEFORMATINFO& f : formats)
            if (f.formatId == id)
                return &f;
        return nullptr;
    }
};

// Shared by all calls without a lock, so callers must not run two at once. `openSources` holds
// plain pointers into `libraries`; they stay valid because entries there are never removed.
struct Engine {
    // Libraries by their path (directory and name), loaded once.
    std::map<std::string, std::unique_ptr<FilterLibrary>> libraries;
    // The library whose source each import block has open.
    std::map<const IMCONTROLBLOCK*, FilterLibrary*> openSources;
    std::string message;
};

Engine& engine() {
    static Engine* e = new Engine; // lives to the process's end with its libraries
    return *e;
}

// The cast checks nothing: `Proc` must match the export's real signature. A missing export gives
// null.
template <typename Proc> Proc Lookup(HINSTANCE instance, const char* name) {
    return reinterpret_cast<Proc>(GetProcAddress(instance, name));
}

// The directory text of a block field (cut at its size), without a trailing "/".
std::string Directory(const char* text, std::size_t size) {
    // The bound lets a field filled to its last byte, with no NUL, be read without running past
    // it.
    std::size_t n = 0;
    while (n < size && text[n] != '\0')
        ++n;
    std::string dir(text, n);
    // "filters//" becomes "filters", while a lone "/" is kept, since cutting it would turn the
    // root into the empty directory.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// The library of this name in the directory, loaded and asked for its
// formats the first time; nullptr when it is not there or is not a filter of
// this kind.
FilterLibrary* Library(const std::string& directory, const char* name, WORD kind) {
    // The path is also the cache key, so two spellings of one directory, such as "a" and "./a",
    // give two entries.
    const std::string path = directory.empty() ? std::string(name) : directory + "/" + name;
    auto& libs = engine().libraries;
    // A hit skips the check of the kind. That holds because no name stands in both lists, so an
    // entry is only ever asked for with the kind it was checked for.
    auto it = libs.find(path);
    if (it != libs.end())
        return it->second.get();

    auto lib = std::make_unique<FilterLibrary>();
    lib->name = path;
    lib->instance = LoadLibrary(path.c_str());
    if (lib->instance != nullptr) {
        lib->getFormats = Lookup<IEGETLOCALFORMATINFOPROC>(lib->instance, "IEGETLOCALFORMATINFO");
        lib->prompt = Lookup<IEPROMPTUSERPROC>(lib->instance, "IEPROMPTUSER");
        lib->handlesSource = Lookup<IMHANDLESOURCEFILEPROC>(lib->instance, "IMHANDLESOURCEFILE");
        lib->openImport = Lookup<IMOPENIMPFILEPROC>(lib->instance, "IMOPENIMPFILE");
        lib->filterFile = Lookup<IMFILTERFILEPROC>(lib->instance, "IMFILTERFILE");
        lib->closeImport = Lookup<IMCLOSEIMPFILEPROC>(lib->instance, "IMCLOSEIMPFILE");
        lib->exportFile = Lookup<EXFILTERFILEPROC>(lib->instance, "EXFILTERFILE");
        lib->message = Lookup<IEGETMESSAGEPROC>(lib->instance, "IEGETMESSAGE");
        const bool complete = lib->getFormats != nullptr &&
                              (kind == IE_KIND_IMPORT ? lib->handlesSource && lib->openImport &&
                                                            lib->filterFile && lib->closeImport
                                                      : lib->exportFile != nullptr);
        if (complete) {
            // The filter is given only a pointer, not a size, so the table must have its full 50
            // entries before the call.
            std::vector<IEFORMATINFO> table(IE_MAX_FORMATS);
            SHORT n = lib->getFormats(table.data());
            // A negative count would turn into a huge size in the cast below, and one above 50
            // would make resize add empty records. So -1 becomes 0 and 60 becomes 50.
            if (n < 0)
                n = 0;
            if (n > static_cast<SHORT>(IE_MAX_FORMATS))
                n = static_cast<SHORT>(IE_MAX_FORMATS);
            table.resize(static_cast<std::size_t>(n));
            for (IEFORMATINFO& f : table)
                f.name[sizeof f.name - 1] = '\0';
            lib->formats = std::move(table);
        } else {
            // GetLibraryFormats keeps this text in place of its own "not installed" message, so
            // the user learns that the library was there but did not fit.
            engine().message = path + " is not a filter library of this kind.";
            FreeLibrary(lib->instance);
            lib->instance = nullptr;
        }
    }
    // Taken before `lib` is moved into the map. Moving the unique_ptr does not move the object, so
    // the pointer stays good.
    FilterLibrary* result = lib->instance != nullptr ? lib.get() : nullptr;
    // A library that is not there is remembered as absent only for this run
    // of lookups: it may be installed later, so it is not cached.
    if (result != nullptr)
        libs.emplace(path, std::move(lib));
    return result;
}

// Loads every library of the kind, where LibraryOfFormat stops early. Absent ones are left out, so
// a partial installation still works.
std::vector<FilterLibrary*> Libraries(const std::string& directory, WORD kind) {
    std::vector<FilterLibrary*> found;
    // This compiles only while both lists have the same length; a name added to just one of them
    // turns the result into a pointer, which the loop cannot walk.
    const auto& names = kind == IE_KIND_IMPORT ? kImportLibraries : kExportLibraries;
    for (const char* name : names)
        if (FilterLibrary* lib = Library(directory, name, kind))
            found.push_back(lib);
    return found;
}

// The first library of the kind that offers the format; the libraries after
// it are not loaded for it.
FilterLibrary* LibraryOfFormat(const std::string& directory, WORD kind, WORD formatId) {
    const auto& names = kind == IE_KIND_IMPORT ? kImportLibraries : kExportLibraries;
    for (const char* name : names)
        if (FilterLibrary* lib = Library(directory, name, kind);
            lib != nullptr && lib->Format(formatId) != nullptr)
            return lib;
    return nullptr;
}

// Takes the filter's message for the call just made.
void TakeMessage(const FilterLibrary* lib) {
    // Cleared first, so that a filter with no message export, or with nothing to say, does not
    // leave an older text standing.
    engine().message.clear();
    if (lib == nullptr || lib->message == nullptr)
        return;
    char buffer[1024];
    // The first NUL covers a filter that writes nothing, the one after the call a filter that
    // fills the buffer; at most 1,023 characters are kept.
    buffer[0] = '\0';
    lib->message(buffer, static_cast<SHORT>(sizeof buffer));
    buffer[sizeof buffer - 1] = '\0';
    if (buffer[0] != '\0')
        engine().message = buffer;
}

// The key is the block's address, not its content, so a block must stay where it is from open to
// close.
FilterLibrary* OpenLibrary(const IMCONTROLBLOCK* block) {
    auto& open = engine().openSources;
    auto it = open.find(block);
    return it == open.end() ? nullptr : it->second;
}

void CloseSource(IMCONTROLBLOCK* block) {
    auto& open = engine().openSources;
    auto it = open.find(block);
    if (it == open.end())
        return;
    FilterLibrary* lib = it->second;
    // The entry goes before the filter is called, so the block counts as closed whatever the
    // filter's close does. Its status is dropped.
    open.erase(it);
    lib->closeImport(block);
}

SHORT OpenSource(IMCONTROLBLOCK* block, bool prompt) {
    engine().message.clear();
    // Opening again on the same block first closes the old source, through the library noted for
    // it, even if formatId has changed since.
    CloseSource(block);
    const std::string dir = Directory(block->filterDirectory, sizeof block->filterDirectory);
    FilterLibrary* lib = LibraryOfFormat(dir, IE_KIND_IMPORT, block->formatId);
    if (lib == nullptr) {
        engine().message = "No import filter for format " + std::to_string(block->formatId) +
                           " is installed in \"" + dir + "\".";
        return IEERR_CANNOT_OPEN;
    }
    // Cannot be null here: LibraryOfFormat only returns a library that lists this id.
    const IEFORMATINFO* format = lib->Format(block->formatId);
    if (prompt && format->hasOptions != 0 && lib->prompt != nullptr) {
        const SHORT result = lib->prompt(block);
        // Only a negative answer stops the open; zero and positive ones go on to openImport.
        if (result < 0) {
            TakeMessage(lib);
            return result;
        }
    }
    const SHORT status = lib->openImport(block);
    TakeMessage(lib);
    if (status != 0)
        return status;
    // Noted only after success, so a failed open leaves nothing to close.
    engine().openSources[block] = lib;
    return 0;
}

SHORT ReadRecord(IMCONTROLBLOCK* block) {
    FilterLibrary* lib = OpenLibrary(block);
    if (lib == nullptr) {
        engine().message = "No source is open for this import.";
        return IEERR_CANNOT_OPEN;
    }
    const SHORT status = lib->filterFile(block);
    // The restart request serves one read, even a failed one; left set, it would send the next
    // read back to the source's beginning. `recordWanted` is not advanced here.
    block->restart = 0;
    TakeMessage(lib);
    return status;
}

// With `prompt` false this only tests that a filter for the format can be loaded. Otherwise the
// prompt's answer is returned as it is, positive values included, unlike in OpenSource.
SHORT FindExport(EXCONTROLBLOCK* block, bool prompt) {
    engine().message.clear();
    const std::string dir = Directory(block->filterDirectory, sizeof block->filterDirectory);
    FilterLibrary* lib = LibraryOfFormat(dir, IE_KIND_EXPORT, block->formatId);
    if (lib == nullptr) {
        engine().message = "No export filter for format " + std::to_string(block->formatId) +
                           " is installed in \"" + dir + "\".";
        return IEERR_CANNOT_OPEN;
    }
    if (!prompt)
        return 0;
    const IEFORMATINFO* format = lib->Format(block->formatId);
    if (format->hasOptions == 0 || lib->prompt == nullptr)
        return 0;
    const SHORT result = lib->prompt(block);
    TakeMessage(lib);
    return result;
}

// Keeps exceptions from reaching the front end. As a signed 16-bit number IEERR_NO_MEMORY is
// -28411, so even functions that return a count from 0 to 50 can pass it on unambiguously. The
// message text is left as it was.
template <typename F> SHORT Guarded(F&& f) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    } catch (...) {
        return IEERR_CANNOT_OPEN;
    }
}

} // namespace

// `table` needs room for IE_MAX_FORMATS records; formats beyond that are dropped. A null table or
// unknown kind gives 0, and a null directory counts as an empty one.
SHORT IexGetFormats(WORD kind, LPCSTR directory, IEFORMATINFO* table) {
    return Guarded([&]() -> SHORT {
        engine().message.clear();
        if (table == nullptr || (kind != IE_KIND_IMPORT && kind != IE_KIND_EXPORT))
            return 0;
        const std::string dir =
            directory == nullptr ? std::string() : Directory(directory, std::strlen(directory));
        std::size_t n = 0;
        for (FilterLibrary* lib : Libraries(dir, kind))
            for (const IEFORMATINFO& f : lib->formats)
                if (n < IE_MAX_FORMATS)
                    table[n++] = f;
        return static_cast<SHORT>(n);
    });
}

// The answer is in `formatId`, not in the return value, which is 0 whether or not a format was
// recognised.
SHORT IexIdentifySource(IMCONTROLBLOCK* block) {
    return Guarded([&]() -> SHORT {
        engine().message.clear();
        if (block == nullptr)
            return 0;
        const std::string dir = Directory(block->filterDirectory, sizeof block->filterDirectory);
        for (FilterLibrary* lib : Libraries(dir, IE_KIND_IMPORT)) {
            for (const IEFORMATINFO& f : lib->formats) {
                // The block is the filter's only argument, so the id on trial has to be in it
                // before the call. On success it simply stays there.
                block->formatId = f.formatId;
                if (lib->handlesSource(block) != 0)
                    return 0;
            }
        }
        // Without this the last id tried would remain and look like a match.
        block->formatId = 0;
        return 0;
    });
}

SHORT IexOpenSource(IMCONTROLBLOCK* block) {
    return Guarded(
        [&]() -> SHORT { return block == nullptr ? IEERR_CANNOT_OPEN : OpenSource(block, true); });
}

// Only marks the block; the next IexReadRecord carries the request to the filter. It can also be
// used in mid-import to begin again.
SHORT IexStartImport(IMCONTROLBLOCK* block) {
    if (block == nullptr)
        return 0;
    block->restart = 1;
    block->recordWanted = 1;
    return 0;
}

// Looks only at the engine's own table: no filter is called and the last message stays.
SHORT IexCheckSource(IMCONTROLBLOCK* block) {
    return block != nullptr && OpenLibrary(block) != nullptr ? 0 : IEERR_CANNOT_OPEN;
}

SHORT IexReadRecord(IMCONTROLBLOCK* block) {
    return Guarded(
        [&]() -> SHORT { return block == nullptr ? IEERR_CANNOT_OPEN : ReadRecord(block); });
}

SHORT IexImportNext(IMCONTROLBLOCK* block) {
    return IexReadRecord(block);
}

SHORT IexCloseSource(IMCONTROLBLOCK* block) {
    return Guarded([&]() -> SHORT {
        if (block != nullptr)
            CloseSource(block);
        return 0;
    });
}

SHORT IexEndImport(IMCONTROLBLOCK* block) {
    // Always after IexCloseSource; a caller that skipped it still leaves no
    // source open behind.
    return IexCloseSource(block);
}

// Finds the filter and runs its prompt, but notes nothing in the engine. IexRunExport repeats the
// lookup, so directory and format id must stay unchanged in between.
SHORT IexOpenExportFilter(EXCONTROLBLOCK* block) {
    return Guarded(
        [&]() -> SHORT { return block == nullptr ? IEERR_CANNOT_OPEN : FindExport(block, true); });
}

// Hands the whole export to the filter in one call and never prompts, so the options must already
// be in the block.
SHORT IexRunExport(EXCONTROLBLOCK* block) {
    return Guarded([&]() -> SHORT {
        if (block == nullptr)
            return IEERR_CANNOT_OPEN;
        engine().message.clear();
        const std::string dir = Directory(block->filterDirectory, sizeof block->filterDirectory);
        FilterLibrary* lib = LibraryOfFormat(dir, IE_KIND_EXPORT, block->formatId);
        if (lib == nullptr) {
            engine().message = "No export filter for format " + std::to_string(block->formatId) +
                               " is installed in \"" + dir + "\".";
            return IEERR_CANNOT_OPEN;
        }
        const SHORT status = lib->exportFile(block);
        TakeMessage(lib);
        return status;
    });
}

namespace iexdb {

std::string LastMessage() {
    return engine().message;
}

SHORT OpenSourceWithoutPrompt(IMCONTROLBLOCK* block) {
    return Guarded(
        [&]() -> SHORT { return block == nullptr ? IEERR_CANNOT_OPEN : OpenSource(block, false); });
}

// Returns -1 for a null argument or an unknown name, leaving `kind` untouched, and 0 with `kind`
// set when the library is known but cannot be loaded.
SHORT GetLibraryFormats(LPCSTR directory, LPCSTR libraryName, IEFORMATINFO* table, WORD& kind) {
    return Guarded([&]() -> SHORT {
        engine().message.clear();
        if (libraryName == nullptr || table == nullptr)
            return -1;
        // The known name of the library: "txtin.so", "TXTIN.DLL" and "txtin"
        // all name TXTIN.
        std::string base(libraryName);
        // The size test keeps a name that is nothing but a suffix from becoming empty. Endings are
        // matched before upper-casing, so a spelling not listed, such as ".So", stays on and the
        // name is not recognised.
        for (const char* ext : {".so", ".SO", ".dll", ".DLL", ".Dll"})
            if (base.size() > std::strlen(ext) && base.ends_with(ext))
                base.resize(base.size() - std::strlen(ext));
        for (char& c : base)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        const std::string known = base + ".DLL";
        const std::string dir =
            directory == nullptr ? std::string() : Directory(directory, std::strlen(directory));
        for (WORD k : {IE_KIND_IMPORT, IE_KIND_EXPORT}) {
            const auto& names = k == IE_KIND_IMPORT ? kImportLibraries : kExportLibraries;
            for (const char* name : names) {
                if (known != name)
                    continue;
                kind = k;
                FilterLibrary* lib = Library(dir, name, k);
                if (lib == nullptr) {
                    if (engine().message.empty())
                        engine().message = "The filter library " + std::string(libraryName) +
                                           " is not installed in \"" + dir + "\".";
                    return 0;
                }
                std::size_t n = 0;
                for (const IEFORMATINFO& f : lib->formats)
                    if (n < IE_MAX_FORMATS)
                        table[n++] = f;
                return static_cast<SHORT>(n);
            }
        }
        engine().message = std::string(libraryName) + " is not one of the filter libraries.";
        return -1;
    });
}

SHORT FindExportFilter(EXCONTROLBLOCK* block) {
    return Guarded(
        [&]() -> SHORT { return block == nullptr ? IEERR_CANNOT_OPEN : FindExport(block, false); });
}

} // namespace iexdb
