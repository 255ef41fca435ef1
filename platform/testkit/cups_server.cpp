/*
 * Runs a CUPS server for the length of a test, from a folder made for it. The constructor does the
 * whole start-up: it finds the programs, lays out the folders, writes the configuration, printer
 * description and filter, starts the daemon, polls until it answers, and only then points
 * CUPS_SERVER at the socket. A step that fails records a reason and returns early, leaving
 * mStarted false. Queues are managed by running lpadmin, whose jobs land in files under the
 * folder's "out". WaitForJob polls those files, while LastJobOptions polls the error log for the
 * line the filter writes there.
 */
#include "platform/testkit/cups_server.h"

#include "platform/testkit/temp_dir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace testkit {

namespace {

namespace fs = std::filesystem;

// The test kit's printer: its papers, sources, resolutions and printable
// areas, and the filter that hands the PDF on as it is.
constexpr char kPrinterDescription[] = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ZVTEST.PPD"
*Manufacturer: "Zevra Tests"
*Product: "(Test Printer)"
*ModelName: "Zevra Test Printer"
*ShortNickName: "Zevra Test Printer"
*NickName: "Zevra Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 zvcopy"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize Legal/US Legal: "<</PageSize[612 1008]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion Legal/US Legal: "<</PageSize[612 1008]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 36 594 756"
*ImageableArea Legal/US Legal: "18 36 594 972"
*ImageableArea A4/A4: "18 36 577 806"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension Legal/US Legal: "612 1008"
*PaperDimension A4/A4: "595 842"
*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Upper
*InputSlot Upper/Upper Tray: ""
*InputSlot Lower/Lower Tray: ""
*InputSlot Manual/Manual Feed: ""
*CloseUI: *InputSlot
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 20 AnySetup *Resolution
*DefaultResolution: 300dpi
*Resolution 300dpi/300 DPI: ""
*Resolution 600dpi/600 DPI: ""
*CloseUI: *Resolution
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";

// Hands the job's PDF on unchanged, and tells the server's log the job's
// options.
constexpr char kCopyFilter[] = "#!/bin/sh\n"
                               "echo \"NOTICE: job options: $5\" >&2\n"
                               "if [ -n \"$6\" ] && [ -r \"$6\" ]; then exec cat \"$6\"; fi\n"
                               "exec cat\n";

// Makes one shell word of the text. A quote inside closes the quoting, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The mode is set by chmod once the file is there, because the umask narrows what creation gives;
// without its execute bits the filter script could not be run.
bool Write(const fs::path& path, const std::string& text, mode_t mode) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered and marks the stream as failed when that goes wrong,
    // so the test of out below covers the whole write.
    out.close();
    return out && ::chmod(path.c_str(), mode) == 0;
}

