// The ruko executable.
#include "app/main_window_hook.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    ruko::StartupHooks hooks;
    hooks.createMainWindow = CreateMainWindow;
    return ruko::RunRuko(argc, argv, hooks);
}
