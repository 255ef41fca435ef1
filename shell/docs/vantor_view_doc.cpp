#include "shell/docs/vantor_view_doc.h"

#include "foundation/core/error_reporter.h"
#include "foundation/core/global_lock.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/database_doc_base.h"
#include "shell/docs/record_text_source.h"
#include "shell/docs/render_file_grant.h"
#include "shell/menus/menu_table.h"

#include "platform/gkr/date_text.h"
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/picture.h"
#include "platform/ostrel/visual/visual.h"

#include "platform/win/target_file.h"

#include <cstdint>
#include <cstring>
#include <string>

OSTREL_DEFINE_CLASS(cVantorViewDoc, cVantorDoc)

LPARAM MakeRenderRequest(WORD kind, HGLOBAL block) {
    const auto handle = reinterpret_cast<std::uintptr_t>(block);
    const std::uint64_t value = (std::uint64_t{handle} & 0xFFFF) | (std::uint64_t{kind} << 16) |
                                ((std::uint64_t{handle} >> 16) << 32);
    return static_cast<LPARAM>(value);
}

void ReadRenderRequest(LPARAM request, WORD& kind, HGLOBAL& block) {
    const auto value = static_cast<std::uint64_t>(request);
    kind = static_cast<WORD>(value >> 16);
    const std::uint64_t handle = (value & 0xFFFF) | ((value >> 32) << 16);
    block = reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(handle));
}

cVantorViewDoc::cVantorViewDoc(cDatabaseDocBase* owner, cDbAppSession* context)
    : cVantorDoc(owner, context) {}

cVantorViewDoc::cVantorViewDoc(cDocument* owner, cDbAppSession* context, NoDatabase tag)
    : cVantorDoc(owner, context, tag) {}

cVantorViewDoc::~cVantorViewDoc() {
    if (cDatabaseDocBase* database = GetDatabase())
        database->ForgetActiveView(this);
}

WORD cVantorViewDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCmdRenderData)
        return RenderData(mRenderKind, mRenderHandle);
    return cVantorDoc::DoCommand(command, a, b, c);
}

void cVantorViewDoc::Refresh() {
    if (mView) {
        mView->Invalidate();
        mView->Update();
    }
}

cVisual* cVantorViewDoc::GetView() const {
    if (mView && mViewWindow && cVisual::FromHandle(mViewWindow) != mView)
        return nullptr;
    return mView;
}

void cVantorViewDoc::DestroyViews() {
    if (!mView)
        return;
    // A view destroyed with its parent window already must not be deleted
    // again; its window handle tells whether it still stands.
    if (!mViewWindow || cVisual::FromHandle(mViewWindow) == mView)
        delete mView;
    // Left set, the field would name freed memory for the next caller.
    mView = nullptr;
    mViewWindow = nullptr;
}

void cVantorViewDoc::SetView(cVisual* view) {
    mView = view;
    mViewWindow = view ? view->GetHandle() : nullptr;
}

cMenuTable* cVantorViewDoc::SetMenuStates(cMenuTable* table) {
    cVantorDoc::SetMenuStates(table);
    if (!table)
        return table;
    for (WORD group : kViewCommandGroups)
        table->SetStateByGroup(group, 1);
    // The script commands show only as the query assistant's builder fills
    // them in: an entry nobody filled would run no script.
    for (WORD command = kCmdFirstScript; command <= kCmdLastScript; ++command)
        table->SetStateByCommand(command, 0);
    if (cVantorApp* app = cVantorApp::Current()) {
        app->UpdateRecentFileMenu(table);
        app->GetRegistry().BuildScriptMenu(GetDatabase(), GetContext(), *table);
    }
    return table;
}

void cVantorViewDoc::OnMenuObject(cObject* object) {
    // The layout panoramas bring their own menu entries up to date.
    if (auto* handler = ObjectCast<cEventHandler>(object)) {
        if (cVantorApp* app = cVantorApp::Current())
            handler->UpdateMenus(app->GetMenuTable(), 1);
    }
}

void cVantorViewDoc::GetDocName(cString& name) {
    name = "Override GetDocName and my name will appear!";
}

WORD cVantorViewDoc::GetFieldKind(WORD fieldId) {
    cDatabaseDocBase* database = GetDatabase();
    return database && (database->GetFieldInfo(fieldId) & kFieldInfoAttachedObject) ? 1 : 2;
}

WORD cVantorViewDoc::GetSampleValueText(cString& text) {
    text = "Test Values";
    return 0;
}

std::unique_ptr<cPicture> cVantorViewDoc::GetFieldPicture(WORD) {
    return nullptr;
}

WORD cVantorViewDoc::GetFieldValueText(WORD, cString& text) {
    return GetSampleValueText(text);
}

WORD cVantorViewDoc::GetFieldValueTextFor(WORD fieldId, cObject*, cString& text) {
    return GetFieldValueText(fieldId, text);
}

WORD cVantorViewDoc::GetFieldValueNumber(WORD, long* value) {
    if (value)
        *value = 0;
    return 0;
}

WORD cVantorViewDoc::GetFieldValueNumberFor(WORD fieldId, cObject*, long* value) {
    return GetFieldValueNumber(fieldId, value);
}

WORD cVantorViewDoc::GetFieldLabelText(WORD fieldId, cString& text) {
    if (cDatabaseDocBase* database = GetDatabase())
        text = database->GetFieldLabel(fieldId);
    return 0;
}

