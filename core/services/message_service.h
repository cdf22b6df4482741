// The one way the program shows a message box or asks a question.
//
// Every message and question of the program goes through a MessageService. The start-up and
// the main window take the one in use (instance()) and hand it to the parts they make, which
// never reach for it themselves. The default service shows a QMessageBox captioned "Ruko"; a
// test installs its own (for example RecordingMessageService) before it makes the window, or
// passes it in, so no window ever blocks a test. Used from the user-interface thread only.
#pragma once

#include <QString>

#include "core/services/scoped_install.h"

class QWidget;

namespace ruko {

// The caption of every message box.
inline constexpr const char* kMessageCaption = "Ruko";

class MessageService {
  public:
    enum class Kind { Information, Warning, Error, YesNo, OkCancel };

    virtual ~MessageService() = default;

    void information(const QString& text, QWidget* parent = nullptr) {
        show(Kind::Information, text, parent);
    }
    void warning(const QString& text, QWidget* parent = nullptr) { show(Kind::Warning, text, parent); }
    void error(const QString& text, QWidget* parent = nullptr) { show(Kind::Error, text, parent); }
    // True for Yes.
    bool askYesNo(const QString& text, QWidget* parent = nullptr) { return ask(Kind::YesNo, text, parent); }
    // True for OK.
    bool askOkCancel(const QString& text, QWidget* parent = nullptr) {
        return ask(Kind::OkCancel, text, parent);
    }

    // The service in use: the installed one, else the one that shows message boxes. For app/,
    // which assembles the program; the features are given their service.
    static MessageService& instance();
    // Puts `service` in use (nullptr: the message-box service again) and returns the one
    // it replaces. The caller keeps ownership.
    static MessageService* install(MessageService* service);

  protected:
    // `kind` is Information, Warning or Error.
    virtual void show(Kind kind, const QString& text, QWidget* parent) = 0;
    // `kind` is YesNo or OkCancel; true for Yes or OK.
    virtual bool ask(Kind kind, const QString& text, QWidget* parent) = 0;
};

// Installs a service for the life of this object and puts the previous one back after.
using ScopedMessageService = ScopedInstall<MessageService>;

}  // namespace ruko
