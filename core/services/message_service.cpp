// The message-box service and the process-wide choice of service.
#include "core/services/message_service.h"

#include <QMessageBox>

namespace ruko {
namespace {

// Shows each message or question in a QMessageBox and keeps the process-wide pointer that selects
// the service in use. The public helpers of MessageService arrive here through show() and ask();
// instance() falls back to these boxes while nothing is installed.
class MessageBoxService final : public MessageService {
  protected:
    void show(Kind kind, const QString& text, QWidget* parent) override {
        const QString caption = QString::fromUtf8(kMessageCaption);
        switch (kind) {
            case Kind::Warning:
                QMessageBox::warning(parent, caption, text);
                break;
            case Kind::Error:
                QMessageBox::critical(parent, caption, text);
                break;
            default:
                QMessageBox::information(parent, caption, text);
                break;
        }
    }

    bool ask(Kind kind, const QString& text, QWidget* parent) override {
        const QString caption = QString::fromUtf8(kMessageCaption);
        if (kind == Kind::OkCancel) {
            return QMessageBox::question(parent, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                         QMessageBox::Ok) == QMessageBox::Ok;
        }
        // Yes is the default button, so Enter accepts; closing the box counts as No and returns
        // false.
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    }
};

// Not owned: whoever installs a service must keep it alive until it is replaced.
MessageService* installed = nullptr;

}  // namespace

MessageService& MessageService::instance() {
    static MessageBoxService boxes;
    return installed ? *installed : boxes;
}

MessageService* MessageService::install(MessageService* service) {
    MessageService* previous = installed;
    installed = service;
    return previous;
}

}  // namespace ruko
