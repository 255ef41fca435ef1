/*
 * Runs the open and save dialogs and matches file names against the patterns of file types. Open
 * fills an OPENFILENAME from the path, filter and options, and passes its own address along so
 * that FileNameHook can reach the object while the dialog is up. The hook hands a chosen name to
 * NameChosen, which accepts it or keeps the dialog open. An unexpected exception is stored in
 * mFailure, the first one only, and rethrown by Open after the dialog has closed. Open answers 2
 * when a name was chosen, having stored it in mPath, and 3 otherwise.
 */
#include "platform/ostrel/visual/file_dialog.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/file_exception.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/ostrel/visual/window.h"

#include "platform/win/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

OSTREL_DEFINE_CLASS(cFileType, cObject)
OSTREL_DEFINE_CLASS(cFileFilter, cObject)
OSTREL_DEFINE_CLASS(cFileDialog, cObject)

namespace {

// The longest full name the dialog takes, in bytes: a path of this platform
// is at most 4096 bytes of UTF-8, never fewer bytes in code page 1252.
constexpr std::size_t kMaxPathBytes = 4096;

// "*" and "?" wildcard match, byte by byte.
bool WildcardMatch(std::string_view pattern, std::string_view text) {
    // On a mismatch the match goes back to the last star and lets it take one more byte. With
    // "a*c" and "abcc", the star first takes nothing and "c" fails against "b"; it then takes "b",
    // "c" matches, but a byte of text is left over; it then takes "bc" and the match succeeds.
    // Only the last star is retried, so no recursion is needed.
    std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up here, so what remains of the pattern may only be stars, which match
    // nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

cString Upper(std::string_view text) {
    cString upper(text);
    upper.ToUpper();
    return upper;
}

bool PatternMatches(std::string_view pattern, std::string_view name) {
    // "*.*" is treated as a match for every name, including one without a dot, which the split
    // below would refuse.
    if (pattern == "*" || pattern == "*.*")
        return true;
    // Name and pattern are split at their last dot, and only the extension is compared without
    // regard to case: "a*.txt" matches "abc.TXT" but not "Abc.txt". A pattern without a dot is
    // matched against the whole name.
    const std::size_t patternDot = pattern.rfind('.');
    if (patternDot == std::string_view::npos)
        return WildcardMatch(pattern, name);
    // A leading dot starts a hidden file's name, not its extension.
    std::size_t nameDot = name.rfind('.');
    if (nameDot == 0)
        nameDot = std::string_view::npos;
    const std::string_view nameBase =
        nameDot == std::string_view::npos ? name : name.substr(0, nameDot);
    // A name without an extension counts as having an empty one, so "*.txt" refuses "readme" while
    // "*." accepts it.
    const std::string_view nameExt =
        nameDot == std::string_view::npos ? std::string_view() : name.substr(nameDot + 1);
    return WildcardMatch(pattern.substr(0, patternDot), nameBase) &&
           WildcardMatch(Upper(pattern.substr(patternDot + 1)).View(), Upper(nameExt).View());
}

// The window layer calls this with the name the user chose; a nonzero answer
// keeps the dialog open. Nothing may leave it as an exception.
UINT FileNameHook(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (!lParam)
        return 0;
    const auto* ofn = reinterpret_cast<const OPENFILENAME*>(lParam);
    auto* dialog = reinterpret_cast<cFileDialog*>(ofn->lCustData);
    if (!dialog)
        return 0;
    // Registered messages get their numbers at run time, so they are compared in turn and cannot
    // be switch cases.
    if (message == RegisterWindowMessage(HELPMSGSTRING)) {
        dialog->HelpRequested();
        return 0;
    }
    if (message != RegisterWindowMessage(FILEOKSTRING))
        return 0;
    return dialog->NameChosen(ofn->lpstrFile);
}

} // namespace

// ---- cFileType -------------------------------------------------------------------

cFileType::cFileType(const cString& description, const cString& pattern)
    : mDescription(description) {
    AddPattern(pattern);
}

cFileType::~cFileType() = default;

void cFileType::AddPattern(const cString& pattern) {
    if (!pattern.IsEmpty())
        mPatterns.push_back(pattern);
}

bool cFileType::Matches(const cString& fileName) const {
    return std::any_of(mPatterns.begin(), mPatterns.end(), [&](const cString& pattern) {
        return PatternMatches(pattern.View(), fileName.View());
    });
}

// ---- cFileFilter -----------------------------------------------------------------

cFileFilter::~cFileFilter() = default;

std::size_t cFileFilter::Append(const cFileType& type) {
    mTypes.push_back(type);
    // The position holds only until Sort reorders the types.
    return mTypes.size() - 1;
}

const cFileType& cFileFilter::GetType(std::size_t index) const {
    if (index >= mTypes.size())
        throw cException("file filter: no type at position " + std::to_string(index));
    return mTypes[index];
}

cFileType& cFileFilter::GetType(std::size_t index) {
    if (index >= mTypes.size())
        throw cException("file filter: no type at position " + std::to_string(index));
    // The reference points into the vector, so a later Append may leave it dangling.
    return mTypes[index];
}

void cFileFilter::SetDefaultType(std::size_t index) {
    if (index >= mTypes.size())
        throw cException("file filter: no type at position " + std::to_string(index));
    mDefault = index;
}

void cFileFilter::Sort() {
    if (mTypes.empty())
        return;
    // Sorting moves the types, so the default is remembered by its content and looked up again
    // afterwards. With types "B" and "A" and default 0, the order becomes "A", "B" and the default
    // 1. Among identical types the first becomes the default.
    const cString defaultDescription = mTypes[mDefault].GetDescription();
    const std::vector<cString> defaultPatterns = mTypes[mDefault].GetPatterns();
    std::stable_sort(mTypes.begin(), mTypes.end(), [](const cFileType& a, const cFileType& b) {
        return a.GetDescription().CompareText(b.GetDescription(), 0) < 0;
    });
    for (std::size_t i = 0; i < mTypes.size(); ++i)
        if (mTypes[i].GetDescription() == defaultDescription &&
            mTypes[i].GetPatterns() == defaultPatterns) {
            mDefault = i;
            break;
        }
}

// Builds the list the dialog expects: description and patterns in turn, each ended by a zero, and
// one more zero at the end. A type "Text" with "*.txt" and "*.csv" gives "Text", zero,
// "*.txt;*.csv", zero, zero.
std::string cFileFilter::BuildFilterList() const {
    std::string list;
    for (const cFileType& type : mTypes) {
        // A zero inside a text would end the list early.
        std::string description(type.GetDescription().View());
        std::replace(description.begin(), description.end(), '\0', ' ');
        std::string patterns;
        for (const cString& pattern : type.GetPatterns()) {
            if (!patterns.empty())
                patterns += ';';
            patterns += pattern.View();
        }
        std::replace(patterns.begin(), patterns.end(), '\0', ' ');
        // An empty text would put two zeros in a row, which reads as the end of the list and hides
        // the types after it.
        if (patterns.empty())
            patterns = "*";
        list += description;
        list += '\0';
        list += patterns;
        list += '\0';
    }
    list += '\0';
    return list;
}

// ---- cFileDialog -----------------------------------------------------------------

cFileDialog::cFileDialog(cEventHandler* owner, cFilePath& path, const cFileFilter& filter,
                         Kind kind, const cString& defaultExtension)
    : mOwner(owner), mPath(path), mFilter(filter), mKind(kind),
      mDefaultExtension(defaultExtension) {}

cFileDialog::~cFileDialog() = default;

void cFileDialog::Prepare() {}

SHORT cFileDialog::Validate(const cFilePath&) {
    return 1;
}

// Walks the handler chain from the owner to the first one that can supply a window. A director
// without a window or a visual without a handle is passed over, but the application's answer is
// final, even when null.
HWND cFileDialog::OwnerHandle() const {
    for (cEventHandler* h = mOwner; h; h = h->GetNextHandler()) {
        if (auto* director = ObjectCast<cDirector>(h); director && director->GetWindow())
            return director->GetWindow()->GetHandle();
        if (auto* visual = ObjectCast<cVisual>(h); visual && visual->GetHandle())
            return visual->GetHandle();
        if (auto* app = ObjectCast<cApplication>(h))
            return app->GetOwnerWindowHandle();
    }
    return nullptr;
}

UINT cFileDialog::NameChosen(LPCSTR fullName) {
    try {
        const cFilePath chosen{cString(fullName ? fullName : "")};
        // The two answers run opposite ways: a nonzero Validate accepts the name, while the hook
        // has to return 0 to let the dialog close.
        return Validate(chosen) ? 0 : 1;
    } catch (const cFileException&) {
        const std::string text = std::string(fullName ? fullName : "") +
                                 "\nThis name cannot be used.\nChoose another name.";
        const char* caption =
            !mName.IsEmpty() ? mName.Buffer() : (mKind == Kind::Save ? "Save As" : "Open");
        MessageBox(OwnerHandle(), text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
        return 1;
    } catch (...) {
        // Passed on by Open once the dialog has closed; the name is refused.
        if (!mFailure)
            mFailure = std::current_exception();
        return 1;
    }
}

void cFileDialog::HelpRequested() {
    try {
        Help();
    } catch (...) {
        // Passed on by Open once the dialog has closed.
        if (!mFailure)
            mFailure = std::current_exception();
    }
}

WORD cFileDialog::Open() {
    // The extra byte keeps a zero after a path of the full 4096 bytes. A longer starting path is
    // not copied, and the dialog then opens with no name.
    std::vector<char> file(kMaxPathBytes + 1, '\0');
    const cString& start = mPath.GetFullPath();
    if (start.Length() <= kMaxPathBytes)
        std::memcpy(file.data(), start.Buffer(), start.Length());
    // The structure only points into this string, so it has to live until the dialog returns.
    const std::string filterList = mFilter.BuildFilterList();

    OPENFILENAME ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = OwnerHandle();
    ofn.lpstrFilter = mFilter.GetCount() ? filterList.c_str() : nullptr;
    // The dialog counts filters from 1, so default type 0 is passed as 1; 0 goes with an empty
    // filter.
    ofn.nFilterIndex = mFilter.GetCount() ? static_cast<DWORD>(mFilter.GetDefaultType() + 1) : 0;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = mDirectory.IsEmpty() ? nullptr : mDirectory.GetFullPath().Buffer();
    ofn.lpstrTitle = mName.IsEmpty() ? nullptr : mName.Buffer();
    ofn.Flags = mFlags | OFN_ENABLEHOOK | (HasHelp() ? OFN_SHOWHELP : 0);
    ofn.lpstrDefExt = mDefaultExtension.IsEmpty() ? nullptr : mDefaultExtension.Buffer();
    ofn.lCustData = reinterpret_cast<LPARAM>(this);
    ofn.lpfnHook = FileNameHook;

    mFailure = nullptr;
    const BOOL chosen = mKind == Kind::Save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    // This is tested before the dialog's answer: a stored failure is thrown even if the user went
    // on to choose an acceptable name, and mPath then keeps its old value.
    if (mFailure) {
        std::exception_ptr failure = mFailure;
        mFailure = nullptr;
        std::rethrow_exception(failure);
    }
    if (!chosen) {
        // The error code is 0 when the user merely cancelled, so only a real failure is printed;
        // both answer 3.
        if (const DWORD error = CommDlgExtendedError())
            std::fprintf(stderr, "file dialog failed (error 0x%04lx)\n",
                         static_cast<unsigned long>(error));
        return 3;
    }
    // Converts back to a position from 0, so index 2 becomes type 1. An index outside the filter
    // leaves mChosenType as it was.
    if (ofn.nFilterIndex > 0 && ofn.nFilterIndex <= mFilter.GetCount())
        mChosenType = ofn.nFilterIndex - 1;
    mPath.Set(cString(file.data()));
    return 2;
}
