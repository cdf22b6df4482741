// The baseline: a bare Qt program that shows an empty dialog, prints "shown" once it is
// painted, and ends.
#include <QApplication>
#include <QDialog>
#include <cstdio>

#include "core/services/first_paint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    ruko::whenFirstPainted(&dialog, [&dialog] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        dialog.reject();
    });
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
