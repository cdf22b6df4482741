// Recording message service: see the header.
#include "core/services/recording_message_service.h"

namespace ruko {

// Logs messages and questions in one list, in call order; only ask() uses up a queued answer.
void RecordingMessageService::show(Kind kind, const QString& text, QWidget*) {
    entries_.push_back({kind, text});
}

bool RecordingMessageService::ask(Kind kind, const QString& text, QWidget*) {
    entries_.push_back({kind, text});
    if (answers_.empty()) return defaultAnswer_;
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace ruko
