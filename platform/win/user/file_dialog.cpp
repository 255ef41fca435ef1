// GetOpenFileName and GetSaveFileName over Qt's own file chooser (never the
// desktop's native one, so it runs and is driven without a display), as a
// modal loop of the layer that the modal start hook sees.
//
// Qt's chooser only shows the directory and takes the typed name: every check
// of the chosen name (existence, overwriting, the default extension, the
// caller's buffer) is made here, so its messages are the layer's own message
// boxes, which the modal driver answers like any other. A name that code page
// 1252 cannot hold reaches the caller as its alias (file_names.h).
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/user/file_dialog_loop.h"
#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace win {

FileDialogLoop::~FileDialogLoop() = default;

DWORD& CommonDialogError() {
    static DWORD error = 0;
    return error;
}

namespace {

// The longest name of one directory entry, in bytes of the file system.
constexpr qsizetype kMaxNameBytes = 255;

struct FileType {
    std::string description; // code page 1252
    QString qtFilter;        // "description (patterns)" as Qt reads it
};

// Reads the double-zero list of description and pattern pairs. A
// description without its patterns (a list cut short) is dropped.
std::vector<FileType> ParseFilter(LPCSTR filter) {
    std::vector<FileType> types;
    if (!filter)
        return types;
    const char* p = filter;
    while (*p) {
        const std::string description(p);
        p += description.size() + 1;
        if (!*p)
            break;
        const std::string patterns(p);
        p += patterns.size() + 1;
        QStringList qtPatterns;
        for (const QString& one : ToQString(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = one.trimmed();
            if (!trimmed.isEmpty())
                qtPatterns << trimmed;
        }
        if (qtPatterns.isEmpty())
            qtPatterns << QStringLiteral("*");
        FileType type;
        type.description = description;
        type.qtFilter =
            ToQString(description) + QStringLiteral(" (") + qtPatterns.join(QLatin1Char(' ')) + ')';
        types.push_back(std::move(type));
    }
    return types;
}

// A name or path as the system holds it: 1252, an alias where 1252 cannot
// hold the name.
std::string SystemPath(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return SystemFileName(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

bool HasWildcard(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The position of the dot before a file name's extension, or -1: a leading
// dot (a hidden file's name) is not one.
qsizetype ExtensionDot(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : -1;
}

// An existing file that differs from `path` only in the letter case of its
// extension, for opening: extensions are compared without regard to case.
// Answers an empty text when there is none.
QString FindExtensionVariant(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = ExtensionDot(name);
    if (dot < 0)
        return {};
    const QDir dir = info.dir();
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.size() == name.size() && entry.left(dot + 1) == name.left(dot + 1) &&
            entry.mid(dot + 1).compare(name.mid(dot + 1), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

// Qt's chooser with its Open/Save button and its Cancel routed to us.
class Chooser : public QFileDialog {
public:
    explicit Chooser(QWidget* parent) : QFileDialog(parent) {}
    std::function<void()> onAccept;
    std::function<void()> onReject;
    void accept() override {
        if (onAccept)
            onAccept();
    }
    void reject() override {
        if (onReject)
            onReject();
    }
};

class FileRun : public FileDialogLoop {
public:
    FileRun(OPENFILENAME& ofn, bool save, Chooser& chooser, std::vector<FileType> types)
        : mOfn(ofn), mSave(save), mChooser(chooser), mTypes(std::move(types)) {
        mChooser.onAccept = [this] { choose(); };
        mChooser.onReject = [this] { finish(false, 0); };
    }

    std::string caption() const override { return FromQString(mChooser.windowTitle()); }

    std::string itemText(int id) const override {
        switch (id) {
        case edt1:
            return SystemPath(typedText());
        case cmb1: {
            const int index = typeIndex();
            return index >= 0 ? mTypes[static_cast<std::size_t>(index)].description : std::string();
        }
        case stc1:
            return SystemPath(mChooser.directory().absolutePath());
        default:
            return {};
        }
    }

    void setItemText(int id, std::string_view text) override {
        switch (id) {
        case edt1:
            if (QLineEdit* edit = nameEdit())
                edit->setText(ToQString(text));
            else
                mChooser.selectFile(ToQString(text));
            break;
        case cmb1:
            for (const FileType& type : mTypes)
                if (type.description == text)
                    mChooser.selectNameFilter(type.qtFilter);
            break;
        case stc1:
            mChooser.setDirectory(ToQString(text));
            break;
        default:
            break;
        }
    }

    bool isChecked(int) const override { return false; }
    void setChecked(int, bool) override {}

    void press(int id) override {
        if (mEnded)
            return;
        if (id == IDOK)
            mChooser.accept();
        else if (id == IDCANCEL)
            mChooser.reject();
        else if (id == pshHelp && (mOfn.Flags & OFN_SHOWHELP))
            help();
    }

    // The Help button: the caller's hook shows the help; the dialog stays.
    void help() {
        if (!(mOfn.Flags & OFN_ENABLEHOOK) || !mOfn.lpfnHook)
            return;
        try {
            mOfn.lpfnHook(nullptr, RegisterWindowMessage(HELPMSGSTRING), 0,
                          reinterpret_cast<LPARAM>(&mOfn));
        } catch (...) {
            std::fprintf(stderr, "file dialog: the help request failed\n");
        }
    }
    bool ended() const override { return mEnded; }
    void cancel() override { finish(false, 0); }

    bool accepted() const { return mAccepted; }
    DWORD error() const { return mError; }
    // The chosen file type's position in the list, -1 without types.
    int typeIndex() const {
        if (mTypes.empty())
            return -1;
        // The list shows the descriptions alone, and Qt answers the chosen
        // one the same way; the combo box's position is exact.
        if (const QComboBox* combo = mChooser.findChild<QComboBox*>("fileTypeCombo")) {
            const int index = combo->currentIndex();
            if (index >= 0 && static_cast<std::size_t>(index) < mTypes.size())
                return index;
        }
        const QString selected = mChooser.selectedNameFilter();
        for (std::size_t i = 0; i < mTypes.size(); ++i)
            if (mTypes[i].qtFilter == selected || ToQString(mTypes[i].description) == selected)
                return static_cast<int>(i);
        return 0;
    }

private:
    QLineEdit* nameEdit() const { return mChooser.findChild<QLineEdit*>("fileNameEdit"); }

    QString typedText() const {
        if (QLineEdit* edit = nameEdit())
            return edit->text();
        const QStringList files = mChooser.selectedFiles();
        return files.isEmpty() ? QString() : QFileInfo(files.first()).fileName();
    }

    void finish(bool accepted, DWORD error) {
        if (mEnded)
            return;
        mEnded = true;
        mAccepted = accepted;
        mError = error;
        mChooser.hide();
    }

    void tell(const std::string& text) {
        MessageBox(mOfn.hwndOwner, text.c_str(), caption().c_str(), MB_OK | MB_ICONEXCLAMATION);
    }

    // The Open or Save button: checks the typed name and ends the dialog
    // when it may be used. Runs from Qt's event dispatch, so nothing may
    // leave it as an exception.
    void choose() {
        if (mEnded)
            return;
        try {
            check();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "file dialog failed: %s\n", error.what());
            finish(false, CDERR_DIALOGFAILURE);
        } catch (...) {
            std::fprintf(stderr, "file dialog failed\n");
            finish(false, CDERR_DIALOGFAILURE);
        }
    }

    void check() {
        const QString typed = typedText().trimmed();
        if (typed.isEmpty())
            return;
        // A pattern is not a name; the list keeps its file type.
        if (HasWildcard(typed))
            return;
        const QString joined =
            QDir::isAbsolutePath(typed) ? typed : mChooser.directory().absolutePath() + '/' + typed;
        QString path = QDir::cleanPath(joined);
        QFileInfo info(path);
        if (info.isDir()) {
            // A directory typed or chosen is entered, as its double click would.
            mChooser.setDirectory(path);
            if (QLineEdit* edit = nameEdit())
                edit->clear();
            return;
        }
        const QString defExt = mOfn.lpstrDefExt ? ToQString(mOfn.lpstrDefExt).trimmed() : QString();
        if (ExtensionDot(info.fileName()) < 0 && !defExt.isEmpty()) {
            path += '.' + defExt;
            info = QFileInfo(path);
        }
        if (!mSave && !info.exists()) {
            const QString variant = FindExtensionVariant(path);
            if (!variant.isEmpty()) {
                path = variant;
                info = QFileInfo(path);
            }
        }
        const std::string path1252 = SystemPath(path);
        if (info.fileName().toUtf8().size() > kMaxNameBytes) {
            tell(SystemPath(info.fileName()) + "\nThis name is too long.\nChoose a shorter name.");
            return;
        }
        const DWORD flags = mOfn.Flags;
        const QString directory = info.absolutePath();
        if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !QFileInfo(directory).isDir()) {
            tell(SystemPath(directory) +
                 "\nThe folder cannot be found.\nCheck the path and try again.");
            return;
        }
        if ((flags & OFN_FILEMUSTEXIST) && !info.exists()) {
            tell(path1252 + "\nThe file cannot be found.\nCheck the name and try again.");
            return;
        }
        if (mSave && (flags & OFN_OVERWRITEPROMPT) && info.exists()) {
            const std::string question = path1252 + " already exists.\nDo you want to replace it?";
            if (MessageBox(mOfn.hwndOwner, question.c_str(), caption().c_str(),
                           MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return;
        }
        // The name is never cut: a buffer too small for it fails the dialog.
        const std::string title1252 = SystemPath(info.fileName());
        if (path1252.size() + 1 > mOfn.nMaxFile || (mOfn.lpstrFileTitle && mOfn.nMaxFileTitle > 0 &&
                                                    title1252.size() + 1 > mOfn.nMaxFileTitle)) {
            finish(false, FNERR_BUFFERTOOSMALL);
            return;
        }
        deliver(path1252, title1252, defExt);
        if ((flags & OFN_ENABLEHOOK) && mOfn.lpfnHook && hookRefuses()) {
            restore();
            return;
        }
        if (!(flags & OFN_NOCHANGEDIR)) {
            const QByteArray dir = directory.toUtf8();
            if (::chdir(dir.constData()) != 0)
                std::fprintf(stderr, "file dialog: could not change to the chosen folder\n");
        }
        finish(true, 0);
    }

    void deliver(const std::string& path, const std::string& title, const QString& defExt) {
        mSaved.assign(mOfn.lpstrFile, mOfn.lpstrFile + mOfn.nMaxFile);
        std::memcpy(mOfn.lpstrFile, path.c_str(), path.size() + 1);
        if (mOfn.lpstrFileTitle && mOfn.nMaxFileTitle > 0)
            std::memcpy(mOfn.lpstrFileTitle, title.c_str(), title.size() + 1);
        const std::size_t slash = path.rfind('/');
        const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
        const std::size_t dot = path.rfind('.');
        const bool hasExtension = dot != std::string::npos && dot > nameStart;
        mOfn.nFileOffset = static_cast<WORD>(nameStart);
        mOfn.nFileExtension = static_cast<WORD>(hasExtension ? dot + 1 : path.size());
        mOfn.Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT | OFN_READONLY);
        if (!defExt.isEmpty()) {
            const QString extension = hasExtension ? ToQString(path.substr(dot + 1)) : QString();
            if (extension.compare(defExt, Qt::CaseInsensitive) != 0)
                mOfn.Flags |= OFN_EXTENSIONDIFFERENT;
        }
        const int index = typeIndex();
        if (index >= 0)
            mOfn.nFilterIndex = static_cast<DWORD>(index + 1);
    }

    void restore() {
        if (mSaved.size() == mOfn.nMaxFile)
            std::memcpy(mOfn.lpstrFile, mSaved.data(), mSaved.size());
    }

    // The caller's check of the chosen name; an exception from it refuses.
    bool hookRefuses() {
        const UINT message = RegisterWindowMessage(FILEOKSTRING);
        try {
            return mOfn.lpfnHook(nullptr, message, 0, reinterpret_cast<LPARAM>(&mOfn)) != 0;
        } catch (...) {
            std::fprintf(stderr, "file dialog: the name check failed\n");
            return true;
        }
    }

    OPENFILENAME& mOfn;
    bool mSave;
    Chooser& mChooser;
    std::vector<FileType> mTypes;
    std::vector<char> mSaved;
    bool mEnded = false;
    bool mAccepted = false;
    DWORD mError = 0;
};

BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
    CommonDialogError() = 0;
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        CommonDialogError() = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0 ||
        std::memchr(ofn->lpstrFile, '\0', ofn->nMaxFile) == nullptr) {
        CommonDialogError() = CDERR_INITIALIZATION;
        return FALSE;
    }
    if (!EnsureWindowSystem()) {
        CommonDialogError() = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    const std::string title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
    if (RefusesUnattendedModal()) {
        std::fprintf(stderr, "file dialog \"%s\" not shown: nobody can answer it here\n",
                     title.c_str());
        CommonDialogError() = CDERR_DIALOGFAILURE;
        return FALSE;
    }

    // The starting name may carry its directory; the given directory wins.
    QString startName = ToQString(ofn->lpstrFile);
    QString startDir;
    if (const qsizetype slash = startName.lastIndexOf(QLatin1Char('/')); slash >= 0) {
        startDir = slash == 0 ? QStringLiteral("/") : startName.left(slash);
        startName = startName.mid(slash + 1);
    }
    // A pattern ("*.zdb") is the list's filter, not a name: the name field
    // starts empty, ready for the user's name.
    if (HasWildcard(startName))
        startName.clear();
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir)
        startDir = ToQString(ofn->lpstrInitialDir);
    if (startDir.isEmpty() || !QFileInfo(startDir).isDir())
        startDir = QDir::currentPath();

    QWidget* parent = nullptr;
    if (QWidget* frame = FrameWidget(ofn->hwndOwner))
        parent = frame->window();
    const ActivationKeeper activation(ofn->hwndOwner);
    Chooser chooser(parent);
    chooser.setOption(QFileDialog::DontUseNativeDialog, true);
    // The checks are ours (their messages must reach the modal driver).
    chooser.setOption(QFileDialog::DontConfirmOverwrite, true);
    chooser.setOption(QFileDialog::HideNameFilterDetails, true);
    // Without QDir::CaseSensitive the listing matches the patterns in any
    // letter case, so "*.zdb" lists "DATA.ZDB": extensions ignore case here.
    chooser.setFilter(chooser.filter() & ~QDir::CaseSensitive);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    chooser.setWindowTitle(ToQString(title));
    chooser.setWindowModality(Qt::ApplicationModal);
    std::vector<FileType> types = ParseFilter(ofn->lpstrFilter);
    if (!types.empty()) {
        QStringList filters;
        for (const FileType& type : types)
            filters << type.qtFilter;
        chooser.setNameFilters(filters);
        const DWORD index = ofn->nFilterIndex;
        chooser.selectNameFilter(
            types[index >= 1 && index <= types.size() ? index - 1 : 0].qtFilter);
    }
    chooser.setDirectory(startDir);

    FileRun run(*ofn, save, chooser, std::move(types));
    run.setItemText(edt1, SystemPath(startName));
    if (ofn->Flags & OFN_SHOWHELP) {
        if (auto* buttons = chooser.findChild<QDialogButtonBox*>("buttonBox")) {
            QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
            QObject::connect(help, &QPushButton::clicked, help, [&run] { run.help(); });
        }
    }
    chooser.show();
    NotifyModalStart(run);
    if (!RunModalLoop([&run] { return run.ended(); }))
        run.cancel();
    chooser.hide();
    CommonDialogError() = run.error();
    return run.accepted() ? TRUE : FALSE;
}

} // namespace
} // namespace win

BOOL GetOpenFileName(LPOPENFILENAME ofn) {
    return win::RunFileDialog(ofn, false);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn) {
    return win::RunFileDialog(ofn, true);
}

DWORD CommDlgExtendedError() {
    return win::CommonDialogError();
}