// The first place that holds an executable of that name wins; PATH is not asked. An empty string
// means none was found, which the constructor takes as not installed.
std::string Find(const char* name, std::initializer_list<const char*> places) {
    for (const char* place : places) {
        const fs::path candidate = fs::path(place) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

std::string Cupsd() {
    return Find("cupsd", {"/usr/sbin", "/usr/local/sbin", "/sbin"});
}

std::string Lpadmin() {
    return Find("lpadmin", {"/usr/sbin", "/usr/bin", "/usr/local/sbin"});
}

std::string Lpstat() {
    return Find("lpstat", {"/usr/bin", "/usr/local/bin"});
}

// The account the server runs its filters as: a superuser's server must
// take an unprivileged one; anyone else's is their own.
bool RunAccount(std::string* user, std::string* group) {
    if (geteuid() == 0) {
        const struct passwd* lp = getpwnam("lp");
        // getpwnam may reuse its storage from call to call, so "nobody" is looked up only when
        // "lp" is missing and no earlier result is still needed.
        const struct passwd* account = lp ? lp : getpwnam("nobody");
        if (!account)
            return false;
        // A group id without an entry falls back to the account's name.
        const struct group* g = getgrgid(account->pw_gid);
        *user = account->pw_name;
        *group = g ? g->gr_name : account->pw_name;
        return true;
    }
    // Both entries must exist: a user id without a passwd entry, as containers can have, ends in
    // false here.
    const struct passwd* me = getpwuid(geteuid());
    const struct group* g = getgrgid(getegid());
    if (!me || !g)
        return false;
    *user = me->pw_name;
    *group = g->gr_name;
    return true;
}

} // namespace

// Returns false so that a caller can record the reason and return in one statement. mProblem keeps
// the latest failure; a later success does not clear it.
bool PrivateCupsServer::Fail(std::string why) {
    mProblem = std::move(why);
    return false;
}

PrivateCupsServer::PrivateCupsServer() {
    const std::string cupsd = Cupsd();
    if (cupsd.empty() || Lpadmin().empty() || Lpstat().empty()) {
        Fail("cupsd, lpadmin or lpstat is not installed (scripts/install-deps installs them)");
        return;
    }
    std::string user, group;
    if (!RunAccount(&user, &group)) {
        Fail("no account to run the server's filters as");
        return;
    }
    // A superuser's server runs its filters as another account, which must
    // reach the folder: it lies in the shared temporary folder then, open to
    // be read; otherwise in the test's own.
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = geteuid() == 0 || !tmp || !*tmp ? "/tmp" : tmp;
    std::string pattern = base + "/zvcups-XXXXXX";
    // mkdtemp replaces the six X's in pattern itself, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        Fail("no folder for the server in " + base);
        return;
    }
    // Set only once the folder exists: the destructor removes whatever mDir names, also when a
    // later step of the start-up fails. mkdtemp makes the folder for its owner alone, hence the
    // wider mode that follows.
    mDir = pattern;
    ::chmod(mDir.c_str(), 0755);
    std::error_code error;
    // Modes are set apart from creation, which the umask narrows. spool/temp then becomes
    // world-writable with the sticky bit, so that accounts can make files there without removing
    // each other's.
    for (const char* sub :
         {"conf", "state", "cache", "spool", "spool/temp", "log", "out", "bin", "bin/filter"}) {
        fs::create_directories(mDir / sub, error);
        ::chmod((mDir / sub).c_str(), 0755);
    }
    ::chmod((mDir / "spool/temp").c_str(), 01777);
    // ServerBin names this private bin folder, so cupsd looks there for its helper programs. These
    // three are borrowed from the system by links, while bin/filter stays a real folder with the
    // test kit's own filter in it.
    for (const char* part : {"daemon", "backend", "notifier"})
        fs::create_directory_symlink(fs::path("/usr/lib/cups") / part, mDir / "bin" / part, error);
    const std::string dir = mDir.string();
    std::string server = "Listen " + dir + "/cups.sock\n";
    // The policy lets lpadmin work without a password. The info level matters too: it lets the
    // filter's NOTICE line into the error log, where LastJobOptions looks for it.
    server += "Browsing Off\nWebInterface No\nDefaultAuthType None\nLogLevel info\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
              "  </Limit>\n</Policy>\n";
    std::string files = "FileDevice Yes\nDataDir /usr/share/cups\n";
    const auto set = [&files](const std::string& key, const std::string& value) {
        files += key + " " + value + "\n";
    };
    set("User", user);
    set("Group", group);
    // The administrators' group must differ from the filters' one: a
    // superuser's server takes root's, anyone else's the system's default.
    if (geteuid() == 0)
        set("SystemGroup", "root");
    set("ServerRoot", dir + "/conf");
    set("StateDir", dir + "/state");
    set("CacheDir", dir + "/cache");
    set("ServerBin", dir + "/bin");
    set("RequestRoot", dir + "/spool");
    set("TempDir", dir + "/spool/temp");
    set("AccessLog", dir + "/log/access_log");
    set("ErrorLog", dir + "/log/error_log");
    set("PageLog", dir + "/log/page_log");
    // The filter's file name must match the one on the description's cupsFilter line. The chain
    // stops at the first file that fails.
    const bool written = Write(mDir / "bin/filter/zvcopy", kCopyFilter, 0755) &&
                         Write(mDir / "test_printer.ppd", kPrinterDescription, 0644) &&
                         Write(mDir / "conf/cupsd.conf", server, 0644) &&
                         Write(mDir / "conf/cups-files.conf", files, 0644);
    if (!written) {
        Fail("the server's configuration could not be written in " + dir);
        return;
    }
    // -f keeps cupsd in the foreground, so the child started here is the server itself and its end
    // can be seen below.
    mDaemon = std::make_unique<ChildProcess>(std::vector<std::string>{
        cupsd, "-f", "-c", dir + "/conf/cupsd.conf", "-s", dir + "/conf/cups-files.conf"});
    if (!mDaemon->Started()) {
        Fail("cupsd could not be started");
        return;
    }
    // Running once it answers on its socket.
    const std::string ask = Quoted(Lpstat()) + " -h " + Quoted(Socket()) + " -r 2>&1";
    // Up to 100 rounds with a pause of 100 ms: some ten seconds, plus the time lpstat takes.
    for (int i = 0; i < 100 && !mStarted; ++i) {
        // lpstat also reports a scheduler that "is not running", which does not contain the words
        // looked for.
        if (RunCommand(ask).output.find("is running") != std::string::npos) {
            mStarted = true;
            break;
        }
        // A server that has ended will not answer (looked at, not reaped).
        siginfo_t ended{};
        // With WNOHANG the call returns 0 for a running server too and leaves si_pid zero, so the
        // comparison of pids tells the two apart. WNOWAIT leaves the exit status for mDaemon to
        // collect.
        if (waitid(P_PID, static_cast<id_t>(mDaemon->Pid()), &ended, WEXITED | WNOHANG | WNOWAIT) ==
                0 &&
            ended.si_pid == mDaemon->Pid())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!mStarted) {
        std::string log;
        // The server's log is added to the reason; when it cannot be read, the message does
        // without it.
        try {
            log = ReadFileBytes(mDir / "log/error_log");
        } catch (const std::exception&) {
        }
        Fail("cupsd did not answer on " + Socket() + (log.empty() ? "" : ": " + log));
        return;
    }
    // No value in mOldServer means the variable was not set, which the destructor restores by
    // unsetting it; an empty value counts as set.
    if (const char* old = std::getenv("CUPS_SERVER"))
        mOldServer = old;
    setenv("CUPS_SERVER", Socket().c_str(), 1);
}

