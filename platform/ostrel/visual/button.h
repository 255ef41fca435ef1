#pragma once
// The button controls of the class library: cButton and its three kinds
// over the standard button control.

#include "platform/ostrel/visual/control.h"

#include <vector>

class cButton : public cControl {
    OSTREL_DECLARE_CLASS()
public:
    cButton(cVisual* parent, const cRect& frame, WORD id, DWORD style, const cString& text);
    cButton(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
            cDialogItemBlock* block, DWORD style);
    ~cButton() override;

    // Presses the button as a click would.
    void Click();
};

class cPushButton : public cButton {
    OSTREL_DECLARE_CLASS()
public:
    cPushButton(cVisual* parent, const cRect& frame, WORD id, const cString& text,
                bool isDefault = false);
    cPushButton(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                cDialogItemBlock* block);
    ~cPushButton() override;
    bool IsDefault() const;
};

class cCheckBox : public cButton {
    OSTREL_DECLARE_CLASS()
public:
    cCheckBox(cVisual* parent, const cRect& frame, WORD id, const cString& text);
    cCheckBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
              cDialogItemBlock* block);
    ~cCheckBox() override;

    virtual bool IsChecked() const;
    void SetCheck(bool on);
    virtual void Check() { SetCheck(true); }
    virtual void Uncheck() { SetCheck(false); }
};

// A radio button. A click on one that is not automatic checks it and
// unchecks the other radio buttons of its group (the siblings from the last
// WS_GROUP control before it up to the next one).
class cRadioButton : public cButton {
    OSTREL_DECLARE_CLASS()
public:
    cRadioButton(cVisual* parent, const cRect& frame, WORD id, const cString& text);
    cRadioButton(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                 cDialogItemBlock* block);
    ~cRadioButton() override;

    virtual bool IsChecked() const;
    void SetCheck(bool on);
    virtual void Check() { SetCheck(true); }
    virtual void Uncheck() { SetCheck(false); }

    WORD OnNotify(WORD code) override;
    // The radio buttons of the group, this one included, in their order.
    std::vector<cRadioButton*> GetGroup() const;
};
