#include "filters/common/filter_message.h"

#include "filters/common/filter_export.h"

namespace filters {

namespace {
std::string& message() {
    static std::string text;
    return text;
}
} // namespace

void ClearFilterMessage() {
    message().clear();
}

void SetFilterMessage(const std::string& text) {
    try {
        if (!message().empty())
            message() += '\n';
        message() += text;
    } catch (...) {
        // Without memory for the message the status still tells the kind of
        // failure; nothing else to do.
    }
}

const std::string& FilterMessage() {
    return message();
}

SHORT CopyFilterMessage(char* buffer, SHORT size) {
    const std::string& text = message();
    if (buffer != nullptr && size > 0) {
        const std::size_t room = static_cast<std::size_t>(size) - 1;
        const std::size_t n = text.size() < room ? text.size() : room;
        text.copy(buffer, n);
        buffer[n] = '\0';
    }
    return static_cast<SHORT>(text.size() < 32767 ? text.size() : 32767);
}

} // namespace filters

// The export through which the engine and the tools read the message, the
// same in every filter library that links these helpers.
IE_EXPORT SHORT IEGETMESSAGE(char* buffer, SHORT size) {
    return filters::CopyFilterMessage(buffer, size);
}
