#pragma once
// A query-assistant script: for each question (a step, cIAScriptStep) the
// texts of the choices the user made, in order (a field chosen is kept as a
// field token: 0xFF 0xFD, the 16-bit value 2n + 257 of field id n); and the
// script (cIAScriptList): its steps and the two bytes the engine gave the
// session it was recorded in (the language data's version and edition), 0
// for none, which a run compares.
//
// Stored form, each an object record of the object stream, little-endian:
//   list (0xCD37): version 2, option A (16-bit), option B (16-bit), the count
//     of steps that hold a text (32-bit), then each of those steps' data;
//   step (0xCD36): version 1, the text count (32-bit), each text an object
//     record of the persistable string (0xF82D).
// Steps without texts are not written. A version-1 list has no options and
// keeps those it had.

#include "foundation/persist/persistent.h"
#include "foundation/persist/persistent_string.h"
#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"

#include <cstddef>
#include <memory>
#include <vector>

class cIAScriptStep : public cObject, public cPersistent {
public:
    cIAScriptStep() = default;
    explicit cIAScriptStep(cStreamInit) {}
    cIAScriptStep(const cIAScriptStep& other) : cObject(), cPersistent() { AppendFrom(other); }
    cIAScriptStep& operator=(const cIAScriptStep&) = delete;

    WORD GetClassID() const override;
    void Write(cObjectStream& stream) const override;
    void Read(cObjectStream& stream) override;
    // Appends copies of the other step's texts after its own.
    void AppendFrom(const cIAScriptStep& other);

    void AddText(const cString& text) {
        mTexts.push_back(std::make_unique<cPersistentString>(text));
    }
    void RemoveLastText() {
        if (!mTexts.empty())
            mTexts.pop_back();
    }
    void ClearTexts() { mTexts.clear(); }
    std::size_t Count() const { return mTexts.size(); }
    const cString& TextAt(std::size_t i) const { return *mTexts.at(i); }

private:
    // Each text as the string record it is written as: one object each, so
    // that the stream numbers every record of its own.
    std::vector<std::unique_ptr<cPersistentString>> mTexts;
};

class cIAScriptList : public cObject, public cPersistent {
public:
    cIAScriptList() = default;
    explicit cIAScriptList(cStreamInit) {}
    cIAScriptList(const cIAScriptList&) = delete;
    cIAScriptList& operator=(const cIAScriptList&) = delete;

    WORD GetClassID() const override;
    void Write(cObjectStream& stream) const override;
    void Read(cObjectStream& stream) override;
    // Its steps become copies of the other's; the options stay.
    void CopyFrom(const cIAScriptList& other);
    WORD GetOptionA() const { return mOptionA; }
    void SetOptionA(WORD value) { mOptionA = value; }
    WORD GetOptionB() const { return mOptionB; }
    void SetOptionB(WORD value) { mOptionB = value; }

    void AddStep(std::unique_ptr<cIAScriptStep> step) { mSteps.push_back(std::move(step)); }
    // At `index` (at most the count).
    void InsertStep(std::size_t index, std::unique_ptr<cIAScriptStep> step);
    void RemoveStepAt(std::size_t index);
    void DeleteSteps() { mSteps.clear(); }
    std::size_t Count() const { return mSteps.size(); }
    cIAScriptStep& StepAt(std::size_t i) const { return *mSteps.at(i); }

private:
    WORD mOptionA = 0;
    WORD mOptionB = 0;
    std::vector<std::unique_ptr<cIAScriptStep>> mSteps;
};

// Whether a class may be read in a stored script: the list, its steps and
// their strings, nothing else.
bool IsScriptClass(WORD classID);

// Files the two classes with the class registry; once.
void AssistantScriptStartup();
