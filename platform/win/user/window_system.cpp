// Reaching the window system: the checks made before Qt is started (Qt
// aborts the process when it cannot connect), and the application object.
#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QString>

#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/user/user_internal.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace win {
namespace {

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Tries a local socket; an abstract name starts with '@'.
bool CanConnect(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        close(fd);
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    socklen_t length = offsetof(sockaddr_un, sun_path) + path.size();
    if (path[0] == '@')
        address.sun_path[0] = '\0';
    else
        length += 1;
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return ok;
}

// ":N" or ":N.S" or "unix:N": a local X server, whose socket can be tried.
// Other forms (host:N) go over the network and are left to Qt.
bool XDisplayReachable(const std::string& display) {
    std::string rest = display;
    if (rest.rfind("unix:", 0) == 0)
        rest = rest.substr(4);
    if (rest.empty() || rest[0] != ':')
        return true;
    std::string number;
    for (std::size_t i = 1; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i)
        number += rest[i];
    if (number.empty())
        return false;
    const std::string path = "/tmp/.X11-unix/X" + number;
    return CanConnect(path) || CanConnect("@" + path);
}

bool WaylandReachable() {
    std::string name = EnvText("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    if (name[0] != '/') {
        const std::string runtime = EnvText("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        name = runtime + "/" + name;
    }
    return CanConnect(name);
}

int gArgc = 1;
char gArgv0[] = "zevra";
char* gArgvDefault[] = {gArgv0, nullptr};

void ConfigureApplication() {
    // The dialog face is pinned, so dialogs measure the same everywhere.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    QApplication::setFont(font);
    // Disabled controls show their text in the grey-text colour, readable on
    // the dialogs' button face.
    QPalette palette = QApplication::palette();
    const QColor grey = ColorFromCOLORREF(GetSysColor(COLOR_GRAYTEXT));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grey);
    QApplication::setPalette(palette);
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace

bool WindowSystemReachable(const char** reason) {
    auto refuse = [reason](const char* why) {
        if (reason)
            *reason = why;
        return false;
    };
    std::string platform = EnvText("QT_QPA_PLATFORM");
    platform = platform.substr(0, platform.find(':'));
    // Several platforms may be named, separated by ';': the first decides here.
    platform = platform.substr(0, platform.find(';'));
    if (platform == "offscreen" || platform == "minimal" || platform == "vnc" ||
        platform == "eglfs" || platform == "linuxfb")
        return true;
    const std::string display = EnvText("DISPLAY");
    if (platform == "xcb") {
        if (display.empty())
            return refuse("no X display is set (DISPLAY is empty)");
        if (!XDisplayReachable(display))
            return refuse("the X display named by DISPLAY cannot be reached");
        return true;
    }
    if (platform.rfind("wayland", 0) == 0) {
        if (!WaylandReachable())
            return refuse("the Wayland display cannot be reached");
        return true;
    }
    if (!platform.empty())
        return true; // a platform this check does not know: left to Qt
    if (!display.empty() && XDisplayReachable(display))
        return true;
    if (!EnvText("WAYLAND_DISPLAY").empty() && WaylandReachable())
        return true;
    return refuse("no display can be reached (DISPLAY and WAYLAND_DISPLAY give none)");
}

bool InitWindowSystem(int& argc, char** argv, const char** reason) {
    if (qApp)
        return true;
    if (!WindowSystemReachable(reason))
        return false;
    new QApplication(argc, argv);
    ConfigureApplication();
    return true;
}

bool EnsureWindowSystem() {
    if (qApp)
        return qobject_cast<QApplication*>(qApp) != nullptr;
    const char* reason = nullptr;
    if (!WindowSystemReachable(&reason)) {
        std::fprintf(stderr, "window system: %s\n", reason);
        return false;
    }
    new QApplication(gArgc, gArgvDefault);
    ConfigureApplication();
    return true;
}

QString ToQString(std::string_view cp1252) {
    // What the user reads names every file by its real name, never by an alias.
    const std::u16string wide = RealNamesUtf16(cp1252);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQString(const QString& text) {
    return Utf16ToCp1252(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

} // namespace win
