#pragma once
// cFileDialog: the class library's open and save file dialogs, over the
// window layer's common file dialogs. The caller gives the file path object
// that receives the chosen name and the file filter (the file types the
// dialog offers); before Open it may set the dialog's name (its title), the
// starting directory, the default extension and the option words.
//
// Validate is asked about every name the user chooses, while the dialog is
// still up: answering 0 keeps the dialog open (after telling the user why),
// 1 lets it close. Derived dialogs override it to check and complete names.
//
// cFileType and cFileFilter are the dialog's file types: a description and
// its patterns ("*.zdb"), and the list of them with its default type.

#include "platform/ostrel/file_path.h"
#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <cstddef>
#include <exception>
#include <vector>

class cEventHandler;

// One file type: a description and one or more patterns.
class cFileType : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    cFileType() = default;
    explicit cFileType(const cString& description, const cString& pattern = cString());
    ~cFileType() override;

    const cString& GetDescription() const { return mDescription; }
    void SetDescription(const cString& description) { mDescription = description; }
    // Adds a pattern ("*.zdb"); an empty one is ignored.
    void AddPattern(const cString& pattern);
    const std::vector<cString>& GetPatterns() const { return mPatterns; }
    // Whether a file name (without directory) matches one of the patterns:
    // "*" and "?" as wildcards, the extension compared without regard to
    // case, the rest of the name with it.
    bool Matches(const cString& fileName) const;

private:
    cString mDescription;
    std::vector<cString> mPatterns;
};

// The file types a dialog offers, in order, and the one it starts with.
class cFileFilter : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    cFileFilter() = default;
    ~cFileFilter() override;

    // Appends a copy of the type; answers its position.
    std::size_t Append(const cFileType& type);
    std::size_t GetCount() const { return mTypes.size(); }
    // The type at a position; throws cException for a position past the end.
    const cFileType& GetType(std::size_t index) const;
    cFileType& GetType(std::size_t index);
    // The type the dialog starts with (0, the first, unless set).
    void SetDefaultType(std::size_t index);
    std::size_t GetDefaultType() const { return mDefault; }
    // Sorts the types by description (text order without regard to case);
    // the default type stays the same type.
    void Sort();
    // The window layer's form: description and patterns (joined by ";")
    // for each type, each ending in a zero, the list in a second zero.
    std::string BuildFilterList() const;

private:
    std::vector<cFileType> mTypes;
    std::size_t mDefault = 0;
};

class cFileDialog : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    enum class Kind { Open, Save };

    // `owner` (the application, a document or a dialog) is borrowed and may
    // be null; its window owns the dialog and the messages. `path` is the
    // caller's: it gives the starting name (a full name, a bare name or a
    // pattern such as "*.zdb") and receives the chosen one. `filter` is
    // copied. `defaultExtension` (without the dot) is added to a typed name
    // that has none before Validate sees it; empty adds nothing.
    cFileDialog(cEventHandler* owner, cFilePath& path, const cFileFilter& filter,
                Kind kind = Kind::Open, const cString& defaultExtension = cString());
    ~cFileDialog() override;

    // The dialog's name, shown as its title ("Open" or "Save As" if none).
    void SetDefaultName(const cString& name) { mName = name; }
    const cString& GetDefaultName() const { return mName; }
    // The directory the dialog starts in; empty: the directory of the
    // starting name, else the working directory.
    void SetDirectory(const cFilePath& directory) { mDirectory = directory; }
    const cFilePath& GetDirectory() const { return mDirectory; }
    void SetDefaultExtension(const cString& extension) { mDefaultExtension = extension; }
    const cString& GetDefaultExtension() const { return mDefaultExtension; }
    // The option word: the window layer's OFN_ bits (0x0800 the directory
    // must exist, 0x1000 the file must exist, 0x0002 ask before replacing,
    // 0x0004 no read-only box, 0x0008 keep the working directory).
    void SetFlags(WORD flags) { mFlags = flags; }
    WORD GetFlags() const { return mFlags; }
    // The second option word and the further option are kept for the
    // dialogs that set them; no bit of them changes the dialog yet.
    void SetFlags2(WORD flags) { mFlags2 = flags; }
    WORD GetFlags2() const { return mFlags2; }
    void SetOption(WORD option) { mOption = option; }
    WORD GetOption() const { return mOption; }
    // Readies the dialog after the options are set (the derived dialogs'
    // constructors end with it). Nothing is left to prepare here.
    void Prepare();

    // Runs the dialog modally. Answers 2 (OK) when a name was chosen and
    // accepted by Validate (the caller's path then holds it), 3 (Cancel)
    // when the user cancelled or the dialog could not run (no window
    // system, nobody to answer it). An exception thrown by Validate is
    // passed on once the dialog has closed.
    virtual WORD Open();

    // Asked about the name the user chose (a full path): 1 accepts it, 0
    // keeps the dialog open. The default accepts every name.
    virtual SHORT Validate(const cFilePath& chosen);
    // A dialog with help has a Help button; pressing it asks Help, and the
    // dialog stays open. The defaults have none.
    virtual bool HasHelp() const { return false; }
    virtual void Help() {}

    // The file type chosen last (a position in the filter).
    std::size_t GetChosenType() const { return mChosenType; }
    Kind GetKind() const { return mKind; }
    cFilePath& GetPath() const { return mPath; }
    cEventHandler* GetOwner() const { return mOwner; }

    // Inside the library: the window layer's name check and help request
    // call these.
    UINT NameChosen(LPCSTR fullName);
    void HelpRequested();

protected:
    // The window the dialog and its messages belong to, or null.
    HWND OwnerHandle() const;

private:
    cEventHandler* mOwner;
    cFilePath& mPath;
    cFileFilter mFilter;
    Kind mKind;
    cString mDefaultExtension;
    cString mName;
    cFilePath mDirectory;
    WORD mFlags = 0;
    WORD mFlags2 = 0;
    WORD mOption = 0;
    std::size_t mChosenType = 0;
    std::exception_ptr mFailure;
};
