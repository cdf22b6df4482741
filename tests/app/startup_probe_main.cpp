// The start-up sequence as a program for app_startup_test: messages are printed instead of
// shown, the login dialog is cancelled as soon as it is painted, and a main window, were one
// asked for, would be reported.
#include <QDialog>
#include <cstdio>

#include "app/startup.h"
#include "core/services/message_service.h"

namespace {

class PrintingMessageService final : public ruko::MessageService {
  protected:
    void show(Kind, const QString& text, QWidget*) override { print("message: " + text.toStdString()); }
    bool ask(Kind, const QString& text, QWidget*) override {
        print("question: " + text.toStdString());
        return true;
    }

  private:
    static void print(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    PrintingMessageService messages;
    ruko::ScopedMessageService useMessages(messages);
    ruko::StartupHooks hooks;
    hooks.loginShown = [](QDialog& login) {
        std::printf("shown\n");
        std::fflush(stdout);
        login.reject();
    };
    hooks.createMainWindow = [](CRukoApp&, CRukoDoc&) -> std::unique_ptr<QWidget> {
        std::printf("main window\n");
        return nullptr;
    };
    return ruko::RunRuko(argc, argv, hooks);
}
