#pragma once
// cDisplayField: a database field placed on a layout: where a form shows
// and edits a field's value, where a report or a label prints it, and in
// reports where a derived value or a summary is printed. Its text is not its
// own: when it is drawn it asks the document that shows its layout for the
// text (the formatted value while records are shown, the field's name while
// the layout is designed). It carries the field's identity, a format word,
// a tab position, summary functions, up to four program texts and the
// picture-fit settings of picture fields.
//
// Stored record (class 0xFC09), little-endian: version 1; the display
// text's record; identity id (2), kind (2); summaryFunctions (4); altId
// (2); tabOrder (2); extraByte (1); extraWord (2); formatWord (2);
// definingText, programText2, programText1 (each a record of 0xF82D or the
// null record); the field-source slot, written 0 and ignored (4).
// programText0, the picture fit, the two work words and the run-time value
// are not stored.

#include "layout/model/display_text.h"
#include "layout/model/field_identity.h"

#include "foundation/persist/picture_fit.h"

class cTextShape;

// Kinds of a field identity.
inline constexpr WORD kFieldKindDatabase = 0;
inline constexpr WORD kFieldKindDerived = 1;
inline constexpr WORD kFieldKindSummary = 2;
inline constexpr BYTE kDisplayFieldVersion = 1;
// The information-word bit of a picture field.
inline constexpr WORD kFieldInfoPicture = 0x80;

class cDisplayField : public cDisplayText {
public:
    // A field object for `fieldId` (kind 0), in the layout's default font.
    cDisplayField(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame,
                  WORD fieldId);
    // The same with the identity (0, 0, 0), for Clone and the reports.
    cDisplayField(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame);
    // A field of any kind; a kind-1 field keeps a copy of its defining text.
    cDisplayField(cGraphicList* owner, const cDrawingAttributes& attributes, const cRect& frame,
                  WORD fieldId, WORD kind, DWORD summaryFunctions, WORD number, BYTE extraByte,
                  const cString* definingText);
    explicit cDisplayField(cStreamInit);
    ~cDisplayField() override;

    // The display text's Assign, then every field of the field object
    // except the run-time value, which becomes 0.
    void Assign(const cDisplayField& source);

    // ---- the field's own operations ----------------------------------------------------
    void ClearEditing() { cGraphicObject::EndEdit(0); }
    // The tab-order tag in the top-right corner (designer modes 2 and 4).
    void DrawTabTag(cPane& pane);
    WORD GetFieldNumber() const { return mIdentity.GetAltId(); }
    cPersistentString* GetProgramText2() const { return mProgramText2.get(); }
    cPersistentString* GetProgramText1() const { return mProgramText1.get(); }
    cPersistentString* GetProgramText0() const { return mProgramText0.get(); }
    DWORD GetRuntimeValue() const { return mRuntimeValue; }
    // The field label linked to this field in the same layout, or null.
    cTextShape* FindLabel() const;
    WORD GetFieldId() const { return mIdentity.GetId(); }
    WORD GetFieldKind() const { return mIdentity.GetKind(); }
    const cFieldIdentity& GetIdentity() const { return mIdentity; }
    BYTE GetExtraByte() const { return mExtraByte; }
    WORD GetExtraWord() const { return mExtraWord; }
    WORD GetFormatWord() const { return mFormatWord; }
    const cPersistentString* GetDefiningText() const { return mDefiningText.get(); }
    // The number, text 3603/201 and the defining text.
    void BuildDerivedLabel(cString& text) const;
    DWORD GetFieldSource() const { return mFieldSource; }
    DWORD GetSummaryFunctions() const { return mSummaryFunctions; }
    WORD GetTabOrder() const { return mTabOrder; }
    // (outer.right - 44, outer.top + 2, outer.right - 2, outer.top + 22).
    cRect GetTabTagRect() const;
    WORD HitTabTag(const cRect& rect) const;
    void SetFieldNumber(WORD number);
    // Null empties the text; otherwise a copy.
    void SetProgramText2(const cString* text);
    void SetProgramText1(const cString* text);
    void SetProgramText0(const cString* text);
    void SetRuntimeValue(DWORD value) { mRuntimeValue = value; }
    void SetFieldId(WORD id);
    void SetFieldKind(WORD kind);
    void SetFlag80(WORD on);
    void SetExtraByte(BYTE value) { mExtraByte = value; }
    void SetExtraWord(WORD value) { mExtraWord = value; }
    void SetFormatWord(WORD value) { mFormatWord = value; }
    void SetDefiningText(const cString* text);
    void SetFieldSource(DWORD value) { mFieldSource = value; }
    void SetSummaryFunctions(DWORD value) { mSummaryFunctions = value; }
    void SetTabOrder(WORD value) { mTabOrder = value; }
    cPictureFit& GetPictureFit() { return mPictureFit; }
    WORD GetWorkWordA() const { return mWorkWordA; }
    WORD GetWorkWordB() const { return mWorkWordB; }
    void SetWorkWords(WORD a, WORD b) {
        mWorkWordA = a;
        mWorkWordB = b;
    }

    // ---- the format word -------------------------------------------------------------
    WORD GetFormatCode() const { return mFormatWord & 0x1F; }
    void SetFormatCode(WORD code);
    WORD GetFormatSubCode() const { return (mFormatWord >> 12) & 0x3; }
    void SetFormatSubCode(WORD code);
    void SetFlag8(WORD on);
    // Clears 0x4000 when `on` is nonzero, sets it when 0.
    void SetFlag40Inverted(WORD on);

    // ---- overrides ---------------------------------------------------------------------
    WORD GetClassID() const override;
    void Read(cObjectStream& stream) override;
    void Write(cObjectStream& stream) const override;
    // Only the editing flag: values are edited by record entry's editors.
    void BeginEdit() override;
    std::unique_ptr<cGraphicObject> Clone() const override;
    void DrawShape(cPane& pane) override;
    // The part of the frame the shown text covers.
    cRect GetContentRect() const override;
    WORD GetObjectType() const override;
    bool IsFieldObject() const override;
    bool HasText() const override;
    bool IsType(WORD typeCode) const override;
    // Never when hidden; the tab-order tag counts.
    bool HitTest(const cRect& rect) const override;
    // What the showing document asks for: the value (display modes 1 and
    // 5; null when the document shows nothing), else the name.
    cPersistentString* GetText() override;
    void InitTextDefaults() override;
    // The frame's height becomes a whole number of lines of the font.
    void FitHeight(WORD handle) override;

private:
    // The display mode of the showing document (0 without one).
    WORD DisplayMode() const;
    // Whether the field is a picture field shown with its value.
    bool ShowsPicture() const;
    void DrawPicture(cPane& pane);
    void DrawOutline(cPane& pane);

    BYTE mExtraByte = 0;
    WORD mExtraWord = 0;
    WORD mFormatWord = 0;
    WORD mTabOrder = 0;
    DWORD mSummaryFunctions = 0;
    cFieldIdentity mIdentity;
    std::unique_ptr<cPersistentString> mDefiningText;
    std::unique_ptr<cPersistentString> mProgramText0;
    std::unique_ptr<cPersistentString> mProgramText2;
    std::unique_ptr<cPersistentString> mProgramText1;
    DWORD mFieldSource = 0;
    cPictureFit mPictureFit;
    WORD mWorkWordA = 0;
    WORD mWorkWordB = 0;
    DWORD mRuntimeValue = 0;
};
