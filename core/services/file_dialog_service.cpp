// The QFileDialog service, the process-wide choice of service, and the filter conversion.
#include "core/services/file_dialog_service.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace ruko {
namespace {

// Splits "folder/name-or-pattern" into the folder to open and the file name to propose; a
// pattern is not a name, so only its folder is used.
void splitInitialPath(const QString& initialPath, QString& folder, QString& name) {
    const QFileInfo info(initialPath);
    if (initialPath.isEmpty() || initialPath.endsWith(u'/')) {
        folder = initialPath;
        name.clear();
        return;
    }
    folder = info.path();
    name = info.fileName();
    if (name.contains(u'*') || name.contains(u'?')) name.clear();
}

class QtFileDialogService final : public FileDialogService {
  public:
    QString openFile(QWidget* parent, const FileDialogRequest& request) override {
        return run(parent, request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    }

    QString saveFile(QWidget* parent, const FileDialogRequest& request) override {
        return run(parent, request, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    }

    QString chooseFolder(QWidget* parent, const QString& caption, const QString& startFolder) override {
        return QFileDialog::getExistingDirectory(parent, caption, startFolder, QFileDialog::ShowDirsOnly);
    }

  private:
    static QString run(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode accept,
                       QFileDialog::FileMode mode) {
        QString folder;
        QString name;
        splitInitialPath(request.initialPath, folder, name);
        QFileDialog dialog(parent, request.caption, folder, request.filter);
        dialog.setAcceptMode(accept);
        dialog.setFileMode(mode);
        if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
        if (!name.isEmpty()) dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted) return {};
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QString() : chosen.front();
    }
};

FileDialogService* installed = nullptr;

}  // namespace

FileDialogService& FileDialogService::instance() {
    static QtFileDialogService dialogs;
    return installed ? *installed : dialogs;
}

FileDialogService* FileDialogService::install(FileDialogService* service) {
    FileDialogService* previous = installed;
    installed = service;
    return previous;
}

QString qtFilterFromPipeList(const QString& pipeList) {
    const QStringList parts = pipeList.split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        // The name often shows its patterns already ("SQL Files (*.sql)"); Qt shows them
        // itself from the part in parentheses, so the name keeps only its words.
        const qsizetype open = name.lastIndexOf(u'(');
        if (open > 0 && name.endsWith(u')')) name = name.left(open).trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        patterns.replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace ruko
