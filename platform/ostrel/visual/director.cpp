/*
 * Ties a window and a list of panes to a director and sorts control notifications into calls of
 * its virtual functions. Each tie has two ends, the pointer kept here and the visual's own link to
 * its director. Panes are borrowed; a window may be owned, and then mWindow and mOwnedWindow hold
 * the same pointer. A visual destroyed before its director has to be reported through
 * VisualDestroyed, or the pointers kept here would dangle.
 */
#include "platform/ostrel/visual/director.h"

#include "platform/ostrel/visual/window.h"

#include <algorithm>
#include <strings.h>

OSTREL_DEFINE_CLASS(cDirector, cEventHandler)

bool IsWindowOfClass(HWND window, const char* className) {
    char name[32] = "";
    if (!window)
        return false;
    // The buffer starts out empty, so a failed call compares as an empty name.
    GetClassName(window, name, sizeof name);
    return strcasecmp(name, className) == 0;
}

cDirector::cDirector(cEventHandler* owner) : cEventHandler(owner) {}

cDirector::~cDirector() {
    for (cVisual* pane : mPanes)
        if (pane->GetDirector() == this)
            pane->SetDirector(nullptr);
    // The link is cut before an owned window is deleted below, so the window no longer leads back
    // to a director that is half destroyed.
    if (mWindow && mWindow->GetDirector() == this)
        mWindow->SetDirector(nullptr);
    mOwnedWindow.reset();
}

void cDirector::SetWindow(cWindow* window, bool owned) {
    // A replaced owned window is deleted while mWindow still points at it, so a VisualDestroyed
    // call made during the deletion finds it and clears mWindow.
    if (mOwnedWindow.get() != window)
        mOwnedWindow.reset();
    mWindow = window;
    if (owned)
        mOwnedWindow.reset(window);
    if (window)
        window->SetDirector(this);
}

void cDirector::SetWindow(std::unique_ptr<cWindow> window) {
    cWindow* raw = window.release();
    SetWindow(raw, true);
}

void cDirector::AttachPane(cVisual* pane) {
    if (!pane || std::find(mPanes.begin(), mPanes.end(), pane) != mPanes.end())
        return;
    // A pane has one director: the one it leaves must not keep it.
    if (cDirector* before = pane->GetDirector(); before && before != this)
        before->DetachPane(pane);
    // DetachPane on the former director sets the pane's link to null, so the new link has to be
    // made after it.
    mPanes.push_back(pane);
    pane->SetDirector(this);
}

void cDirector::DetachPane(cVisual* pane) {
    mPanes.erase(std::remove(mPanes.begin(), mPanes.end(), pane), mPanes.end());
    if (pane && pane->GetDirector() == this)
        pane->SetDirector(nullptr);
}

void cDirector::VisualDestroyed(cVisual* visual) {
    mPanes.erase(std::remove(mPanes.begin(), mPanes.end(), visual), mPanes.end());
    if (mWindow == visual) {
        // Being destroyed already: an owning pointer must not delete it again.
        if (mOwnedWindow.get() == mWindow)
            static_cast<void>(mOwnedWindow.release());
        mWindow = nullptr;
    }
}

void cDirector::WindowClosed(cWindow*) {}

void cDirector::ItemChanged(WORD, WORD) {}
void cDirector::ItemSelected(WORD, WORD) {}
void cDirector::ItemDoubleClicked(WORD, WORD) {}
void cDirector::ItemFocused(WORD, WORD) {}
void cDirector::ItemUnfocused(WORD, WORD) {}

void cDirector::OnFieldCommitted(WORD) {}

void cDirector::ItemNotified(WORD id, WORD code, HWND control) {
    // The class is tested first because the codes overlap between classes: 5 is LBN_KILLFOCUS from
    // a list box and ends in ItemUnfocused, but CBN_EDITCHANGE from a combo box and ends in
    // ItemChanged. Codes and classes not named here are dropped.
    if (IsWindowOfClass(control, "EDIT")) {
        if (code == EN_CHANGE)
            ItemChanged(id, code);
        else if (code == EN_SETFOCUS)
            ItemFocused(id, code);
        else if (code == EN_KILLFOCUS)
            ItemUnfocused(id, code);
    } else if (IsWindowOfClass(control, "LISTBOX")) {
        if (code == LBN_SELCHANGE)
            ItemSelected(id, code);
        else if (code == LBN_DBLCLK)
            ItemDoubleClicked(id, code);
        else if (code == LBN_SETFOCUS)
            ItemFocused(id, code);
        else if (code == LBN_KILLFOCUS)
            ItemUnfocused(id, code);
    } else if (IsWindowOfClass(control, "COMBOBOX")) {
        if (code == CBN_SELCHANGE)
            ItemSelected(id, code);
        else if (code == CBN_EDITCHANGE)
            ItemChanged(id, code);
        else if (code == CBN_DBLCLK)
            ItemDoubleClicked(id, code);
        else if (code == CBN_SETFOCUS)
            ItemFocused(id, code);
        else if (code == CBN_KILLFOCUS)
            ItemUnfocused(id, code);
    } else if (IsWindowOfClass(control, "BUTTON")) {
        if (code == BN_DOUBLECLICKED)
            ItemDoubleClicked(id, code);
    }
}
