#pragma once
// cToolBar: the pane below the main window's menus that carries the tool
// bar's controls (mode buttons, record navigation, the form list and the
// like). The tool director builds it from a dialog template and tells it
// which layout to show: which controls, where, enabled or not, and which
// mode button is down. Controls that two layouts share stay shown while the
// layout changes, so they do not flicker. It draws a white line along its
// top and a shadow and a black line along its bottom, unless its template
// style says no lines; it never takes the keyboard focus.

#include "platform/ostrel/visual/pane.h"

#include <memory>
#include <vector>

class cFont;

// One control of a layout.
class cToolBarItem : public cObject {
public:
    static constexpr WORD kMakeCurrent = 0x0001; // the current one of its group
    static constexpr WORD kDisable = 0x0002;
    static constexpr WORD kKept = 0x8000; // shared with the next layout, while it changes

    cToolBarItem() = default;
    // `place` is left, top, width and height; a height of 0 or less moves
    // the control and keeps its size.
    cToolBarItem(WORD controlId, WORD flags, const cRect& place)
        : mControlId(controlId), mFlags(flags), mPlace(place) {}
    ~cToolBarItem() override;

    WORD GetControlId() const { return mControlId; }
    WORD GetFlags() const { return mFlags; }
    void SetFlags(WORD flags) { mFlags = flags; }
    const cRect& GetPlace() const { return mPlace; }

private:
    WORD mControlId = 0;
    WORD mFlags = 0;
    cRect mPlace; // left, top, width, height
};

using cToolBarLayout = std::vector<std::unique_ptr<cToolBarItem>>;

class cToolBar : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // The font-taking controls of the tool bar.
    static constexpr WORD kFirstFontControl = 0x4846;
    static constexpr WORD kLastFontControl = 0x484B;

    // From a dialog template item: hidden, in the button face's colour.
    cToolBar(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
             cDialogItemBlock* block);
    ~cToolBar() override;

    // Makes the font of half its height and gives it to the controls that
    // take one. Answers 1.
    virtual WORD SetUp();
    // Shows the controls of the layout where it places them (see above) and
    // then the tool bar; takes the layout over.
    virtual void SetLayout(cToolBarLayout items);
    virtual void HideControl(WORD id);
    virtual void HideAllControls();
    // Shows and brings itself up to date.
    void ShowToolBar();
    // Hides its controls and has the main window lay its panes out again.
    void HideToolBar();

    // The control with the id anywhere in the tool bar, or null.
    cVisual* FindControl(WORD id) const;
    const cToolBarLayout& GetLayout() const { return mLayout; }
    bool DrawsLines() const { return mNoLines == 0; }
    cFont* GetToolFont() const { return mFont.get(); }

    WORD WantsFocus() const override { return 0; }
    // A click on a button of the tool bar leaves the focus where the user
    // types; its lists take the focus, for their keys.
    WORD KeepsFocusFrom(const cVisual& inner) const override;
    WORD Draw(const cRect& area) override;

private:
    cDirector* mDirector;
    WORD mNoLines;
    cToolBarLayout mLayout;
    std::unique_ptr<cFont> mFont;
};
