// The engine's reader of the query assistant's language data over any bytes:
// damage is a LanguageError; data it reads gives every element, prompt,
// message and type a text, and its starts their key characters.

#include "fuzz/fuzz_support.h"
#include "platform/dbeng/assistant_language.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dbeng::assistant;
    try {
        const Language language =
            ReadLanguage(std::string_view(reinterpret_cast<const char*>(data), size));
        fuzz::Check(language.version != 0 && language.edition != 0);
        for (std::size_t w = 0; w < kWordCount; ++w)
            fuzz::Check(!language.words[w].empty() && !language.words[w].front().text.empty() &&
                        !language.words[w].front().keys.empty());
        for (const std::string& p : language.prompts)
            fuzz::Check(!p.empty());
        for (const auto& [word, phrase] : language.starts)
            fuzz::Check(IsStart(word) && phrase.key != 0);
    } catch (const LanguageError&) {
    }
    return 0;
}
