/*
 * Defines the service interfaces' destructors and shortens paths for menu entries.
 */
#include "shell/docs/file_commands.h"
#include "shell/docs/user_form_settings.h"

#include <string>

cDatabaseServices::~cDatabaseServices() = default;

cUserFormSettings::~cUserFormSettings() = default;

void ShortenPathForMenu(WORD maximum, cString& result, const cFilePath& path) {
    std::string text(path.GetFullPath().View());
    const std::size_t first = text.find('/');
    if (first != std::string::npos) {
        std::size_t current = first;
        while (text.size() > maximum) {
            const std::size_t next = text.find('/', current + 1);
            if (next == std::string::npos)
                break;
            // Each pass swallows the earlier "..." and one more directory: with maximum 9,
            // "/a/bb/c.db" becomes "/.../bb/c.db", then "/.../c.db".
            text.replace(first + 1, next - (first + 1), "...");
            current = first + 4; // the "/" after the "..."
        }
    }
    // The bare file name is not cut, so the result can still exceed the maximum.
    if (text.size() > maximum)
        text = std::string(path.GetFileName().View());
    result = cString(text);
}
