/*
 * Runs an application: it opens the main window, pumps messages until quit, runs queued commands,
 * and builds dialog controls from template items. Messages pass through PreTranslate before normal
 * dispatch. Commands wait in a queue that a hidden window empties when its wake message arrives,
 * so they also run inside a dialog's own loop. Exceptions from the loop, from pretranslation and
 * from commands end in one reporter, and the loop goes on. Static entry points find the
 * application through gCurrent, which the constructor sets and the destructor clears.
 */
#include "platform/ostrel/visual/application.h"

#include "platform/ostrel/visual/button_group.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/button.h"
#include "platform/ostrel/visual/combo_box.h"
#include "platform/ostrel/visual/command.h"
#include "platform/ostrel/visual/cursor.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/document.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/group_box.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/static_text.h"
#include "platform/ostrel/visual/template_pane.h"
#include "platform/ostrel/visual/window.h"

#include <algorithm>
#include <cstdio>
#include <exception>

OSTREL_DEFINE_CLASS(cControlFactory, cObject)
OSTREL_DEFINE_CLASS(cApplication, cEventHandler)

namespace {

// The application constructed last; not owned. It is null before the first and after that one is
// destroyed.
cApplication* gCurrent = nullptr;

cLoopExceptionReporter& Reporter() {
    // Created on first use and not deleted, so failures during program exit can still be reported.
    static auto* reporter = new cLoopExceptionReporter;
    return *reporter;
}

// Wakes the loop to run the posted commands; any loop (a dialog's too)
// dispatches it to the queue window.
constexpr UINT kRunCommands = WM_USER + 0x3F0;
constexpr char kQueueClass[] = "OstrelCommandQueue";

} // namespace

cControlFactory::~cControlFactory() = default;

// Picks the control by the template's window class name: standard classes first, then
// cButtonGroup, then a registered window class, and last a plain pane. The result is therefore
// never null. It comes from new and is returned as a plain pointer.
cVisual* cControlFactory::CreateControl(cDialogTemplateItem& item) {
    cVisual* enclosing = item.GetParam1();
    cDirector* director = item.GetParam2();
    const cResourceModule* resources = item.GetParam3();
    cDialogItemBlock* block = item.GetParam4();
    const cString& cls = block->className;
    // Flag 0 compares without case, so "Button" and "BUTTON" are the same class.
    auto is = [&](const char* name) { return cls.CompareText(std::string_view(name), 0) == 0; };
    if (is("BUTTON")) {
        // The low four bits hold the kind of button and the rest are flags: 0x50010009 & 0x0F is
        // 9, BS_AUTORADIOBUTTON.
        switch (block->style & 0x0F) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return new cCheckBox(enclosing, director, resources, block);
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return new cRadioButton(enclosing, director, resources, block);
        case BS_GROUPBOX:
            return new cGroupBox(enclosing, director, resources, block);
        // Kinds not listed above, default push buttons among them, become push buttons.
        default:
            return new cPushButton(enclosing, director, resources, block);
        }
    }
    if (is("EDIT"))
        return new cEditText(enclosing, director, resources, block);
    if (is("STATIC"))
        return new cStaticText(enclosing, director, resources, block);
    if (is("LISTBOX"))
        return new cListBox(enclosing, director, resources, block);
    if (is("COMBOBOX"))
        return new cComboBox(enclosing, director, resources, block);
    if (is("SCROLLBAR"))
        return new cControl(enclosing, director, resources, block, "SCROLLBAR", block->style);
    if (is("cButtonGroup"))
        return new cButtonGroup(enclosing, director, resources, block);
    // A class of a window class registered by name is built over that class.
    WNDCLASS registered{};
    // An empty name is ruled out first, so only a real class name is looked up.
    if (!cls.IsEmpty() && GetClassInfo(nullptr, cls.Buffer(), &registered))
        return new cControl(enclosing, director, resources, block, cls.Buffer(), block->style);
    // A class nobody here knows: a plain pane holds its place.
    return new cPane(enclosing, director, resources, block);
}

cApplication::cApplication(cObject* startup, cResourceModule* resourceModule, WORD)
    : cEventHandler(nullptr), mStartup(startup), mResourceModule(resourceModule),
      mControlFactory(std::make_unique<cControlFactory>()) {
    gCurrent = this;
    // Without a window system no queue window is created. QueueCommand then only stores commands,
    // and they wait for a direct call of RunPostedCommands.
    if (win::EnsureWindowSystem()) {
        // A window class name can be registered once per process, so the result is kept for
        // application objects made later.
        static const bool registered = [] {
            WNDCLASS cls{};
            cls.lpfnWndProc = &cApplication::QueueWindowProc;
            cls.lpszClassName = kQueueClass;
            return RegisterClass(&cls) != 0;
        }();
        if (registered)
            mQueueWindow = CreateWindowEx(0, kQueueClass, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                          nullptr, nullptr);
    }
}

