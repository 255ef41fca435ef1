/*
 * Reads a packed block of control parameters into one cControlParams for each control id.
 * ReadControlParams walks the bytes with a Reader, and Set stores each value by looking up its
 * offset and width in kFields. The layout is a 2-byte version and a 2-byte control count, then for
 * each control a 2-byte id and a 2-byte value count, followed by its values. Data that does not
 * fit ends in Damaged, which throws, so the caller gets the whole map or none of it.
 */
#include "platform/ostrel/visual/control_params.h"

#include "platform/ostrel/resource_exception.h"

#include <array>
#include <cstdio>

namespace {

// A field of the block: its place and where it is kept.
struct Field {
    cControlParamPlace place;
    // One of the two member pointers is set and the other null: W fills word for 2-byte fields, D
    // fills dword for 4-byte ones, and Set picks by testing word.
    WORD cControlParams::*word;
    DWORD cControlParams::*dword;
};

constexpr Field W(WORD offset, const char* name, WORD cControlParams::*member) {
    return Field{{offset, 2, name}, member, nullptr};
}
constexpr Field D(WORD offset, const char* name, DWORD cControlParams::*member) {
    return Field{{offset, 4, name}, nullptr, member};
}

using P = cControlParams;
// Places overlap, and one offset and width may name several members: 0x2A with width 2 is both
// spinButtonId and previewReadOnly, while 0x2A with width 4 is frameColor1. A field without a row
// here has its values refused as damaged.
constexpr std::array kFields = {
    W(0x1A, "boxFrameStyle", &P::boxFrameStyle),
    D(0x1C, "boxColor1", &P::boxColor1),
    D(0x20, "boxColor2", &P::boxColor2),
    W(0x24, "boxPenWidth", &P::boxPenWidth),
    D(0x2A, "frameColor1", &P::frameColor1),
    D(0x2E, "frameColor2", &P::frameColor2),
    W(0x32, "frameStyle", &P::frameStyle),
    W(0x2A, "spinButtonId", &P::spinButtonId),
    W(0x2C, "spinBitmapId", &P::spinBitmapId),
    W(0x2E, "spinWord3", &P::spinWord3),
    W(0x30, "spinWord4", &P::spinWord4),
    W(0x32, "spinWord5", &P::spinWord5),
    W(0x2A, "previewReadOnly", &P::previewReadOnly),
    W(0x36, "gridColumns", &P::gridColumns),
    W(0x38, "gridRows", &P::gridRows),
    D(0x46, "barColor", &P::barColor),
    D(0x4A, "barTextColor", &P::barTextColor),
    D(0x6C, "groupColor1", &P::groupColor1),
    D(0x70, "groupColor2", &P::groupColor2),
    W(0x74, "groupFrameStyle", &P::groupFrameStyle),
    D(0xA6, "textFrameColor1", &P::textFrameColor1),
    D(0xAA, "textFrameColor2", &P::textFrameColor2),
    W(0xB2, "textFrameStyle", &P::textFrameStyle),
    D(0xAA, "firstEdgeColor", &P::firstEdgeColor),
    D(0xAE, "secondEdgeColor", &P::secondEdgeColor),
    D(0xB2, "markColor", &P::markColor),
    D(0xB6, "pressedColor", &P::pressedColor),
    D(0xBA, "disabledTextColor", &P::disabledTextColor),
    W(0xAA, "bitmapId", &P::bitmapId),
    W(0xAC, "imageStripId", &P::imageStripId),
    W(0xAE, "paletteFirstCommand", &P::paletteFirstCommand),
};

// Built from kFields at compile time, so the published places cannot drift from the table Set
// uses.
constexpr std::array<cControlParamPlace, kFields.size()> MakePlaces() {
    std::array<cControlParamPlace, kFields.size()> places{};
    for (std::size_t i = 0; i < kFields.size(); ++i)
        places[i] = kFields[i].place;
    return places;
}
constexpr auto kPlaces = MakePlaces();

constexpr WORD kVersion = 1;

[[noreturn]] void Damaged(const std::string& what, std::size_t at, const char* why) {
    char where[64];
    std::snprintf(where, sizeof where, " (at byte %zu)", at);
    throw cResourceException(cResourceException::Cause::Damaged, "the control parameters of " +
                                                                     what + " are damaged" + where +
                                                                     ": " + why);
}

// Reads the bytes from the start, refusing to read past their end.
class Reader {
public:
    Reader(std::span<const BYTE> bytes, const std::string& what) : mBytes(bytes), mWhat(what) {}
    std::size_t At() const { return mAt; }
    bool AtEnd() const { return mAt == mBytes.size(); }
    DWORD Read(std::size_t width, const char* field) {
        // mAt never exceeds the size, so this unsigned subtraction cannot wrap; the position moves
        // only after the check.
        if (mBytes.size() - mAt < width)
            Damaged(mWhat, mAt, field);
        DWORD value = 0;
        // The low byte comes first: the bytes 2A 00 read with width 2 give 0x002A. The result
        // holds at most 4 bytes, and the callers ask for 1, 2 or 4.
        for (std::size_t i = 0; i < width; ++i)
            value |= static_cast<DWORD>(mBytes[mAt + i]) << (8 * i);
        mAt += width;
        return value;
    }

private:
    std::span<const BYTE> mBytes;
    const std::string& mWhat;
    std::size_t mAt = 0;
};

} // namespace

bool cControlParams::Set(WORD offset, BYTE width, DWORD value) {
    bool found = false;
    // The search goes on after a match, because each member that shares the place takes the value.
    for (const Field& field : kFields) {
        if (field.place.offset != offset || field.place.width != width)
            continue;
        if (field.word)
            this->*field.word = static_cast<WORD>(value);
        else
            this->*field.dword = value;
        found = true;
    }
    return found;
}

std::span<const cControlParamPlace> ControlParamPlaces() {
    return kPlaces;
}

std::map<WORD, cControlParams> ReadControlParams(std::span<const BYTE> bytes,
                                                 const std::string& what) {
    Reader in(bytes, what);
    if (in.Read(2, "the version ends early") != kVersion)
        Damaged(what, 0, "the version is not 1");
    const DWORD controls = in.Read(2, "the number of controls ends early");
    std::map<WORD, cControlParams> params;
    // The counts are not checked beforehand: one that is too large fails at the first read past
    // the end.
    for (DWORD c = 0; c < controls; ++c) {
        const std::size_t start = in.At();
        const WORD id = static_cast<WORD>(in.Read(2, "a control's id ends early"));
        if (params.count(id))
            Damaged(what, start, "a control is named twice");
        // Creates the entry at once, so a control with no values still appears in the map.
        cControlParams& control = params[id];
        const DWORD values = in.Read(2, "a control's number of values ends early");
        for (DWORD v = 0; v < values; ++v) {
            const std::size_t place = in.At();
            const WORD offset = static_cast<WORD>(in.Read(2, "a value's offset ends early"));
            const BYTE width = static_cast<BYTE>(in.Read(1, "a value's width ends early"));
            if (width != 2 && width != 4)
                Damaged(what, place, "a value's width is neither 2 nor 4");
            const DWORD value = in.Read(width, "a value ends early");
            if (!control.Set(offset, width, value))
                Damaged(what, place, "a value's offset and width are no field's");
        }
    }
    // One control with one 2-byte value takes 4 + 4 + 5 = 13 bytes; a 14th byte is refused.
    if (!in.AtEnd())
        Damaged(what, in.At(), "bytes follow the last control");
    return params;
}
