#pragma once
// cModeDocument: the base of the documents that show a layout of the
// database (the six modes). It switches on the command groups of its mode
// when the menu states are set, shows the database's current form in its
// panorama (cModePanorama) inside the database window's content pane, and
// lets the user choose another stored form (Choose Layout, 0x3209) from the
// database document's form list. Each mode has its accelerator table (the
// DOS keys, used while the DOSAccelerators preference is on).
//
// cModePanorama draws its current object, else the document's draw object
// (the current layout), through the layout model's form services.

#include "shell/docs/vantor_view_doc.h"

#include "platform/ostrel/visual/panorama.h"

#include <initializer_list>
#include <memory>
#include <vector>

class cAssistantAnswer;
class cDbFormTask;
class cPersistent;
class cLayoutList;
class cLayoutListEntry;
class cLayoutListPane;

// Render kind 2: the current layout's stored form, its length first (32
// bits); kind 8: the panorama's origin, two 32-bit values.
inline constexpr WORD kRenderLayoutBlock = 2;
inline constexpr WORD kRenderPanoramaOrigin = 8;

class cModePanorama : public cPanorama {
public:
    cModePanorama(cVisual* parent, const cRect& frame, cVantorViewDoc* document,
                  DWORD style = WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    ~cModePanorama() override;

    // The background over the whole area (one unit wider and taller, drawn
    // in copy mode with a brush and a pen of the background), then Draw.
    WORD DrawContent(const cRect& area) override;
    WORD Draw(const cRect& area) override;
    virtual void SelectObject(cPersistent*) {}
    virtual void SetCurrentObject(cPersistent* object) { mCurrentObject = object; }
    // The current object, else the document's draw object.
    virtual cPersistent* GetCurrentObject() const;
    // The panorama a layout shown here is attached to: this one, or the
    // layout surface a derived panorama draws layouts on.
    virtual cPanorama* GetLayoutSurface() { return this; }

    // A render request (message 0x0501 with wParam 0x7000) is stored with
    // the document and becomes its command 0x7000, whose answer is the
    // message's; the rest as the library panorama.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    cVantorViewDoc* mDocument;
    cPersistent* mCurrentObject = nullptr;
};

class cModeDocument : public cVantorViewDoc {
public:
    // `groups` are switched on after the groups of every view; the commands
    // in `commandsOff` are switched off after that.
    cModeDocument(cDatabaseDocBase* owner, cDbAppSession* session, WORD mode,
                  std::initializer_list<WORD> groups, std::initializer_list<WORD> commandsOff);
    // The same as a sub-document of `owner` (a mode's own document), which
    // finds the database document through its owners.
    cModeDocument(cDocument* owner, cDbAppSession* session, WORD mode,
                  std::initializer_list<WORD> groups, std::initializer_list<WORD> commandsOff,
                  NoDatabase);
    ~cModeDocument() override;

    cMenuTable* SetMenuStates(cMenuTable* table) override;
    // Enables the print commands, which every document answers (with the
    // print part's job, or a message that printing is not there); the
    // commands of the mode's own menus stay greyed until the mode's part
    // handles them.
    void UpdateMenus(cMenu* menu, WORD word) override;
    // The mode's panorama in the database window's content pane (without
    // a database window: a view without a window), showing the current form.
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;
    void DestroyViews() override;
    // 0x3209 chooses another form; the rest as the view document does.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Kind 2 fills the block with the current layout's stored form: its
    // length (32 bits), then the bytes, only when the block holds them all
    // (answers 0 otherwise, the length written where the block holds it);
    // kind 8 the panorama's origin (left, then top, 32 bits each); the rest
    // as the view document does.
    WORD RenderData(WORD kind, HGLOBAL block) override;

    // ---- printing the current form once: its layout, from (0, 0) to its
    // objects' right and bottom, cut into pages of the page rectangle's
    // size: `columns` across and `rows` down, both 0 without a layout, for
    // an empty one or an empty page (then there is no page at all).
    void CountPages(const cRect& page, DWORD& columns, DWORD& rows) override;
    // Past the counts CountPages gave.
    void OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) override;
    // Draws the part of the layout that page (column, row) shows onto the
    // page counted on, through the panorama while it is linked to a printer
    // (nothing otherwise, or for a page past the counts).
    void PrintPage(const cRect& clip, DWORD column, DWORD row) override;
    // The panorama, which draws the printed pages.
    cVisual* GetDrawingPane() const override;

