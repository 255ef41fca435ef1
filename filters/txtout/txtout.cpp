// TXTOUT, the export filter for delimited text: the exports of the filter
// interface over the export run.

#include "filters/common/filter_export.h"
#include "filters/common/filter_message.h"
#include "filters/common/format_table.h"
#include "filters/common/option_string.h"
#include "filters/txtout/export_options.h"
#include "filters/txtout/export_run.h"
#include "platform/iexdb/filter_blocks.h"
#include "platform/win/windows.h"

#include <cstring>
#include <new>

namespace txtout {

namespace {

HINSTANCE gInstance = nullptr;

const filters::FormatTemplate kFormats[] = {
    {IE_FORMAT_TEXT, 0, 1, "Text   (*.txt)", {"TXT", nullptr, nullptr, nullptr}},
    {IE_FORMAT_TEXT_LF, 0, 1, "Text ASCII  (*.asc)", {"ASC", nullptr, nullptr, nullptr}},
};

} // namespace

DialogOptions& Options() {
    static DialogOptions options;
    return options;
}

HINSTANCE LibraryInstance() {
    return gInstance != nullptr ? gInstance : win::ThisModule();
}

} // namespace txtout

using namespace txtout;

IE_EXPORT int LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
    gInstance = instance;
    return 1;
}

IE_EXPORT int WEP(int) {
    return 1;
}

IE_EXPORT SHORT IEGETMESSAGE(char* buffer, SHORT size) {
    return filters::CopyFilterMessage(buffer, size);
}

IE_EXPORT SHORT IEGETLOCALFORMATINFO(IEFORMATINFO* formats) {
    filters::ClearFilterMessage();
    return filters::FillFormatInfo(LibraryInstance(), kFormats, 2, formats);
}

IE_EXPORT SHORT IEPROMPTUSER(void* controlBlock) {
    filters::ClearFilterMessage();
    auto* block = static_cast<EXCONTROLBLOCK*>(controlBlock);
    if (block == nullptr)
        return IEERR_NO_MEMORY;
    try {
        DialogOptions& options = Options();
        bool fresh = false;
        bool useDefaults = false;
        char* text = nullptr;
        if (block->optionString != nullptr) {
            text = static_cast<char*>(GlobalLock(block->optionString));
            if (text == nullptr)
                return IEERR_NO_MEMORY;
            const std::size_t size = GlobalSize(block->optionString);
            if (filters::BoundedLength(text, size) >= 3) {
                int values[3] = {options.values.delimiterButton, options.values.quotes,
                                 options.values.fieldTemplates};
                filters::ParseOptionValues(text, size, values, 3);
                options.values = {values[0], values[1], values[2]};
            } else {
                useDefaults = true;
            }
        } else {
            HGLOBAL handle = GlobalAlloc(GHND, IE_OPTION_STRING_SIZE);
            if (handle == nullptr)
                return IEERR_NO_MEMORY;
            text = static_cast<char*>(GlobalLock(handle));
            if (text == nullptr) {
                GlobalFree(handle);
                return IEERR_NO_MEMORY;
            }
            block->optionString = handle;
            fresh = true;
            useDefaults = true;
        }
        block->optionText = text;
        const std::size_t textSize = GlobalSize(block->optionString);
        char defaults[IE_OPTION_STRING_SIZE] = {};
        if (useDefaults) {
            options.values = ExportOptions{};
            const int values[3] = {options.values.delimiterButton, options.values.quotes,
                                   options.values.fieldTemplates};
            filters::FormatOptionValues(defaults, sizeof defaults, values, 3);
        }

        const HINSTANCE instance = LibraryInstance();
        if (LoadString(instance, IDS_HELP_FILE, options.helpFile, sizeof options.helpFile) <= 0)
            std::strcpy(options.helpFile, "ZVWin.hlp");
        if (LoadString(instance, IDS_HELP_KEY, options.helpKey, sizeof options.helpKey) <= 0)
            std::strcpy(options.helpKey, "Export");

        const int dialog = RunFieldDelimDialog(instance, block->parentWindow);
        SHORT result = 0;
        if (dialog == -1) {
            result = IEERR_NO_MEMORY;
        } else if (dialog == 1) {
            const int values[3] = {options.values.delimiterButton, options.values.quotes,
                                   options.values.fieldTemplates};
            filters::FormatOptionValues(text, textSize, values, 3);
        } else if (fresh) {
            // The default text, bounded by the block the string lives in.
            const std::size_t n = filters::BoundedLength(defaults, sizeof defaults);
            const std::size_t room = textSize > 0 ? textSize - 1 : 0;
            std::memcpy(text, defaults, n < room ? n : room);
            text[n < room ? n : room] = '\0';
            int values[3] = {103, 1, 0};
            filters::ParseOptionValues(text, textSize, values, 3);
            options.values = {values[0], values[1], values[2]};
        }
        ApplyExportOptions(*block, options.values);
        GlobalUnlock(block->optionString);
        block->optionText = nullptr;
        return result;
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    } catch (...) {
        return IEERR_NO_MEMORY;
    }
}

IE_EXPORT SHORT EXFILTERFILE(EXCONTROLBLOCK* block) {
    filters::ClearFilterMessage();
    if (block == nullptr)
        return IEERR_CANNOT_OPEN;
    try {
        std::unique_ptr<cRecordSource> source;
        if (block->recordSet != 0) {
            source = MakeEngineRecordSource(block->session, block->recordSet);
            if (!source) {
                block->recordCounter = 0;
                return IEERR_CANNOT_OPEN;
            }
        }
        return RunExport(*block, source.get());
    } catch (const std::bad_alloc&) {
        return IEERR_NO_MEMORY;
    } catch (...) {
        return IEERR_CANNOT_OPEN;
    }
}