cApplication::~cApplication() {
    // Commands still waiting are dropped without being run, before the window they may refer to
    // goes. gCurrent is cleared last, so code that runs while the window is destroyed can still
    // reach the application.
    mCommands.clear();
    mOwnedMainWindow.reset();
    // The window may already have been destroyed from outside, so its handle is tested first.
    if (mQueueWindow && IsWindow(mQueueWindow))
        DestroyWindow(mQueueWindow);
    // An application constructed later may have taken over, and its pointer must stay.
    if (gCurrent == this)
        gCurrent = nullptr;
}

cApplication* cApplication::Current() {
    return gCurrent;
}

int cApplication::Run() {
    // The main window is open before the command line is handled, and both are done before the
    // loop starts. Neither step is covered by the loop's exception handling.
    InitInstance();
    ParseCommandLine();
    RunProtectedLoop(0);
    return 0;
}

void cApplication::InitInstance() {
    OpenMainWindow();
}

void cApplication::ParseCommandLine() {}

cWindow* cApplication::CreateMainWindow() {
    // Null means an application without a main window; OpenMainWindow then does nothing more.
    return nullptr;
}

void cApplication::OpenMainWindow() {
    cWindow* window = CreateMainWindow();
    if (!window)
        return;
    // CreateMainWindow may already have stored the window as owned. Resetting the pointer to the
    // same window would delete it while it is still in use.
    if (mOwnedMainWindow.get() != window)
        mOwnedMainWindow.reset(window);
    mMainWindow = window;
    window->Show(1);
    CreateClipboard();
}

void cApplication::RunProtectedLoop(WORD argument) {
    for (;;) {
        try {
            // Returns when the loop has seen WM_QUIT. After a cException the loop is entered
            // again, so one failed message does not end the program; exceptions of other classes
            // leave this method.
            MessageLoop(argument);
            return;
        } catch (const cException& exception) {
            HandleLoopException(exception);
        }
    }
}

bool cApplication::Dispatch(MSG& msg) {
    // Zero means that pretranslation used the message up or failed, and in both cases it must not
    // be dispatched.
    if (!PreTranslate(msg))
        return true;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return true;
}

void cApplication::MessageLoop(WORD) {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        Dispatch(msg);
}

WORD cApplication::ProcessMessages() {
    MSG msg;
    // Only what waits now: a window that keeps posting cannot hold us here.
    for (int round = 0; round < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++round) {
        if (msg.message == WM_QUIT) {
            // PeekMessage has taken the quit message out of the queue. It is posted again so that
            // the outer loop ends too, and 0 tells the caller to stop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 0;
        }
        Dispatch(msg);
    }
    return 1;
}

WORD cApplication::ProcessWindowMessages(cVisual* visual) {
    // With no window there is nothing to wait for, which counts as success.
    if (!visual || !visual->GetHandle())
        return 1;
    MSG msg;
    // Takes only messages for this window and its children. The limit of 10000 rounds ends the
    // loop even if each dispatch posts another message.
    for (int round = 0; round < 10000 && PeekMessage(&msg, visual->GetHandle(), 0, 0, PM_REMOVE);
         ++round) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 0;
        }
        Dispatch(msg);
    }
    return 1;
}

WORD cApplication::PreTranslate(MSG& msg) {
    try {
        HWND top = msg.hwnd;
        // Climbs from the control that got the message to its top-level window; a child style
        // without a parent ends the climb as well.
        while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD) && GetParent(top))
            top = GetParent(top);
        // A handle that does not belong to a cWindow gives null, and the message takes the normal
        // way.
        if (auto* window = ObjectCast<cWindow>(cVisual::FromHandle(top)))
            return window->PreTranslateMessage(0, msg);
    } catch (...) {
        // Caught here and not in RunProtectedLoop, so that other loops calling Dispatch go on as
        // well. Returning 0 drops the message that failed.
        ReportCurrentException();
        return 0;
    }
    return 1;
}

void cApplication::HandleLoopException(const cException& exception) {
    // An empty reporter means none was set, and the text goes to the error output.
    if (Reporter()) {
        Reporter()(exception);
        return;
    }
    std::fprintf(stderr, "unhandled exception in the message loop: %s\n", exception.what());
}

cLoopExceptionReporter cApplication::SetLoopExceptionReporter(cLoopExceptionReporter reporter) {
    // The old reporter is handed back so that the caller can put it in again later.
    cLoopExceptionReporter old = std::move(Reporter());
    Reporter() = std::move(reporter);
    return old;
}

void cApplication::ReportLoopException(const cException& exception) {
    // Works with or without a living application. What the reporter itself throws stops here,
    // since callers may have no handler above them.
    try {
        if (gCurrent) {
            gCurrent->HandleLoopException(exception);
        } else if (Reporter()) {
            Reporter()(exception);
        } else {
            std::fprintf(stderr, "unhandled exception: %s\n", exception.what());
        }
    } catch (...) {
        std::fprintf(stderr, "the exception reporter failed\n");
    }
}

