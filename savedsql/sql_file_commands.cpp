// Export and import of saved queries: see the header.
#include "savedsql/sql_file_commands.h"

#include <QFile>
#include <QSaveFile>

#include "core/services/file_dialog_service.h"
#include "core/services/message_service.h"
#include "core/services/wait_cursor.h"
#include "core/settings/settings_store.h"
#include "savedsql/saved_query_store.h"
#include "savedsql/sql_file.h"
#include "savedsql/text_encoding.h"

namespace savedsql {

namespace {

using ruko::ProfileKey;

// Pairs of description and pattern, parted by bars and closed by two; request() converts them to
// Qt's filter form.
const char* const kFilter = "SQL Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

ruko::FileDialogRequest request(const char* caption, const QString& initialPath) {
    ruko::FileDialogRequest r;
    r.caption = QString::fromUtf8(caption);
    r.initialPath = initialPath;
    r.filter = ruko::qtFilterFromPipeList(QString::fromLatin1(kFilter));
    r.defaultSuffix = QStringLiteral("SQL");
    return r;
}

// With "Remember" on, the chosen file's folder (with its last separator) becomes "SQLPath".
void rememberFolder(ruko::SettingsStore& settings, const QString& path) {
    // Any value other than 1 leaves the stored folder untouched.
    if (settings.readInt(ProfileKey::Remember) != 1) return;
    // The separator is kept because both commands append a file name directly to the folder:
    // "/home/u/q.SQL" stores "/home/u/". A path without a separator gives index -1 and so the
    // empty text.
    settings.writeText(ProfileKey::SqlPath, path.left(path.lastIndexOf(u'/') + 1));
}

}  // namespace

bool exportSavedQuery(const SqlFileServices& services, int slot, QWidget* parent) {
    SavedQueryStore store(services.settings);
    // A separator in the name would turn the proposal into a path below the folder.
    QString proposal = QString::fromStdString(store.Name(slot));
    proposal.replace(u'/', u'_');
    const QString path = services.files.saveFile(
        parent, request("SQLの書き出し",
                        services.settings.readText(ProfileKey::SqlPath) + proposal + QStringLiteral(".SQL")));
    // A cancelled dialog returns before any file or setting is touched, and without a message.
    if (path.isEmpty()) return false;
    const QString failure = QString::fromUtf8("ＳＱＬの書き出しに失敗しました");
    // Data goes to a temporary file that replaces the target only at commit(); leaving the
    // function without a commit discards it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        services.messages.error(failure, parent);
        return false;
    }
    rememberFolder(services.settings, path);
    ruko::WaitCursor wait;
    const std::string text = sqlFileText(store.ReadForExport(slot));
    // The && matters: after a short write commit() is not called, so the chosen file keeps its old
    // content.
    const bool written =
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
        file.commit();
    if (!written) {
        // The normal cursor must be back before the message waits for the user.
        wait.restore();
        services.messages.error(failure, parent);
    }
    return written;
}

int importSavedQuery(const SqlFileServices& services, QWidget* parent) {
    const QString path = services.files.openFile(
        parent,
        request("SQLの読み込み", services.settings.readText(ProfileKey::SqlPath) + QStringLiteral("*.SQL")));
    // 0 cannot be mistaken for a slot, since slots start at 1.
    if (path.isEmpty()) return 0;
    const QString failure = QString::fromUtf8("ＳＱＬの読み込みに失敗しました");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        services.messages.error(failure, parent);
        return 0;
    }
    rememberFolder(services.settings, path);
    ruko::WaitCursor wait;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got even when reading fails, so without this test a partial file
    // would be imported as a complete one.
    if (file.error() != QFileDevice::NoError) {
        wait.restore();
        services.messages.error(failure, parent);
        return 0;
    }
    SavedQueryStore store(services.settings);
    // The slot is needed before parsing, because a file without a name line is named after it:
    // slot 4 gives "SQL4".
    const int slot = store.AllocateSlot();
    const std::string text =
        decodeSqlFileBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Parsing expects UTF-8, so the bytes are decoded first.
    store.Write(slot, parseSqlFile(text, slot));
    return slot;
}

}  // namespace savedsql
