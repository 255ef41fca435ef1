#pragma once
// cVantorViewDoc: the base of every document that shows itself in a view
// window of its own (the mode documents, report runs, the structure editor,
// the print preview). It opens its view (CreateViews) and loads its
// accelerator table once, switches on the command groups every view has
// (0x2000, 0x2100, 0x3200) when the menu states are set, answers render
// requests (command 0x7000) and gives a layout's fields the values they
// show when no document answers better.
//
// A render request reaches a view window as message 0x0501 with wParam
// 0x7000, the request's kind and global block in lParam (MakeRenderRequest);
// the view stores them (SetRenderRequest) and sends command 0x7000 to its
// document. Whoever sends it, the block is outside data: its size is
// checked before anything is read from it or written into it. Kind 1 fills
// the block with the status bar's three texts, refusing a block too small
// for them; kind 3 writes the current record set as text to the file the
// block names, but only to a file the user confirmed in the save dialog
// for it (render_file_grant.h).

#include "shell/docs/vantor_doc.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/picture.h"

#include "platform/win/windows.h"

#include <memory>
#include <type_traits>

class cRecordTextSource;
class cVantorStatusBar;
class cVisual;

inline constexpr WORD kCmdRenderData = 0x7000;
// The message of a render request, whose wParam is kCmdRenderData.
inline constexpr UINT kRenderRequestMessage = 0x0501;
inline constexpr WORD kRenderStatusTexts = 1;
inline constexpr WORD kRenderRecordSetText = 3;
// What a view shown for a while (the print preview) is asked to do when it
// ends, because the database or the program was to close meanwhile.
inline constexpr WORD kPendingCloseNone = 0;
inline constexpr WORD kPendingCloseDatabase = 2;
inline constexpr WORD kPendingCloseProgram = 3;
// The groups of commands every view document switches on.
inline constexpr WORD kViewCommandGroups[] = {0x2000, 0x2100, 0x3200};

// The lParam of a render request: the block's handle in the low word and
// the kind in the high word; the handle's bits above its low word, which a
// handle of this platform may have, in the upper half of the lParam.
LPARAM MakeRenderRequest(WORD kind, HGLOBAL block);
// The kind and the block of a render request's lParam.
void ReadRenderRequest(LPARAM request, WORD& kind, HGLOBAL& block);

class cVantorViewDoc : public cVantorDoc {
    OSTREL_DECLARE_CLASS()
public:
    cVantorViewDoc(cDatabaseDocBase* owner, cDbAppSession* context);
    cVantorViewDoc(cDocument* owner, cDbAppSession* context, NoDatabase);
    // Lets the database document forget this document as its active view.
    ~cVantorViewDoc() override;

    // 0x7000 runs RenderData with the stored request; the rest as cVantorDoc.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Asks the view, when there is one, to repaint itself.
    virtual void Refresh();
    // Deletes the view when there is one (and it was not destroyed with its
    // parent already); the view field is then null.
    void DestroyViews() override;
    cVantorDoc* GetViewDocument() override { return this; }
    WORD GetToolPaneId() const override { return 700; }
    // The base's states, then the view command groups, the recent files and
    // the query assistant's script commands.
    cMenuTable* SetMenuStates(cMenuTable* table) override;
    // Hands the object its own menu update.
    void OnMenuObject(cObject* object) override;

