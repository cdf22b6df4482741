// A message service for tests: records every message and question and answers as told.
//
// Answers given with answerNext() are used in order, one per question; when none is left the
// default answer (Yes/OK unless set otherwise) is used. Nothing is ever shown.
#pragma once

#include <deque>
#include <vector>

#include "core/services/message_service.h"

namespace ruko {

class RecordingMessageService final : public MessageService {
  public:
    struct Entry {
        Kind kind;
        QString text;
    };

    void answerNext(bool yesOrOk) { answers_.push_back(yesOrOk); }
    void setDefaultAnswer(bool yesOrOk) { defaultAnswer_ = yesOrOk; }

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // The text of the last entry, empty when there is none.
    QString lastText() const { return entries_.empty() ? QString() : entries_.back().text; }
    void clear() { entries_.clear(); }

  protected:
    void show(Kind kind, const QString& text, QWidget* parent) override;
    bool ask(Kind kind, const QString& text, QWidget* parent) override;

  private:
    std::vector<Entry> entries_;
    std::deque<bool> answers_;
    bool defaultAnswer_ = true;
};

}  // namespace ruko
