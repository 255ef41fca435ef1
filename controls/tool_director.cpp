/*
 * Puts a thin child window along the top of the main window and keeps the director's tool state
 * beside it. Director and strip hold plain pointers to each other, and whichever is destroyed
 * first clears the other's pointer. Selections and the palette number are only stored, so they
 * work with or without the strip.
 */
#include "controls/tool_director.h"

#include "platform/ostrel/visual/pane.h"

// The director's window: an empty strip along the top of its parent. It
// tells the director when it goes, so that a main window destroyed before
// the director leaves no dangling pointer behind.
class cToolStrip : public cPane {
public:
    static constexpr LONG kHeight = 4;

    cToolStrip(cToolDirector& director, cVisual* parent)
        : cPane(parent, TopOf(parent), kToolWindowId, 0), mToolDirector(&director) {}
    ~cToolStrip() override {
        if (mToolDirector)
            mToolDirector->StripDestroyed();
    }
    void ForgetDirector() { mToolDirector = nullptr; }

private:
    static cRect TopOf(const cVisual* parent) {
        const cRect client = parent ? parent->GetBounds() : cRect{};
        // The width is taken once, when the strip is made; without a parent it is 0.
        return cRect{0, 0, client.right, kHeight};
    }

    cToolDirector* mToolDirector;
};

OSTREL_DEFINE_CLASS(cToolDirector, cDirector)

cToolDirector::cToolDirector(cEventHandler* owner, const cResourceModule* resources,
                             WORD resourceId, WORD flags, cVisual* mainWindow)
    : cDirector(owner), mResources(resources), mResourceId(resourceId), mFlags(flags) {
    mStrip = new cToolStrip(*this, mainWindow);
    AttachPane(mStrip);
}

cToolDirector::~cToolDirector() {
    // The member is cleared and the strip made to forget the director before the delete, so the
    // strip's destructor does not call back into a director that is being destroyed.
    if (cToolStrip* strip = mStrip) {
        mStrip = nullptr;
        strip->ForgetDirector();
        DetachPane(strip);
        delete strip;
    }
}

void cToolDirector::Show(WORD flag) {
    if (mStrip)
        mStrip->Show(flag);
}

cVisual* cToolDirector::GetToolWindow() const {
    return mStrip;
}

cVisual* cToolDirector::GetToolPane(WORD) const {
    return nullptr;
}

void cToolDirector::SelectToolCommand(WORD paneId, WORD command) {
    mSelections[paneId] = command;
}

WORD cToolDirector::GetSelectedToolCommand(WORD paneId) const {
    // A lookup with find adds no entry for an unknown pane, which operator[] would do.
    auto found = mSelections.find(paneId);
    return found == mSelections.end() ? 0 : found->second;
}

void cToolDirector::BuildToolPalette(WORD palette) {
    mCurrentPalette = palette;
}