    // Makes the document's panorama; null or an exception when it cannot.
    virtual cVisual* CreateViews(WORD value1, WORD value2, WORD show) = 0;
    virtual void GetDocName(cString& name);
    virtual WORD GetViewFlag() const { return mViewFlag; }
    virtual WORD GetViewOption() const { return 0; }
    // 1 when the field's value is an attached object, else 2.
    virtual WORD GetFieldKind(WORD fieldId);
    // How the fields of a shown layout draw: 1 and 5 their values, 2 and 4
    // their names with the tab-order tag, 0 and 3 their names. The base
    // answers 0 (names).
    virtual WORD GetFieldDisplayMode() { return 0; }
    // How a field without an outline of its own is outlined: 3 dotted, 2
    // thin solid, 0 and 1 not at all. The base answers the view flag.
    virtual WORD GetFieldOutlineMode() { return GetViewFlag(); }
    // The text a field shows for a value when no record is shown: "Test
    // Values". Answers 0.
    virtual WORD GetSampleValueText(cString& text);
    // The picture a picture field shows, owned by the caller; the base has
    // none.
    virtual std::unique_ptr<cPicture> GetFieldPicture(WORD fieldId);
    // The field's value as text; 0 when `text` holds it, nonzero when the
    // field shows nothing. The base gives the sample text.
    virtual WORD GetFieldValueText(WORD fieldId, cString& text);
    virtual WORD GetFieldValueTextFor(WORD fieldId, cObject* asker, cString& text);
    virtual WORD GetFieldValueNumber(WORD fieldId, long* value);
    virtual WORD GetFieldValueNumberFor(WORD fieldId, cObject* asker, long* value);
    virtual WORD GetFieldLabelText(WORD fieldId, cString& text);
    virtual WORD GetFieldLabelTextFor(WORD fieldId, cObject* asker, cString& text);
    virtual WORD GetPageNumber() { return 1; }
    // Today's date and the time now, in the short forms of the
    // international settings (the class library's conversions to text).
    virtual void GetDateText(cString& text);
    virtual void GetTimeText(cString& text);
    // The view, or null once its window went with its parent's (a view
    // destroyed that way is not the document's to use or delete).
    virtual cVisual* GetView() const;
    // CreateViews, tried kConstructionAttempts times with each failure
    // reported; stores the view, loads the accelerator table, shows the
    // view when `show` is nonzero. The view, or null when it could not be
    // made.
    virtual cVisual* OpenView(WORD value1, WORD value2, WORD show);
    virtual void SetView(cVisual* view);
    virtual void SetViewFlag(WORD flag) { mViewFlag = flag; }
    // The application's status bar, handed over when the view becomes the
    // active one; the view puts its own texts into the bar's fields. Borrowed.
    virtual void SetStatusBar(cVantorStatusBar* bar) { mStatusBar = bar; }
    cVantorStatusBar* GetStatusBar() const { return mStatusBar; }
    // 1 when the request was answered, 0 otherwise (nothing written).
    virtual WORD RenderData(WORD kind, HGLOBAL block);
    virtual WORD GetViewId() const = 0;
    // The id of the document's accelerator table; 0 for none.
    virtual WORD GetAcceleratorId() const { return 0; }

    // The close asked for while the view was shown for a while
    // (kPendingClose...); the view carries it out as it ends.
    void SetPendingClose(WORD what) { mPendingClose = what; }
    WORD GetPendingClose() const { return mPendingClose; }

    // The render request that command 0x7000 answers.
    void SetRenderRequest(WORD kind, HGLOBAL block) {
        mRenderKind = kind;
        mRenderHandle = block;
    }
    // The accelerator table loaded for the document (the window layer's
    // table, owned by the document), or null when it has none.
    HACCEL GetAccelerators() const { return mAccelerators.get(); }

    // Writes the records of `source` from its position on to `path` as
    // text: each field in double quotes (quotes inside doubled), commas
    // between fields, one record a line, and rewinds the source. The file is
    // written whole or not at all: false when it could not be written. An
    // engine failure while reading passes out as its exception.
    static bool WriteRecordSetText(cRecordTextSource& source, const cString& path);

private:
    void LoadAcceleratorTable();
    WORD RenderStatusTexts(HGLOBAL block);
    WORD RenderRecordSetText(HGLOBAL block);

    cVisual* mView = nullptr;
    cVantorStatusBar* mStatusBar = nullptr;
    HWND mViewWindow = nullptr; // the view's window, to tell whether the view still stands
    HGLOBAL mRenderHandle = nullptr;
    WORD mRenderKind = 0;
    WORD mViewFlag = 1;
    WORD mPendingClose = kPendingCloseNone;
    struct AcceleratorsFree {
        void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
    };
    std::unique_ptr<std::remove_pointer_t<HACCEL>, AcceleratorsFree> mAccelerators;
};
