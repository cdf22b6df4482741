// The QApplication that widget tests need, created on first use and kept for the process.
#pragma once

#include <QApplication>

namespace ruko::test {

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "ruko_test";
    static char* argv[] = {name, nullptr};
    // Kept alive to the end of the process: widgets of later tests need it.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace ruko::test
