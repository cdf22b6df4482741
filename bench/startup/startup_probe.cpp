// Ruko's own start-up, up to the login dialog: prints "shown" once the dialog is painted and
// cancels it, which ends the program as Cancel does.
#include <QDialog>
#include <cstdio>

#include "app/startup.h"

int main(int argc, char** argv) {
    ruko::StartupHooks hooks;
    hooks.loginShown = [](QDialog& login) {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        login.reject();
    };
    return ruko::RunRuko(argc, argv, hooks);
}
