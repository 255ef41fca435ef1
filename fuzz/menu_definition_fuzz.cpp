// The menu table's reader of a menu definition over any bytes: damage is
// reported as cResourceException, and what was read builds a bar.

#include "shell/menus/menu_table.h"

#include "platform/ostrel/resource_exception.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cMenuTable table(nullptr, nullptr, cString(""), cMenuTable::kDefinitionId);
    try {
        table.LoadDefinition(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const cResourceException&) {
        // The entries before the damage stay; they are shown below.
    }
    for (std::size_t i = 0; i < table.EntryCount(); ++i)
        table.ItemText(table.EntryAt(i));
    table.Layout();
    table.Rebuild();
    return 0;
}
