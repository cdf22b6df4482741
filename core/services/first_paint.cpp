// First-paint notification: an event filter that removes itself after the first paint.
#include "core/services/first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ruko {
namespace {

class FirstPaintWatcher final : public QObject {
  public:
    FirstPaintWatcher(QWidget* widget, std::function<void()> done) : QObject(widget), done_(std::move(done)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && done_) {
            watched->removeEventFilter(this);
            // After the paint has ended, from the loop.
            QTimer::singleShot(0, parent(), std::move(done_));
            done_ = nullptr;
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> done_;
};

}  // namespace

void whenFirstPainted(QWidget* widget, std::function<void()> done) {
    new FirstPaintWatcher(widget, std::move(done));
}

}  // namespace ruko
