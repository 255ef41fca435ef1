#pragma once
// cApplication: the program's one application object. It runs the message
// loop, keeps the queue of posted commands, hands out the class library's
// service objects (providers), builds controls for dialog templates and is
// the last handler of every command chain.
//
// Exceptions: an exception that leaves a command, a window procedure or a
// posted command is handed to HandleLoopException and the loop goes on; the
// default reports it through the reporter hook (the front end's central error
// reporter installs one), or on stderr without a hook.

#include "platform/ostrel/exception.h"
#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/event_handler.h"

#include "platform/win/windows.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class cCommand;
class cDialogTemplateItem;
class cDirector;
class cDocument;
class cResourceModule;
class cTemplatePane;
class cVisual;
class cWindow;

// The class library's provider numbers (cEventHandler::GetProvider).
inline constexpr WORD kProviderControls = 1; // the standard control factory
inline constexpr WORD kProviderCursor = 10;  // the wait cursor (a cCursor)

// The library's own control factory: builds the class library's control
// classes over the standard Windows controls.
class cControlFactory : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    ~cControlFactory() override;
    // Builds the control a template item names: the standard classes by
    // their kind; any other class name a plain pane (so the dialog stands,
    // without that control's behaviour). The caller owns the answer.
    virtual cVisual* CreateControl(cDialogTemplateItem& item);
};

using cLoopExceptionReporter = std::function<void(const cException&)>;

class cApplication : public cEventHandler {
    OSTREL_DECLARE_CLASS()
public:
    // `startup` is the start-up object (borrowed, may be null);
    // `resourceModule` the resource library (borrowed); `queueSize` the
    // size of the message queue asked for (the queue here has no limit).
    cApplication(cObject* startup, cResourceModule* resourceModule, WORD queueSize = 1000);
    ~cApplication() override;

    // The application of the program, or null.
    static cApplication* Current();

    // InitInstance, ParseCommandLine, then RunProtectedLoop until the loop
    // ends. Answers the exit code WM_QUIT carried.
    int Run();

    virtual void InitInstance();
    virtual void ParseCommandLine();
    // The program's main window, or null; called by OpenMainWindow.
    virtual cWindow* CreateMainWindow();
    // Builds the main window through CreateMainWindow and shows it; then
    // the application makes its clipboard (CreateClipboard).
    void OpenMainWindow();
    // Makes the program's clipboard with the kinds of data it carries; the
    // default has none of its own.
    virtual void CreateClipboard() {}

    // The message loop, entered again after every exception of the class
    // library's base class (reported through HandleLoopException); returns
    // when the loop ends normally. Other exceptions are passed on.
    virtual void RunProtectedLoop(WORD argument);
    // The message loop itself: runs until WM_QUIT. Exceptions pass out.
    virtual void MessageLoop(WORD argument);
    // Runs the messages that are waiting now (and the posted commands), then
    // returns. Answers 0 when WM_QUIT was seen (it is left for the loop
    // outside), else 1.
    WORD ProcessMessages();
    // The same for the messages of one visual (and its children) only.
    WORD ProcessWindowMessages(cVisual* visual);

    // Reports an exception that left a command or a window procedure.
    virtual void HandleLoopException(const cException& exception);
    // Installs the reporter; answers the previous one.
    static cLoopExceptionReporter SetLoopExceptionReporter(cLoopExceptionReporter reporter);
    // Hands an exception to the current application's HandleLoopException
    // (to the hook or stderr when there is none). Never throws.
    static void ReportLoopException(const cException& exception);
    // The same for whatever a catch-all caught (std::current_exception()).
    static void ReportCurrentException();

    // Builds the control a dialog template item names. The default asks the
    // provider `number` (kProviderControls: the standard control factory).
    // The caller (the dialog) owns the answer; null skips the item.
    virtual cVisual* CreateControl(cDialogTemplateItem& item, WORD number);
    cObject* GetProvider(WORD number) override;
    // A pane holding the controls of dialog template `templateId` of the
    // module, filling the client area of `enclosing` and attached to
    // `director` (see cTemplatePane, whose failures pass on). The caller
    // owns it.
    virtual std::unique_ptr<cTemplatePane> CreatePaneFromTemplate(cVisual* enclosing,
                                                                  cDirector* director,
                                                                  const cResourceModule& module,
                                                                  WORD templateId);

    // The program's help: the help file its requests name (set by the
    // program; empty for none), shown at the topic of a context number.
    // ShowHelp answers 1 when the help was shown, 0 when it was not (there
    // is nothing to show it with, or no such file).
    void SetHelpFile(const cString& file) { mHelpFile = file; }
    const cString& GetHelpFile() const { return mHelpFile; }
    virtual WORD ShowHelp(DWORD context);

    // Shows a text in the program's status line; answers 1 when it was shown.
    // The default has no status line and answers 0.
    virtual WORD ShowStatusText(const cString& text);

    // Asked before the program quits: 1 when everything closed.
    virtual WORD CloseAll();
    virtual void AddDocument(cDocument* document);
    virtual void RemoveDocument(cDocument* document);

    // Text `id` of the resource module into `target`: 1 when found.
    virtual WORD LookUpText(cString& target, DWORD id);
    WORD DefaultLookUpText(cString& target, DWORD id, cObject* current);

    virtual void SuspendKeyTranslation() { ++mKeySuspension; }
    virtual void ResumeKeyTranslation() {
        if (mKeySuspension > 0)
            --mKeySuspension;
    }
    WORD GetKeySuspension() const { return mKeySuspension; }

    // Every message taken from the queue goes here before it is dispatched:
    // the top-level window of its target pre-translates it. 0 means dealt
    // with (neither translated nor dispatched).
    WORD PreTranslate(MSG& msg);

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

    cResourceModule* GetResourceModule() const { return mResourceModule; }
    HINSTANCE GetInstance() const;
    cWindow* GetMainWindow() const { return mMainWindow; }
    void SetMainWindow(cWindow* window) { mMainWindow = window; }
    // The main window's handle, the owner of the program's boxes; null
    // without a main window.
    HWND GetOwnerWindowHandle() const;
    cObject* GetStartup() const { return mStartup; }

    // The posted commands: queued by cEventHandler::PostCommand.
    void QueueCommand(std::unique_ptr<cCommand> command);
    // Runs the commands queued now (not those they post); answers how many.
    int RunPostedCommands();
    std::size_t PendingCommands() const { return mCommands.size(); }

private:
    static LRESULT QueueWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Dispatch(MSG& msg);

    cObject* mStartup;
    cResourceModule* mResourceModule;
    cWindow* mMainWindow = nullptr;
    std::unique_ptr<cWindow> mOwnedMainWindow;
    cString mHelpFile;
    std::unique_ptr<cControlFactory> mControlFactory;
    std::unique_ptr<cObject> mCursor;
    WORD mKeySuspension = 0;
    std::deque<std::unique_ptr<cCommand>> mCommands;
    HWND mQueueWindow = nullptr;
    bool mWakePosted = false;
    std::vector<cDocument*> mDocuments;
};
