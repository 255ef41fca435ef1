#pragma once
// File names between the system, whose texts are code page 1252, and the file
// system, whose names are UTF-8 (or any bytes). A name that 1252 can hold is
// the same name in both, byte for byte through the code page. A name that it
// cannot hold (a letter 1252 has no byte for, such as "Ł", or bytes that are
// no UTF-8) gets an alias, as short names once served long ones: the part
// of the name 1252 cannot hold stands as one token
//
//     0x81 <hint> "~" <number> 0x81
//
// where the hint is that part with every character 1252 lacks (and every
// ".") written "_", and the number counts the aliases given in this run.
// Aliases are given per component of a path, and per name without its
// extension when the extension itself can be held, so that the extension
// stays visible to the system and "<alias>.zdx" names the companion of
// "<alias>.zdb". "Łódź Straße.zdb" becomes "\x81_ód_ Straße~1\x81.zdb" (ó and ß are in 1252).
//
// The byte 0x81 is one of the five that 1252 leaves undefined (it stands for
// U+0081): a real name holding U+0081 is given an alias too, so a name of
// the system that holds 0x81 is always an alias and never another real name.
// An alias is stable for the whole run (the same real text always gets the
// same alias) and means nothing in another run: what is kept across runs
// (the INI files) holds the real names, in UTF-8.
//
// Every file call of every layer maps names through here: FileSystemName on
// the way out, SystemFileName on the way in. Where a text is shown to the
// user (window texts, menus, message boxes, drawn text), RealNames gives
// every alias in it as the real name. Safe from any thread; never throws
// except std::bad_alloc.

#include <string>
#include <string_view>

namespace win {

// The system's name (code page 1252) for a path of the file system: each
// component that 1252 cannot hold is given its alias (made on first use).
std::string SystemFileName(std::string_view fileSystemPath);

// The path of the file system for a system name: every alias stands for its
// real name again. False, with `path` empty, when the name holds an alias
// this run never gave (0x81 outside a known alias): no file has that name.
bool FileSystemName(std::string_view systemName, std::string& path);
// The same, answering "" for a name no file can have.
std::string FileSystemName(std::string_view systemName);

// A text of the system as the user, and every reader outside the system,
// should read it: code page 1252 turned into UTF-8 or UTF-16, every known
// alias in it written as its real name (a real name that is no UTF-8 gives
// its stray bytes as U+FFFD). Window texts, drawn texts and the values of
// the INI files go out this way.
std::string RealNamesUtf8(std::string_view text);
std::u16string RealNamesUtf16(std::string_view text);

// A UTF-8 text from outside that may name files (an engine's message) in code
// page 1252: every real name that has an alias in this run is given back as
// that alias, the rest converted as Utf8ToCp1252 does.
std::string SystemTextFromUtf8(std::string_view text);

// Whether the name (code page 1252) holds an alias.
bool HoldsAlias(std::string_view systemName);

} // namespace win