WORD cVantorViewDoc::GetFieldLabelTextFor(WORD fieldId, cObject*, cString& text) {
    return GetFieldLabelText(fieldId, text);
}

namespace {

// Now, as the class library's time operation gives it; a record of zeros
// when the clock cannot be read.
gkr::DateTimeRecord Now() {
    gkr::DateTimeRecord now{};
    if (gkr::TimeOp26(&now, gkr::kTimeNowLocal) != gkr::kTimeOk)
        now = gkr::DateTimeRecord{};
    return now;
}

} // namespace

void cVantorViewDoc::GetDateText(cString& text) {
    text = cString(gkr::DateToText(Now(), gkr::IntlDateFormat()));
}

void cVantorViewDoc::GetTimeText(cString& text) {
    text = cString(gkr::TimeToText(Now(), gkr::IntlTimeFormat()));
}

cVisual* cVantorViewDoc::OpenView(WORD value1, WORD value2, WORD show) {
    // Each failure is reported; one that persists is given up rather than
    // asked about for ever.
    for (int attempt = 0; attempt < kConstructionAttempts && !mView; ++attempt) {
        try {
            if (cVisual* view = CreateViews(value1, value2, show))
                SetView(view);
            else // a constructor that answers nothing had no memory for it
                throw cCodedException(0, 1, "the view could not be made");
        } catch (const cException& exception) {
            ReportException(exception);
        }
    }
    if (!mView)
        return nullptr;
    LoadAcceleratorTable();
    if (show)
        mView->Show(1);
    return mView;
}

void cVantorViewDoc::LoadAcceleratorTable() {
    if (mAccelerators)
        return;
    const WORD id = GetAcceleratorId();
    cVantorApp* app = cVantorApp::Current();
    if (id == 0 || !app || !app->GetResourceModule())
        return;
    try {
        mAccelerators.reset(app->GetResourceModule()->LoadAccelerators(id));
    } catch (const cException& exception) {
        // The view works without its shortcuts; the user is told once.
        ReportException(exception);
    }
}

WORD cVantorViewDoc::RenderData(WORD kind, HGLOBAL block) {
    switch (kind) {
    case kRenderStatusTexts:
        return RenderStatusTexts(block);
    case kRenderRecordSetText:
        return RenderRecordSetText(block);
    default:
        return 0;
    }
}

WORD cVantorViewDoc::RenderStatusTexts(HGLOBAL block) {
    cString texts[3];
    if (cVantorApp* app = cVantorApp::Current()) {
        if (cVantorStatusBar* bar = app->GetStatusBar()) {
            texts[0] = bar->GetMessage();
            texts[1] = bar->GetField2();
            texts[2] = bar->GetField3();
        }
    }
    std::size_t needed = 0;
    for (const cString& text : texts)
        needed += text.Length() + 1;
    // The block is the caller's: a block too small for the three texts is
    // refused rather than written past its end.
    const DWORD size = GlobalSize(block);
    if (size == 0 || needed > size)
        return 0;
    cGlobalLock lock(block);
    auto* out = static_cast<char*>(lock.Get());
    for (const cString& text : texts) {
        std::memcpy(out, text.Buffer(), text.Length());
        out += text.Length();
        *out++ = '\0';
    }
    return 1;
}

WORD cVantorViewDoc::RenderRecordSetText(HGLOBAL block) {
    const DWORD size = GlobalSize(block);
    if (size == 0)
        return 0;
    cString path;
    {
        cGlobalLock lock(block);
        if (!ReadRenderFileName(std::string_view(static_cast<const char*>(lock.Get()), size), path))
            return 0;
    }
    cDatabaseDocBase* database = GetDatabase();
    cRecordTextSource* source = database ? database->GetCurrentRecordSource() : nullptr;
    if (!source)
        return 0;
    // The file is written only once the user has confirmed it: a name not
    // granted before goes to the save dialog, which writes what the user
    // confirms there.
    if (path.IsEmpty() || !ConsumeRenderFileGrant(path)) {
        cVisual* view = GetView();
        if (!ChooseRecordSetFile(view ? view->GetHandle() : nullptr, path) ||
            !ConsumeRenderFileGrant(path))
            return 0;
    }
    return WriteRecordSetText(*source, path) ? 1 : 0;
}

namespace {

void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        // A quote inside the text is doubled, so the field still ends where
        // its closing quote stands.
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

bool cVantorViewDoc::WriteRecordSetText(cRecordTextSource& source, const cString& path) {
    const WORD count = source.GetFieldCount();
    std::vector<WORD> fieldIds;
    fieldIds.reserve(count);
    for (WORD index = 0; index < count; ++index)
        fieldIds.push_back(source.GetFieldId(index));

    std::string text;
    std::vector<std::string> values;
    while (source.NextRecord(fieldIds, values)) {
        for (std::size_t index = 0; index < fieldIds.size(); ++index) {
            if (index > 0)
                text += ',';
            AppendQuoted(text, index < values.size() ? values[index] : std::string());
        }
        text += "\r\n";
        values.clear();
    }
    source.Rewind();

    // Written beside the target and put in its place as every file the user
    // names is (win::TargetFile): a failure leaves the file the user had (or
    // none), never a part of the records, and no link planted at the name
    // is written through. The file is read-only, as a copy of records that
    // is not to be edited.
    win::TargetFile file(std::string(path.View()), "the records' text");
    return file.Create() && file.SetPermissions(0444) && file.Write(text) && file.Commit();
}
