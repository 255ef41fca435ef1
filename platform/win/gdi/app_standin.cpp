// Stand-in until the window half is in the build: text needs a Qt GUI
// application for its fonts. The window half's own EnsureWindowSystem
// (user.h) replaces this weak one as soon as it is linked.

#include <QGuiApplication>

namespace win {

__attribute__((weak)) bool EnsureWindowSystem() {
    if (QCoreApplication::instance())
        return true;
    static int argc = 1;
    static char name[] = "zevra";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return true;
}

} // namespace win