// The daemon goes first, since it works in the folder removed at the end. The environment is put
// back only if the start-up got as far as changing it.
PrivateCupsServer::~PrivateCupsServer() {
    if (mDaemon && mDaemon->Started())
        mDaemon->Stop();
    mDaemon.reset();
    if (mStarted) {
        if (mOldServer)
            setenv("CUPS_SERVER", mOldServer->c_str(), 1);
        else
            unsetenv("CUPS_SERVER");
    }
    if (!mDir.empty()) {
        // With an error code remove_all reports failures there instead of throwing, which a
        // destructor must not do.
        std::error_code ignored;
        fs::remove_all(mDir, ignored);
    }
}

std::string PrivateCupsServer::Socket() const {
    return (mDir / "cups.sock").string();
}

// The arguments reach the shell as they are, so callers quote names and paths first. lpadmin's
// error text is captured through 2>&1 and becomes part of Problem().
bool PrivateCupsServer::Admin(const std::string& arguments) {
    const CommandResult run =
        RunCommand(Quoted(Lpadmin()) + " -h " + Quoted(Socket()) + " " + arguments + " 2>&1");
    if (run.exitCode != 0)
        return Fail("lpadmin " + arguments + ": " + run.output);
    return true;
}

bool PrivateCupsServer::AddQueue(const std::string& name) {
    return Admin("-p " + Quoted(name) + " -E -v " + Quoted("file://" + OutputOf(name).string()) +
                 " -P " + Quoted((mDir / "test_printer.ppd").string()));
}

bool PrivateCupsServer::RemoveQueue(const std::string& name) {
    return Admin("-x " + Quoted(name));
}

bool PrivateCupsServer::SetDefault(const std::string& name) {
    return Admin("-d " + Quoted(name));
}

fs::path PrivateCupsServer::OutputOf(const std::string& name) const {
    return mDir / "out" / (name + ".pdf");
}

// Reads the whole file anew each round until it looks complete. A wait of zero returns "" without
// reading at all.
std::string PrivateCupsServer::WaitForJob(const std::string& name,
                                          std::chrono::seconds wait) const {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
        std::string bytes;
        try {
            bytes = ReadFileBytes(OutputOf(name));
        } catch (const std::exception&) {
        }
        // Whole means starting with %PDF and having the last %%EOF at most 8 bytes before the end:
        // 5 for the marker and up to 3 for line ends. In a file of 1000 bytes a marker at 994
        // passes and one at 990 does not. npos is ruled out before the addition, which would wrap.
        const std::size_t end = bytes.rfind("%%EOF");
        if (bytes.rfind("%PDF", 0) == 0 && end != std::string::npos && end + 8 >= bytes.size())
            return bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

std::string PrivateCupsServer::LastJobOptions() const {
    // The server notes them as the filter tells it, which may come after
    // the job's file is whole.
    const std::string mark = "job options: ";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until) {
        std::string log;
        try {
            log = ReadFileBytes(mDir / "log/error_log");
        } catch (const std::exception&) {
        }
        // The log gathers the notices of all jobs, so the search runs from the end to find the
        // latest.
        const std::size_t at = log.rfind(mark);
        if (at != std::string::npos) {
            // With the mark (13 characters) at 20 and the line's end at 44, the count is 44 - 20 -
            // 13 = 11, just "media=Legal". Without a line end, npos as the count takes the rest.
            const std::size_t end = log.find('\n', at);
            return log.substr(at + mark.size(),
                              end == std::string::npos ? end : end - at - mark.size());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

// Error text from lpstat comes back in the same string as the jobs, and the exit code is not
// looked at.
std::string PrivateCupsServer::PendingJobs() const {
    return RunCommand(Quoted(Lpstat()) + " -h " + Quoted(Socket()) + " -o 2>&1").output;
}

} // namespace testkit
