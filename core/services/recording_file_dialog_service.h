// A file-dialog service for tests: records every request and answers with the given paths.
//
// Answers given with answerNext() are used in order, one per dialog; when none is left the
// dialog counts as cancelled (empty answer). Nothing is ever shown.
#pragma once

#include <deque>
#include <vector>

#include "core/services/file_dialog_service.h"

namespace ruko {

class RecordingFileDialogService final : public FileDialogService {
  public:
    struct Entry {
        Kind kind;
        FileDialogRequest request;  // for ChooseFolder: caption and initialPath (the start folder)
    };

    void answerNext(const QString& path) { answers_.push_back(path); }
    const std::vector<Entry>& entries() const { return entries_; }

    QString openFile(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFile(QWidget* parent, const FileDialogRequest& request) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& startFolder) override;

  private:
    QString answer(Kind kind, const FileDialogRequest& request);

    std::vector<Entry> entries_;
    std::deque<QString> answers_;
};

}  // namespace ruko
