#pragma once
// cVantorStatusBar: the status bar along the bottom of the main window: a
// message field on the left and two fields of fixed width on the right, each
// drawn as a sunken box. A message can also be written across the whole bar
// until the next full paint or field update.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pane.h"

#include <memory>

class cVantorStatusBar : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // A bar `height` pixels high along the bottom of `owner`'s client area.
    cVantorStatusBar(cVisual* owner, WORD height);
    // A bar from a dialog template item (its four construction values),
    // set up as the other.
    cVantorStatusBar(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                     cDialogItemBlock* block);
    ~cVantorStatusBar() override;

    // Does nothing; answers 0.
    virtual WORD Refresh() { return 0; }
    // The three field texts, each in its box (the two right-hand ones only
    // when they are not empty).
    WORD Draw(const cRect& area) override;
    // The full paint: background, the top lines, the three sunken boxes,
    // then the texts. Answers 1, or 0 after a reported failure.
    WORD DrawContent(const cRect& area) override;

    void SetMessage(const cString& text);
    void SetField2(const cString& text);
    void SetField3(const cString& text);
    void ClearAll();
    void ClearMessage();
    void ClearField2();
    void ClearField3();
    // Writes `text` across the whole bar, covering the fields; the field
    // texts are kept.
    void ShowBarMessage(const cString& text);

    const cString& GetMessage() const { return mMessageText; }
    const cString& GetField2() const { return mSecondText; }
    const cString& GetField3() const { return mThirdText; }
    const cRect& GetMessageBox() const { return mMessageBox; }
    const cRect& GetField2Box() const { return mSecondBox; }
    const cRect& GetField3Box() const { return mThirdBox; }
    bool IsBarMessageShown() const { return mBarMessageShown != 0; }

    // Places the bar along the bottom of its owner's client area again
    // (after the owner changed its size).
    void FitToOwner();

private:
    // The set-up both constructors end with: the background, the bar's own
    // font, no bar message.
    void SetUp();
    void PlaceBoxes();
    void SetField(cRect& box, cString& text, const cString& newText);
    void ClearFields(bool message, bool second, bool third);
    void DrawField(const cRect& box, const cString& text);
    void Repaint();

    WORD mHeight;
    cRect mMessageBox;
    cString mMessageText;
    cRect mSecondBox;
    cString mSecondText;
    cRect mThirdBox;
    cString mThirdText;
    std::unique_ptr<cFont> mFont;
    WORD mBarMessageShown = 0;
};