    // ---- forms ------------------------------------------------------------------
    // The database document's form list, or null.
    cLayoutList* GetFormList() const;
    // The list read again, with an entry for the current form; with `flag`
    // the tool bar's form list shows it.
    void RebuildLayoutList(WORD flag);
    // The form chosen in the tool bar's form list becomes current; answers
    // 0 when the list is hidden or has no row chosen.
    WORD PickLayoutFromPane();
    // The tool bar's form list filled from the form list, the current
    // form's row (or `item`'s) chosen.
    void AddLayoutItem(cLayoutListEntry* item, WORD value);
    // The tool bar's form list brought up to date while it is shown.
    void RefreshLayoutPane();
    // The tool bar's form list, or null.
    cLayoutListPane* GetLayoutPane() const;
    // The current form's entry put at the top of the list (a form not
    // stored yet), and the list rebuilt.
    virtual void ReloadLayout();
    // Forms were stored or deleted: the list is read again and shown.
    virtual void OnLayoutListChanged();
    // The database's current search (`search`) or sort (`sort`) was dropped,
    // naming a field the user may no longer use: the mode drops the copies
    // it keeps in force. Nothing here.
    virtual void OnSpecsDropped(bool search, bool sort) {
        static_cast<void>(search);
        static_cast<void>(sort);
    }
    virtual void OnLayoutListChanged2() { OnLayoutListChanged(); }
    // An entry of the current form's name, in use; null (reported) when
    // it cannot be made.
    std::unique_ptr<cOwnerDrawStrObject> CreateNameItem() override;
    // The view document's activation, then the form list in the tool bar.
    void Activate(cToolDirector* tools) override;
    // Opens the stored form `name` (number: the high word of its key) and
    // makes it current; answers 1.
    WORD SelectLayout(WORD number, const cString& name, WORD flag);
    // The form chooser over the form list, the current form selected; the
    // form chosen becomes current. Answers 1, or 0 when cancelled.
    WORD ChooseLayout();
    // The stored form `name` loaded into `form` (the current one, kept, when
    // it is that form and nobody else has the database); answers the
    // lookup's status. A form that no longer exists (0x7602) leaves `form`
    // null.
    WORD LoadStoredItem(std::unique_ptr<cDbFormTask>& form, const cString& name, DWORD key,
                        WORD reuse);
    // Loads the form, checks it (CheckForm) and makes what the check answers
    // current; answers the lookup's status (0 also when the check refused
    // the form: the form in use stays).
    virtual WORD OpenStoredLayout(const cString& name, WORD number);
    // The form OpenStoredLayout loaded, checked before it is shown: answers
    // it, another form to show instead, or null to keep the form in use.
    // The base shows every form it loads.
    virtual std::unique_ptr<cDbFormTask> CheckForm(std::unique_ptr<cDbFormTask> form);
    // The form's layout is the one shown, attached to the panorama (its
    // layout surface) while it has one, and shown again.
    virtual void SetLayout(cDbFormTask* form);
    cPersistent* GetLayout() const { return mLayout; }
    virtual cPersistent* GetDrawObject() const { return mLayout; }
    // The panorama while its window stands, else null.
    cModePanorama* GetPanorama() const;
    WORD GetViewId() const override { return mMode; }
    // The mode's accelerator table in the resource library.
    WORD GetAcceleratorId() const override;

    // An object the document keeps for its derived class and deletes with
    // itself; null at first. Setting one hands back the one set before,
    // which the document no longer keeps.
    std::unique_ptr<cObject> SetAttachment(std::unique_ptr<cObject> attachment);
    cObject* GetAttachment() const { return mAttachment.get(); }
    // A frame the derived documents keep (their meaning); (0, 0, 0, 0) at
    // first.
    void GetFrameRect(cRect& rect) const { rect = mFrameRect; }
    // A word the derived documents keep (their meaning), by its address.
    WORD* GetLayoutState() { return &mLayoutState; }

    // The mode carries out a query-assistant answer: 0 when it took it.
    // A mode that takes no answers refuses it (1).
    virtual WORD TakeAnswer(const cAssistantAnswer&) { return 1; }

    WORD GetMode() const { return mMode; }
    const std::vector<WORD>& GetGroups() const { return mGroups; }

protected:
    // Where the panorama is made: the database window's content pane, or
    // null (then the view is an object without a window).
    virtual cVisual* GetViewParent() const;
    // The document's panorama over `frame` of `parent`; the derived
    // documents make their own kinds.
    virtual cModePanorama* MakePanorama(cVisual* parent, const cRect& frame);
    WORD RenderLayoutBlock(HGLOBAL block);
    // The database's current form, or null.
    cDbFormTask* CurrentFormTask() const;
    void SetFrameRect(const cRect& rect) { mFrameRect = rect; }

private:
    // What the pages were counted on: the page, its columns and rows.
    cRect mPrintPage;
    DWORD mPrintColumns = 0;
    DWORD mPrintRows = 0;
    WORD mMode;
    cModePanorama* mPanorama = nullptr;
    cPersistent* mLayout = nullptr;
    std::unique_ptr<cObject> mAttachment;
    cRect mFrameRect{0, 0, 0, 0};
    WORD mLayoutState = 0;
    std::vector<WORD> mGroups;
    std::vector<WORD> mCommandsOff;
};
