// Recording file-dialog service: see the header.
#include "core/services/recording_file_dialog_service.h"

namespace ruko {

// Answers file dialogs from a queue: the three overrides ignore the parent and end in answer(),
// which does the work.
QString RecordingFileDialogService::openFile(QWidget*, const FileDialogRequest& request) {
    return answer(Kind::OpenFile, request);
}

QString RecordingFileDialogService::saveFile(QWidget*, const FileDialogRequest& request) {
    return answer(Kind::SaveFile, request);
}

QString RecordingFileDialogService::chooseFolder(QWidget*, const QString& caption,
                                                 const QString& startFolder) {
    // A folder request has no filter or suffix, so both stay empty.
    return answer(Kind::ChooseFolder, FileDialogRequest{caption, startFolder, {}, {}});
}

QString RecordingFileDialogService::answer(Kind kind, const FileDialogRequest& request) {
    // Recorded before the queue is checked, so cancelled dialogs appear in entries() too.
    entries_.push_back({kind, request});
    if (answers_.empty()) return {};
    QString path = answers_.front();
    answers_.pop_front();
    return path;
}

}  // namespace ruko
