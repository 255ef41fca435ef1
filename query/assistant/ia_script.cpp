/*
 * Holds recorded assistant scripts in memory and moves them to and from an object stream. A list
 * writes its options, then the data of its steps, and each step writes its texts as objects.
 * Reading runs the same way in reverse: counts are checked against the bytes left before anything
 * is built, and the members are replaced only at the end, so a read that throws midway leaves the
 * object as it was. Copying is deep, so no two steps share a text.
 */
#include "query/assistant/ia_script.h"

#include "query/query_ids.h"

#include "foundation/persist/object_stream.h"
#include "foundation/persist/persistent_string.h"

#include <stdexcept>

namespace {

// A step's data takes at least its version and count; a text's record at
// least its head and end.
constexpr DWORD kLeastStepBytes = 5;
// Used only to bound a count before the loop that trusts it: with 40 bytes left, a step may claim
// at most 10 texts.
constexpr DWORD kLeastTextBytes = 4;

} // namespace

// ---- cIAScriptStep -----------------------------------------------------------------------

WORD cIAScriptStep::GetClassID() const {
    return kClassIdIAScriptStep;
}

void cIAScriptStep::AppendFrom(const cIAScriptStep& other) {
    // The copies are gathered apart first, so that appending a step to itself does not walk a
    // vector that is growing.
    std::vector<std::unique_ptr<cPersistentString>> copied;
    for (const auto& text : other.mTexts)
        copied.push_back(std::make_unique<cPersistentString>(*text));
    for (auto& text : copied)
        mTexts.push_back(std::move(text));
}

void cIAScriptStep::Write(cObjectStream& stream) const {
    stream.WriteByte(kIAScriptStepVersion);
    stream.WriteDword(static_cast<DWORD>(mTexts.size()));
    for (const auto& text : mTexts)
        stream.WriteObject(text.get(), true);
}

void cIAScriptStep::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version, whatever it says
    const DWORD count = stream.ReadDword();
    if (count > stream.BytesLeft() / kLeastTextBytes)
        stream.Refuse("a script step counts more texts than its bytes hold");
    std::vector<std::unique_ptr<cPersistentString>> texts;
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<cPersistentString> text;
        stream.ReadObject(text);
        if (!text)
            stream.Refuse("a script step holds no text where one was counted");
        texts.push_back(std::make_unique<cPersistentString>(static_cast<const cString&>(*text)));
    }
    mTexts = std::move(texts);
}

// ---- cIAScriptList -----------------------------------------------------------------------

WORD cIAScriptList::GetClassID() const {
    return kClassIdIAScriptList;
}

void cIAScriptList::CopyFrom(const cIAScriptList& other) {
    std::vector<std::unique_ptr<cIAScriptStep>> copies;
    for (const auto& step : other.mSteps)
        copies.push_back(std::make_unique<cIAScriptStep>(*step));
    mSteps = std::move(copies);
}

void cIAScriptList::InsertStep(std::size_t index, std::unique_ptr<cIAScriptStep> step) {
    // An index equal to the count appends: with three steps, 0 to 3 are accepted and 4 throws.
    // RemoveStepAt differs and ignores an index past the end.
    if (index > mSteps.size())
        throw std::out_of_range("no place for the script step");
    mSteps.insert(mSteps.begin() + static_cast<std::ptrdiff_t>(index), std::move(step));
}

void cIAScriptList::RemoveStepAt(std::size_t index) {
    if (index < mSteps.size())
        mSteps.erase(mSteps.begin() + static_cast<std::ptrdiff_t>(index));
}

void cIAScriptList::Write(cObjectStream& stream) const {
    stream.WriteByte(kIAScriptListVersion);
    stream.WriteWord(mOptionA);
    stream.WriteWord(mOptionB);
    // The count stands before the steps in the stream, so the steps are gone through twice. Both
    // loops must use the same test, or the count would not match the data that a later Read
    // expects.
    DWORD written = 0;
    for (const auto& step : mSteps)
        if (step->Count() > 0)
            ++written;
    stream.WriteDword(written);
    for (const auto& step : mSteps)
        if (step->Count() > 0)
            step->Write(stream);
}

void cIAScriptList::Read(cObjectStream& stream) {
    const BYTE version = stream.ReadByte();
    WORD a = mOptionA, b = mOptionB;
    if (version > 1) {
        a = stream.ReadWord();
        b = stream.ReadWord();
    }
    const DWORD count = stream.ReadDword();
    // Five bytes are one for the version and four for the count, so 12 bytes left admit at most
    // two steps.
    if (count > stream.BytesLeft() / kLeastStepBytes)
        stream.Refuse("a script counts more steps than its bytes hold");
    std::vector<std::unique_ptr<cIAScriptStep>> steps;
    for (DWORD i = 0; i < count; ++i) {
        auto step = std::make_unique<cIAScriptStep>();
        step->Read(stream);
        steps.push_back(std::move(step));
    }
    // Nothing is taken until the whole script has been read.
    mOptionA = a;
    mOptionB = b;
    mSteps = std::move(steps);
}

bool IsScriptClass(WORD classID) {
    return classID == kClassIdIAScriptList || classID == kClassIdIAScriptStep ||
           classID == kClassIdPersistentString;
}

void AssistantScriptStartup() {
    // The initialiser of a static local runs once, so later calls register nothing again.
    static const bool filed = [] {
        RegisterClassFactory(kClassIdIAScriptStep, &MakeForReading<cIAScriptStep>);
        RegisterClassFactory(kClassIdIAScriptList, &MakeForReading<cIAScriptList>);
        return true;
    }();
    (void)filed;
}