void cApplication::ReportCurrentException() {
    try {
        // Rethrows the exception being handled to find its class, so this may be called only from
        // inside a catch block; elsewhere the bare throw would end the program.
        throw;
    } catch (const cException& exception) {
        ReportLoopException(exception);
    } catch (const std::exception& exception) {
        // Not of the library's classes: reported as the library's base, so
        // that nothing leaves a window procedure unreported.
        ReportLoopException(cException(exception.what()));
    } catch (...) {
        ReportLoopException(cException("unknown exception"));
    }
}

cVisual* cApplication::CreateControl(cDialogTemplateItem& item, WORD number) {
    // The numbered provider is asked first. If it is null or no control factory, as with the
    // cursor's number, the built-in factory does the work.
    if (auto* factory = ObjectCast<cControlFactory>(GetProvider(number)))
        return factory->CreateControl(item);
    return mControlFactory->CreateControl(item);
}

std::unique_ptr<cTemplatePane> cApplication::CreatePaneFromTemplate(cVisual* enclosing,
                                                                    cDirector* director,
                                                                    const cResourceModule& module,
                                                                    WORD templateId) {
    return std::make_unique<cTemplatePane>(enclosing, director, module, templateId);
}

cObject* cApplication::GetProvider(WORD number) {
    switch (number) {
    case kProviderControls:
        return mControlFactory.get();
    case kProviderCursor:
        // Made at the first request and then kept. The application owns what it hands out here, so
        // callers must not delete it.
        if (!mCursor)
            mCursor = std::make_unique<cCursor>(IDC_WAIT);
        return mCursor.get();
    default:
        return nullptr;
    }
}

WORD cApplication::CloseAll() {
    return 1;
}

void cApplication::AddDocument(cDocument* document) {
    // Null and documents already listed are ignored. The list holds plain pointers, so a document
    // has to be removed before it is destroyed.
    if (document && std::find(mDocuments.begin(), mDocuments.end(), document) == mDocuments.end())
        mDocuments.push_back(document);
}

void cApplication::RemoveDocument(cDocument* document) {
    mDocuments.erase(std::remove(mDocuments.begin(), mDocuments.end(), document), mDocuments.end());
}

WORD cApplication::LookUpText(cString& target, DWORD id) {
    return DefaultLookUpText(target, id, this);
}

WORD cApplication::DefaultLookUpText(cString& target, DWORD id, cObject*) {
    // No resource module is treated like a text that is not found: the result is 0.
    if (!mResourceModule)
        return 0;
    try {
        mResourceModule->LoadString(static_cast<UINT>(id), target);
        return 1;
    } catch (const cResourceException&) {
        // Only resource failures turn into 0; other exceptions go on to the caller.
        return 0;
    }
}

WORD cApplication::DoCommand(WORD, WORD, WORD, WORD) {
    // The end of every chain: a command nobody handled.
    return 0;
}

HINSTANCE cApplication::GetInstance() const {
    return GetModuleHandle(nullptr);
}

WORD cApplication::ShowHelp(DWORD context) {
    return WinHelp(GetOwnerWindowHandle(), mHelpFile.IsEmpty() ? nullptr : mHelpFile.Buffer(),
                   HELP_CONTEXT, context)
               ? 1
               : 0;
}

HWND cApplication::GetOwnerWindowHandle() const {
    // Null until OpenMainWindow has stored a window, so help may be asked for without an owner.
    return mMainWindow ? mMainWindow->GetHandle() : nullptr;
}

void cApplication::QueueCommand(std::unique_ptr<cCommand> command) {
    mCommands.push_back(std::move(command));
    // One wake message serves the whole queue, so no second is posted while one is under way. If
    // posting fails the flag stays false, and the next queued command tries again.
    if (!mWakePosted && mQueueWindow) {
        mWakePosted = PostMessage(mQueueWindow, kRunCommands, 0, 0) != 0;
    }
}

int cApplication::RunPostedCommands() {
    // Cleared before the commands run, so that a command which queues another posts a new wake
    // message. With A and B waiting and A queueing C, this round runs A and B, and C's own message
    // runs it later.
    mWakePosted = false;
    // Only those queued now; what they post waits for the next round.
    std::size_t count = mCommands.size();
    int ran = 0;
    // A command may run a message loop of its own that empties the queue from within, so the count
    // alone is not enough.
    while (count-- > 0 && !mCommands.empty()) {
        // Taken out of the queue before it runs, so a nested round cannot run it twice, and it is
        // freed even if it throws.
        std::unique_ptr<cCommand> command = std::move(mCommands.front());
        mCommands.pop_front();
        ++ran;
        try {
            command->Execute();
        } catch (...) {
            // A command that fails is reported, and those behind it still run.
            ReportCurrentException();
        }
    }
    // Covers commands left over without a wake message, for instance because posting it failed
    // earlier.
    if (!mCommands.empty() && !mWakePosted && mQueueWindow)
        mWakePosted = PostMessage(mQueueWindow, kRunCommands, 0, 0) != 0;
    return ran;
}

LRESULT cApplication::QueueWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunCommands) {
        // The window procedure is static and has no object, so it reaches the queue through the
        // current application.
        if (gCurrent)
            gCurrent->RunPostedCommands();
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

WORD cApplication::ShowStatusText(const cString&) {
    return 0;
}
