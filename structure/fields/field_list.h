#pragma once
// cStructureFieldList: the structure editor's copy of the database's field
// dictionary with every attribute it edits (name, type and format, check,
// choice, value, free text, program, program flag, pattern). The pages keep
// their unconfirmed edits in it as pending values; the editor then writes a
// whole attribute of every field to the engine. Fields the field
// definition dialog adds or deletes are marks until that dialog's OK.
//
// It is a cDbDatabase, so a caller that asks it for field ids, names and
// types sees the edited list in its display order.
//
// In memory a line break of a text is CR LF; the engine keeps 0xFF 0x01.
// Only those pairs convert (LineBreaksToText, LineBreaksToEngine): a lone
// CR, LF or 0xFF, and one at the end of a text, stays as it is, so a text
// goes to the engine and back byte for byte.

#include "engine/session/db_database.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/string.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class cDbSession;
class cResourceModule;

// The text attributes of a field.
enum class eFieldText { Name, Check, Value, FreeText, Program, Pattern };

// Pending bits of an entry.
inline constexpr WORD kPendingText = 0x0001;
inline constexpr WORD kPendingFormat = 0x0004;
inline constexpr WORD kPendingChoice = 0x0010;
inline constexpr WORD kPendingProgramFlag = 0x0200;

struct cStructureField {
    WORD id = 0;
    WORD position = 0;
    DBFIELDFORMAT format{};
    WORD choice = 0;
    WORD programFlag = 0;
    std::string texts[6]; // by eFieldText; empty is none
    WORD pendingBits = 0;
    std::string pendingText;
    DBFIELDFORMAT pendingFormat{};
    WORD pendingChoice = 0;
    WORD pendingProgramFlag = 0;
    WORD isNew = 0;
    WORD deleted = 0;

    const std::string& Text(eFieldText which) const { return texts[static_cast<int>(which)]; }
    std::string& Text(eFieldText which) { return texts[static_cast<int>(which)]; }
};

// What a store of the editor answers: 0 done, else the engine's status.
struct cStoreStatus {
    WORD status = 0;
};

class cStructureFieldList : public cDbDatabase {
public:
    // An entry for every field of the database in its order, attributes not
    // yet read (Load reads them).
    cStructureFieldList(const cResourceModule* resources, cDbSession* session);
    ~cStructureFieldList() override;

    // ---- the dictionary as the list shows it
    WORD GetFieldInfo(WORD fieldId) override;
    void GetFieldLabel(WORD fieldId, LPSTR buffer) override;
    WORD GetFieldLabelText(WORD fieldId, cString& label) override;
    cString GetFieldLabelString(WORD fieldId) override;
    // The id at that index of the list (display order).
    WORD GetFieldIdByIndex(WORD index) override;
    WORD GetEntryCount() const { return static_cast<WORD>(mEntries.size()); }

    // Reads every attribute from the engine; a failure leaves the list empty
    // and is passed on.
    void Load();
    // The entries built and read again from the engine, in its order (after
    // a refused change, so that the list shows the structure as it is).
    void Reload();

    cStructureField* Lookup(WORD fieldId);
    const cStructureField* Lookup(WORD fieldId) const;
    cString GetName(WORD fieldId) const;
    cString GetTypeText(WORD fieldId) const;
    cString GetTypeTextOf(WORD type) const;
    cString GetFormatText(WORD fieldId) const;
    cString GetChoiceText(WORD fieldId) const;
    // The text of choice word `choice` (empty for none).
    cString GetChoiceTextOf(WORD choice) const;
    WORD HasCheckText(WORD fieldId) const;
    WORD HasPatternText(WORD fieldId) const;
    std::vector<cString> GetNameList() const;
    WORD IsChanged() const { return mChanged; }

    // ---- pending values
    cString GetCurrentText(WORD fieldId, eFieldText which) const;
    void SetPendingText(WORD fieldId, const cString& text);
    WORD GetCurrentChoice(WORD fieldId) const;
    void SetPendingChoice(WORD fieldId, WORD choice);
    // Copies the current format into `out`; answers the stored type word.
    WORD GetCurrentFormat(WORD fieldId, DBFIELDFORMAT& out) const;
    WORD GetCurrentType(WORD fieldId) const;
    void SetPendingFormat(WORD fieldId, const DBFIELDFORMAT& format);
    void SetPendingType(WORD fieldId, WORD type);
    WORD GetCurrentProgramFlag(WORD fieldId) const;
    void SetPendingProgramFlag(WORD fieldId, WORD flag);
    // Pending texts become the stored `which` text of their fields.
    void ApplyPendingTexts(eFieldText which);
    void ApplyPendingChoices();
    // The fields whose type a pending format changed, then the formats
    // applied.
    std::vector<WORD> ApplyPendingFormats();
    void ApplyPendingProgramFlags();
    // Pending names and formats applied; answers the stored fields whose
    // type changed.
    std::vector<WORD> ApplyDefinitionChanges();
    void DiscardPending();
    void SetFieldText(WORD fieldId, eFieldText which, const cString& text);

    // ---- fields added and deleted
    void AddNewField(WORD id, const DBFIELDFORMAT& format, const cString& name);
    void MarkDeleted(WORD fieldId);
    void CreateNewFields();
    void ApplyDeletions();
    WORD DeleteField(WORD fieldId);
    void CancelFieldChanges();

    // ---- reading attributes from the engine
    void ReadFormats();
    void ReadNames();
    void ReadChoices();
    void ReadFreeTexts();
    void ReadValues();
    void ReadChecks();
    void ReadPrograms();
    void ReadPatterns();
    void ReadProgramFlags();

    // ---- writing attributes to the engine
    WORD StoreNames(cStoreStatus& status);
    WORD StoreValues(cStoreStatus& status);
    WORD StoreChecks(cStoreStatus& status);
    WORD StorePatterns(cStoreStatus& status);
    // The format of every field in `fieldIds` (every field when empty).
    WORD StoreFormats(cStoreStatus& status, const std::vector<WORD>& fieldIds = {});
    WORD StoreChoices(cStoreStatus& status);
    WORD StoreProgramFlags(cStoreStatus& status);
    WORD StoreFreeTexts(cStoreStatus& status);

    // ---- order
    // 0 by position, 1 by name, 2 by type, 3 by choice, 4 by program order.
    void SortEntries(WORD order);

    WORD GetProgramWordA() const { return mProgramA; }
    WORD GetProgramWordB() const { return mProgramB; }
    void SetProgramWords(WORD a, WORD b) {
        mProgramA = a;
        mProgramB = b;
    }

    // The engine's comparison key of a name (blanks collapsed, A to Z
    // folded): two names are one exactly when their keys are equal.
    std::string NameKey(const cString& name) const;

    static std::string LineBreaksToText(const std::string& engine);
    static std::string LineBreaksToEngine(const std::string& text);

private:
    void BuildEntries();
    void ReadTextList(eFieldText which, const std::function<std::unique_ptr<cDbHandle>()>& get);
    WORD StoreTextList(eFieldText which, const std::function<std::unique_ptr<cDbHandle>()>& get,
                       const std::function<void(cDbHandle&)>& put, cStoreStatus& status);

    const cResourceModule* mResources;
    std::vector<std::unique_ptr<cStructureField>> mEntries;
    WORD mProgramA = 0;
    WORD mProgramB = 0;
    WORD mChanged = 0;
};
