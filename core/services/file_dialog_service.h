// The one way the program asks the user for a file or a folder.
//
// Every open-file, save-file and folder dialog goes through a FileDialogService, given to the
// parts that ask by the one that makes them (app/ takes the one in use, instance()). The
// default service shows QFileDialog; a test installs its own (for example
// RecordingFileDialogService) that answers with given paths. An empty answer means the user
// cancelled. Used from the user-interface thread only.
#pragma once

#include <QString>

#include "core/services/scoped_install.h"

class QWidget;

namespace ruko {

struct FileDialogRequest {
    QString caption;
    // The folder to start in followed by the proposed file name or a pattern ("/tmp/*.SQL").
    QString initialPath;
    // Qt filter text, "SQL Files (*.sql);;All Files (*)"; see qtFilterFromPipeList().
    QString filter;
    // Appended, with a dot, to a typed file name that has no suffix ("SQL"); empty for none.
    QString defaultSuffix;
};

class FileDialogService {
  public:
    enum class Kind { OpenFile, SaveFile, ChooseFolder };

    virtual ~FileDialogService() = default;

    // An existing file chosen by the user, or empty.
    virtual QString openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // The file to write, or empty; the user has agreed to replace it when it exists.
    virtual QString saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // A file-system folder, or empty.
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& startFolder) = 0;

    // The service in use: the installed one, else the one that shows file dialogs.
    static FileDialogService& instance();
    // Puts `service` in use (nullptr: the file-dialog service again) and returns the one it
    // replaces. The caller keeps ownership.
    static FileDialogService* install(FileDialogService* service);
};

// Installs a service for the life of this object and puts the previous one back after.
using ScopedFileDialogService = ScopedInstall<FileDialogService>;

// Turns a filter written as "Name (pattern)|pattern|...||" (as the program's resource texts
// give it) into Qt's form "Name (pattern);;...". "*.*" becomes "*", which is what it means on
// Windows: every file.
QString qtFilterFromPipeList(const QString& pipeList);

}  // namespace ruko
