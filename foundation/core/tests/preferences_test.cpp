// The preferences: defaults from the real resource library, the INI file's
// round trip of every key, the Units and DefaultPath fall-backs, and the
// default password, which never stays in the INI file.
#include <gtest/gtest.h>

#include "foundation/core/credential_store.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "foundation/core/tests/foundation_test_env.h"
#include "foundation/foundation_ids.h"
#include "foundation/units/length_units.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/windows.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

// DefaultPassword is left out on purpose: the first-start test expects every key listed here in
// the file and that one absent.
const char* const kAllKeys[] = {
    "NetworkID",   "MaximizeOnStartup", "ShowStatusBar", "FieldSortOrder",
    "Assistant",   "DOSAccelerators",   "Units",         "DefaultFont",
    "DefaultPath", "DefaultUserID",
};

// Environment variables a test changes, put back when it ends.
class EnvironmentGuard {
public:
    // Each value is copied, since the text getenv points to may change once the test calls setenv.
    // An unset variable is saved as nullopt, which keeps it apart from one set to an empty string.
    explicit EnvironmentGuard(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            mSaved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    // A variable that was unset is removed again, not set to an empty string, because locale
    // lookup and later tests may tell the two apart.
    ~EnvironmentGuard() {
        for (const auto& [name, value] : mSaved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    // The names are kept as bare pointers, so they must outlive the guard; the tests pass string
    // literals.
    std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

// Every test starts with no INI file and with iMeasure "1", which means inches. A test that needs
// a file writes its keys first and then builds a cPreferences, whose constructor reads them or,
// with no file there, writes the defaults.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        // Removed here as well as in TearDown: a file left by an aborted run would turn a first
        // start into an ordinary read. Nothing happens when the file is not there.
        std::filesystem::remove(ini.GetFullPath().Str());
        SetMeasure("1");
    }
    void TearDown() override {
        std::filesystem::remove(ini.GetFullPath().Str());
        // A null key deletes the whole [intl] section, so no measurement setting reaches the next
        // test.
        WriteProfileString("intl", nullptr, nullptr);
    }

    // WIN.INI [intl] iMeasure; null removes the key.
    static void SetMeasure(const char* value) { WriteProfileString("intl", "iMeasure", value); }

    // The "<missing>" marker tells an absent key from an empty value. NetworkID, for example,
    // defaults to an empty text and must still be found in the file after a first start.
    std::string IniValue(const char* key) {
        cString value;
        return ini.GetString(kIniSection, key, value) ? value.Str() : std::string("<missing>");
    }

    // The program's directory, as the default path is written.
    // The test's private home folder (the test main sets HOME).
    static std::string Home() { return std::getenv("HOME"); }
    // The form in which the INI file holds the default path; cPreferences itself holds it without
    // the slash.
    static std::string HomeWithSlash() { return Home() + "/"; }

    const cResourceModule& resources = foundationtest::Resources();
    cIniFile ini{cString("/opt/zevra/zvwin")};
};

TEST_F(Preferences, TheDefaultsRecordIsWhatTheResourceLibraryShips) {
    const std::string bytes =
        resources.LoadCustom(MAKEINTRESOURCE(kPreferenceDefaultsType), kPreferenceDefaultsId);
    // Fatal on a mismatch, as the field checks below mean nothing for a record of another size.
    ASSERT_EQ(bytes.size(), cPreferencesDefaults::kSize);
    const cPreferencesDefaults d = cPreferencesDefaults::Parse(bytes);
    EXPECT_EQ(d.networkID.Str(), "");
    EXPECT_EQ(d.showStatusBar, 1);
    // The text form is face, size and style, parted by commas: Arial, size 10, style 0.
    EXPECT_EQ(d.defaultFont.Str(), "Arial,10,0");
    EXPECT_EQ(d.defaultUserID.Str(), "");
    // No built-in password.
    EXPECT_EQ(d.defaultPassword.Str(), "");
    // A record cut to 619 bytes is refused as a whole; it does not yield a record with some fields
    // filled and the rest empty.
    EXPECT_THROW(cPreferencesDefaults::Parse(bytes.substr(0, 619)), cResourceException);
}

TEST_F(Preferences, FirstStartWritesEveryKeyFromTheDefaults) {
    // Overrides the fixture's "1". Metric must come out as unit 1 below, which shows that the
    // setting was looked up while the defaults were made.
    SetMeasure("0"); // metric
    // The file must be absent here, because the constructor alone is expected to create it: this
    // test never calls Write.
    ASSERT_FALSE(ini.Exists());
    cPreferences prefs(resources, ini);
    ASSERT_TRUE(ini.Exists());
    for (const char* key : kAllKeys)
        EXPECT_NE(IniValue(key), "<missing>") << key;
    // The password is the one preference that has no place in the file, not even as an empty
    // value.
    EXPECT_EQ(IniValue("DefaultPassword"), "<missing>");
    EXPECT_EQ(IniValue("Units"), "1");
    EXPECT_EQ(IniValue("ShowStatusBar"), "1");
    EXPECT_EQ(IniValue("DefaultFont"), "Arial,10,0");
    // The file dialogs start in the user's home folder, not among the
    // program's files.
    EXPECT_EQ(IniValue("DefaultPath"), HomeWithSlash());
    EXPECT_EQ(prefs.mUnits, 1);

    // Held without the trailing "/".
    cFilePath path;
    // The same folder that the file holds with its slash, as checked above, is handed out without
    // it.
    prefs.GetDefaultPath(path);
    EXPECT_EQ(path.GetFullPath().Str(), Home());
}

TEST_F(Preferences, EveryKeyRoundTripsThroughTheIniFile) {
    {
        // This object ends before the file is read back, so the second one can have its values
        // from the file alone. The values differ from the defaults where those are known: the
        // status bar defaults to 1 and is set to 0 here.
        cPreferences prefs(resources, ini);
        prefs.SetNetworkID("station 7");
        prefs.mMaximizeOnStartup = 1;
        prefs.mShowStatusBar = 0;
        prefs.mFieldSortOrder = -1;
        prefs.mAssistant = 2;
        // Unit 1 is centimetres, while the fixture's iMeasure would give inches by default, so
        // reading 1 back proves that the file was used.
        prefs.mUnits = 1;
        prefs.mDosAccelerators = 1;
        prefs.SetDefaultFont(cFontSpec{"Times New Roman", 12, 3});
        prefs.SetDefaultPath(cFilePath(cString("/srv/data bases/")));
        // The byte 0xFC lies outside ASCII; the user ID must come back byte for byte, with no
        // conversion on the way.
        prefs.SetDefaultUserID("m\xfcller");
        prefs.Write();
    }
    // The raw text is checked before a second object is built, which pins the file format apart
    // from the reader: a negative number keeps its sign, and the path ends in a slash.
    EXPECT_EQ(IniValue("FieldSortOrder"), "-1");
    EXPECT_EQ(IniValue("DefaultFont"), "Times New Roman,12,3");
    EXPECT_EQ(IniValue("DefaultPath"), "/srv/data bases/");

    // Takes the reading path, because the file now exists. The path set with a trailing slash must
    // come back without it.
    cPreferences back(resources, ini);
    cString text;
    back.GetNetworkID(text);
    EXPECT_EQ(text.Str(), "station 7");
    EXPECT_EQ(back.mMaximizeOnStartup, 1);
    EXPECT_EQ(back.mShowStatusBar, 0);
    EXPECT_EQ(back.mFieldSortOrder, -1);
    EXPECT_EQ(back.mAssistant, 2);
    EXPECT_EQ(back.mUnits, 1);
    EXPECT_EQ(back.mDosAccelerators, 1);
    cFontSpec font;
    back.GetDefaultFont(font);
    EXPECT_EQ(font, (cFontSpec{"Times New Roman", 12, 3}));
    cFilePath path;
    back.GetDefaultPath(path);
    EXPECT_EQ(path.GetFullPath().Str(), "/srv/data bases");
    back.GetDefaultUserID(text);
    EXPECT_EQ(text.Str(), "m\xfcller");
}

TEST_F(Preferences, AMissingKeyTakesItsDefaultAndTheRestComeFromTheFile) {
    struct Case {
        const char* key;
        const char* value;
    };
    // DOSAccelerators is left out so that one key has to fall back. Units is 65537, that is 65536
    // + 1, to show what happens to a number too large for 16 bits. The font has only a face, and
    // the path lacks its slash.
    const Case file[] = {
        {"NetworkID", "net"},       {"MaximizeOnStartup", "1"}, {"ShowStatusBar", "0"},
        {"FieldSortOrder", "1"},    {"Assistant", "1"},         {"Units", "65537"},
        {"DefaultFont", "Courier"}, {"DefaultPath", "/data"},   {"DefaultUserID", "ann"},
    };
    // The first WriteString already creates the file, so the constructor below reads it and does
    // not treat this as a first start.
    for (const Case& c : file)
        ini.WriteString(kIniSection, c.key, c.value);
    cPreferences prefs(resources, ini);
    // DOSAccelerators is not in the file: the defaults record's 0.
    EXPECT_EQ(prefs.mDosAccelerators, 0);
    EXPECT_EQ(prefs.mMaximizeOnStartup, 1);
    EXPECT_EQ(prefs.mShowStatusBar, 0);
    EXPECT_EQ(prefs.mFieldSortOrder, 1);
    EXPECT_EQ(prefs.mAssistant, 1);
    EXPECT_EQ(prefs.mUnits, 1); // the low 16 bits of 65537
    cFontSpec font;
    prefs.GetDefaultFont(font);
    // A font text with one part keeps the defaults' size and style.
    EXPECT_EQ(font, (cFontSpec{"Courier", 10, 0}));
    cFilePath path;
    prefs.GetDefaultPath(path);
    EXPECT_EQ(path.GetFullPath().Str(), "/data");
    // Reading does not rewrite the file.
    EXPECT_EQ(IniValue("DOSAccelerators"), "<missing>");
    EXPECT_EQ(IniValue("DefaultPath"), "/data");
    // An explicit Write brings the file into full form: the missing key appears with the value in
    // use, and "/data" gains its slash.
    prefs.Write();
    EXPECT_EQ(IniValue("DefaultPath"), "/data/");
    EXPECT_EQ(IniValue("DOSAccelerators"), "0");
}

TEST_F(Preferences, DefaultPathIsHeldWithoutItsTrailingSlash) {
    struct Case {
        const char* inFile;
        const char* held;
        const char* written;
    };
    // In the last case null stands for the home folder, which is known only at run time. The root
    // "/" is held and written unchanged, since without its only slash nothing would be left of the
    // path.
    const Case cases[] = {
        {"/data/", "/data", "/data/"},
        {"/data", "/data", "/data/"},
        {"/", "/", "/"},
        // A value the path parser refuses falls back to the home folder.
        {"FARTOOLONGNAME.X", nullptr, nullptr},
    };
    // From the second case on, the file is the one the previous Write left, with only DefaultPath
    // replaced. Each case needs a new cPreferences, because the value is read when the object is
    // built.
    for (const Case& c : cases) {
        ini.WriteString(kIniSection, "DefaultPath", c.inFile);
        cPreferences prefs(resources, ini);
        cFilePath path;
        prefs.GetDefaultPath(path);
        const std::string held = c.held ? c.held : Home();
        const std::string written = c.written ? c.written : HomeWithSlash();
        EXPECT_EQ(path.GetFullPath().Str(), held) << c.inFile;
        prefs.Write();
        EXPECT_EQ(IniValue("DefaultPath"), written) << c.inFile;
    }
}

TEST_F(Preferences, UnitsFollowWinIniThenTheLocale) {
    // Declared before the first change, so the guard saves the values from outside the test and
    // restores them even when a check fails.
    EnvironmentGuard env({"LC_ALL", "LC_MEASUREMENT", "LOCPATH"});
    // LC_ALL takes precedence over LC_MEASUREMENT; if it were set, the locales chosen below would
    // have no effect.
    unsetenv("LC_ALL");
    struct Case {
        const char* measure; // null: not in WIN.INI
        const char* locale;
        WORD units;
    };
    // The first three rows keep the C locale, which alone would give centimetres, so the inches in
    // rows two and three can come only from WIN.INI. There "0" means metric, and both "1" and "2"
    // mean inches. The last two rows have no setting, and the locale decides.
    const Case cases[] = {
        {"0", "C", kUnitCentimetres},         {"1", "C", kUnitInches}, {"2", "C", kUnitInches},
        {nullptr, "C", kUnitCentimetres},     // C measures in metric
        {nullptr, "xx_NOWHERE", kUnitInches}, // a locale that is not installed
    };
    for (const Case& c : cases) {
        SetMeasure(c.measure);
        setenv("LC_MEASUREMENT", c.locale, 1);
        EXPECT_EQ(SystemMeasurementUnit(), c.units) << (c.measure ? c.measure : "-") << c.locale;
    }

    // The defaults take it at the first start.
    SetMeasure(nullptr);
    // With no setting in WIN.INI, the C locale makes the default centimetres, stored as unit 1. No
    // INI file exists yet, so building the object below is a first start.
    setenv("LC_MEASUREMENT", "C", 1);
    cPreferences prefs(resources, ini);
    EXPECT_EQ(prefs.mUnits, 1);
    EXPECT_EQ(IniValue("Units"), "1");
}

TEST_F(Preferences, UnitsFollowAUsLocaleWhenWinIniIsSilent) {
    // A real US locale, built into a private directory.
    testkit::TempDir dir;
    const std::string target = (dir.path() / "en_US.UTF-8").string();
    // The target is quoted in case the temporary path holds a space. The tool's own messages are
    // dropped, as a failed build only skips the test.
    const std::string command = "localedef -i en_US -f UTF-8 '" + target + "' >/dev/null 2>&1";
    // The exit status is kept just for the skip message. localedef can return a nonzero status for
    // mere warnings and still write the locale, so the LC_MEASUREMENT file decides.
    const int status = std::system(command.c_str());
    if (!std::filesystem::exists(target + "/LC_MEASUREMENT"))
        GTEST_SKIP() << "localedef could not build en_US (status " << status << ")";
    // Declared after dir and therefore destroyed first: LOCPATH is put back before the directory
    // it names comes to its end.
    EnvironmentGuard env({"LC_ALL", "LC_MEASUREMENT", "LOCPATH"});
    unsetenv("LC_ALL");
    // The C library looks for locales in LOCPATH, so the name en_US.UTF-8 leads to the directory
    // built above, whether or not the system has that locale installed.
    setenv("LOCPATH", dir.path().c_str(), 1);
    setenv("LC_MEASUREMENT", "en_US.UTF-8", 1);
    SetMeasure(nullptr);
    EXPECT_EQ(SystemMeasurementUnit(), kUnitInches);
    // The opposite check: the US locale alone gives inches, yet the setting in WIN.INI wins.
    SetMeasure("0");
    EXPECT_EQ(SystemMeasurementUnit(), kUnitCentimetres);
}

TEST_F(Preferences, ALegacyPasswordServesThisRunAndLeavesTheIniFile) {
    // Without a store (this binary's bus leads nowhere outside the keyring run).
    if (foundationtest::StoreTestRun())
        GTEST_SKIP() << "runs without a store";
    ini.WriteString(kIniSection, "DefaultUserID", "ann");
    // Puts the password in the file in its old form, with each byte complemented, as the
    // constructor expects to find it.
    ini.WriteString(kIniSection, "DefaultPassword", cPreferences::Complement("s3cret"));
    EXPECT_NE(IniValue("DefaultPassword"), "s3cret");

    cPreferences prefs(resources, ini);
    cString password;
    prefs.GetDefaultPassword(password);
    EXPECT_EQ(password.Str(), "s3cret");

    std::string text;
    UINT style = 0;
    // Answers the message box that Write shows, and captures its text and style for the checks
    // that follow.
    testkit::ModalDriver driver([&](testkit::Modal& box) {
        text = box.text();
        style = box.style();
        box.press(IDOK);
    });
    // The key leaves the file even though no store can take the password. From then on the
    // password lives only in this object, which is why the user is told.
    prefs.Write();
    EXPECT_EQ(IniValue("DefaultPassword"), "<missing>");
    EXPECT_EQ(driver.count(), 1);
    EXPECT_EQ(text, resources.LoadGroupString(kErrorMessageGroup, kMsgPasswordNotKept).Str());
    EXPECT_EQ(style, UINT(MB_OK | MB_ICONEXCLAMATION));
    // Told once: the next write says nothing more.
    prefs.Write();
    EXPECT_EQ(driver.count(), 1);
    prefs.GetDefaultPassword(password);
    EXPECT_EQ(password.Str(), "s3cret");

    // An empty password has nothing to keep and asks nothing.
    cPreferences fresh(resources, ini);
    // The INI key is gone by now, so this object finds no old password there, and an empty one
    // must not bring up the box again.
    fresh.SetDefaultPassword("");
    fresh.Write();
    EXPECT_EQ(driver.count(), 1);
}

// These helpers are static and touch neither the INI file nor the resources, so the test does
// without the fixture.
TEST(PreferenceTexts, ComplementAndFontFormsTurnBack) {
    const cString password("p\xe4ss w\x81rd");
    // Complement is its own inverse: a byte b becomes 255 - b, and 255 - (255 - b) is b again. One
    // function therefore serves both writing and reading.
    EXPECT_EQ(cPreferences::Complement(cPreferences::Complement(password)), password);
    // 'A' is 65, so its complement is the single byte 190.
    EXPECT_EQ(cPreferences::Complement("A").Str(), std::string(1, char(255 - 'A')));

    const cFontSpec fallback{"Arial", 10, 0};
    struct Case {
        const char* text;
        cFontSpec font;
        const char* written;
    };
    // A part that is missing, empty or not a number takes the fallback's value: "Symbol,x,y" gets
    // size 10 and style 0, and ",12" gets the face Arial. The last row does not turn back: style
    // 300 is held in full but written as 300 - 256 = 44.
    const Case cases[] = {
        {"Arial,10,1", {"Arial", 10, 1}, "Arial,10,1"},
        {"Courier New,8,2", {"Courier New", 8, 2}, "Courier New,8,2"},
        {"Courier", {"Courier", 10, 0}, "Courier,10,0"},
        {"Symbol,x,y", {"Symbol", 10, 0}, "Symbol,10,0"},
        {",12", {"Arial", 12, 0}, "Arial,12,0"},
        {"Wide,9,300", {"Wide", 9, 300}, "Wide,9,44"}, // the style is written in 8 bits
    };
    for (const Case& c : cases) {
        const cFontSpec font = cPreferences::ParseFont(c.text, fallback);
        EXPECT_EQ(font, c.font) << c.text;
        EXPECT_EQ(cPreferences::FormatFont(font).Str(), c.written) << c.text;
    }
}

// ---- with a running Secret Service (tests/with_keyring.sh) ----------------------

class SecretStore : public Preferences {
protected:
    // A skip returns at once, so the fixture's own set-up has not run in that case, and the test
    // body does not run either.
    void SetUp() override {
        if (!foundationtest::StoreTestRun())
            GTEST_SKIP() << "needs the keyring run (ctest foundation_tests.SecretService)";
        cString ignored;
        // Any answer but Unavailable will do, NotFound included: the probe asks only whether a
        // service responds.
        if (cCredentialStore::Lookup("probe.ini", kIniSection, "probe", ignored) ==
            cCredentialStore::Result::Unavailable)
            GTEST_SKIP() << "no Secret Service answers";
        Preferences::SetUp();
        // A password left in the store by an earlier run would otherwise be read as the default
        // password.
        cCredentialStore::Clear(ini.GetFile(), kIniSection, "DefaultPassword");
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too; the condition keeps runs outside the keyring
        // from calling the store.
        if (foundationtest::StoreTestRun())
            cCredentialStore::Clear(ini.GetFile(), kIniSection, "DefaultPassword");
        Preferences::TearDown();
    }
};

TEST_F(SecretStore, KeepsEveryByteOfASecret) {
    // The bytes are not valid UTF-8, since 0xE4 is followed by a plain "s", so a store that took
    // secrets for UTF-8 text could not return them unchanged.
    const cString secret("p\xe4ss \x81\x80 w\xf6rd");
    ASSERT_EQ(cCredentialStore::Store("t.ini", kIniSection, "k", secret),
              cCredentialStore::Result::Ok);
    cString back;
    ASSERT_EQ(cCredentialStore::Lookup("t.ini", kIniSection, "k", back),
              cCredentialStore::Result::Ok);
    EXPECT_EQ(back, secret);
    // Another file's key is another secret.
    EXPECT_EQ(cCredentialStore::Lookup("u.ini", kIniSection, "k", back),
              cCredentialStore::Result::NotFound);
    // The fixture clears only the default password of its own INI file, so this test has to remove
    // its entry itself.
    EXPECT_EQ(cCredentialStore::Clear("t.ini", kIniSection, "k"), cCredentialStore::Result::Ok);
    EXPECT_EQ(cCredentialStore::Lookup("t.ini", kIniSection, "k", back),
              cCredentialStore::Result::NotFound);
}

TEST_F(SecretStore, TheDefaultPasswordRoundTripsThroughTheStore) {
    // No box is expected. Should one come up, it is answered so that the run does not hang, and
    // the count at the end reports it.
    testkit::ModalDriver driver([](testkit::Modal& box) { box.press(IDOK); });
    {
        cPreferences prefs(resources, ini);
        prefs.SetDefaultPassword("open sesame");
        prefs.Write();
    }
    EXPECT_EQ(IniValue("DefaultPassword"), "<missing>");
    // The file holds no password, so a new object can have it only from the store.
    cPreferences back(resources, ini);
    cString password;
    back.GetDefaultPassword(password);
    EXPECT_EQ(password.Str(), "open sesame");

    // Emptied, it leaves the store as well.
    back.SetDefaultPassword("");
    back.Write();
    cString stored;
    EXPECT_EQ(cCredentialStore::Lookup(ini.GetFile(), kIniSection, "DefaultPassword", stored),
              cCredentialStore::Result::NotFound);
    EXPECT_EQ(driver.count(), 0);
}

TEST_F(SecretStore, ALegacyPasswordMovesIntoTheStore) {
    testkit::ModalDriver driver([](testkit::Modal& box) { box.press(IDOK); });
    ini.WriteString(kIniSection, "DefaultPassword", cPreferences::Complement("old one"));
    {
        // The old password is usable as soon as the object is built; the checks after the block
        // cover what Write does with it.
        cPreferences prefs(resources, ini);
        cString password;
        prefs.GetDefaultPassword(password);
        EXPECT_EQ(password.Str(), "old one");
        prefs.Write();
    }
    EXPECT_EQ(IniValue("DefaultPassword"), "<missing>");
    cString stored;
    ASSERT_EQ(cCredentialStore::Lookup(ini.GetFile(), kIniSection, "DefaultPassword", stored),
              cCredentialStore::Result::Ok);
    // The store receives the plain password, not the complemented text the INI file held.
    EXPECT_EQ(stored.Str(), "old one");
    cPreferences back(resources, ini);
    cString password;
    back.GetDefaultPassword(password);
    EXPECT_EQ(password.Str(), "old one");
    EXPECT_EQ(driver.count(), 0);
}

} // namespace
