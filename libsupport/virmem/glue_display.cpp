// What the memory glue shows, as the library that draws it registered it.
#include "libsupport/virmem/glue_display.h"

#include "libsupport/virmem/memory_glue.h"

namespace virmem {
namespace {

// Built on first use, so a library may register from its own start-up code whatever the order of
// static objects.
GlueDisplay& Registered() {
    static GlueDisplay display;
    return display;
}

} // namespace

void SetGlueDisplay(const GlueDisplay* display) {
    // The structure is copied, so the caller's own may go away; only the functions in it must stay
    // valid.
    Registered() = display != nullptr ? *display : GlueDisplay{};
}

WORD DisplayLine(const char* text) {
    const GlueDisplay& d = Registered();
    return d.writeLine != nullptr ? d.writeLine(text) : 0;
}

std::size_t DisplayLineMax() {
    // A maximum of 0 tells WriteWrapped that there is nowhere to write.
    return Registered().writeLine != nullptr ? Registered().lineMax : 0;
}

void DisplayWindow() {
    if (Registered().newDisplay != nullptr)
        Registered().newDisplay();
}

void DisplayFileOnly(const char* text) {
    if (Registered().writeFileOnly != nullptr)
        Registered().writeFileOnly(text);
}

void CloseDisplay(WORD flag) {
    if (Registered().closeDisplay != nullptr)
        Registered().closeDisplay(flag);
}

void DisplayBeep() {
    if (Registered().messageBeep != nullptr)
        Registered().messageBeep(0);
}

int DisplayBox(const char* text, const char* caption, UINT style) {
    const GlueDisplay& d = Registered();
    // Without a box the answer is 0, which OutOfMemory treats as a refusal to retry.
    return d.messageBox != nullptr ? d.messageBox(nullptr, text, caption, style) : 0;
}

} // namespace virmem
