// The CREATE dialog: see the header.
#include "ddl/ui/create_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <ctime>
#include <fstream>

#include "core/services/control_id.h"
#include "core/services/dialog_parts.h"
#include "core/services/file_dialog_service.h"
#include "core/services/wait_cursor.h"
#include "core/settings/settings_store.h"
#include "db/oci_session.h"
#include "ddl/script_file.h"
#include "ddl/script_writer.h"

namespace ddlui {

CCreateDlg::CCreateDlg(COciSession& session, std::string owner, std::vector<ddlscript::ScriptObject> objects,
                       ruko::SettingsStore& settings, ruko::FileDialogService& files, QWidget* parent)
    : QDialog(parent),
      session_(session),
      owner_(std::move(owner)),
      objects_(std::move(objects)),
      settings_(settings),
      files_(files) {
    setWindowTitle(QStringLiteral("CREATE"));
    ruko::setControlId(this, kDialogId);
    auto* layout = new QVBoxLayout(this);
    // The starting check marks come from the member initialisers of ScriptOptions, so a default
    // changed there also changes the dialog.
    const ddlscript::ScriptOptions defaults;
    // A braced list is evaluated from left to right, so the boxes are created, registered in
    // boxes_ and laid out in the order written here.
    for (QCheckBox* box : {addOption(IDC_DROP, "削除文も追加する", defaults.dropStatements),
                           addOption(IDC_DROP_DEPENDENT, "依存する制約を削除する", defaults.dropDependent),
                           addOption(IDC_INSERT, "INSERT文も含める", defaults.insertData),
                           addOption(IDC_INSERT_ONLY, "INSERT文のみ出力する", defaults.insertOnly),
                           addOption(IDC_COMMIT_100, "COMMITは１００件に１回", defaults.commitEvery100),
                           addOption(IDC_STORAGE, "容量に関する項目も付ける", defaults.storage),
                           addOption(IDC_OWNER, "OWNER も付ける", defaults.ownerPrefix)})
        layout->addWidget(box);

    step_ = new QLabel(this);
    ruko::setControlId(step_, IDC_STEP);
    progress_ = new QProgressBar(this);
    ruko::setControlId(progress_, IDC_PROGRESS);
    progress_->setTextVisible(false);
    progress_->hide();
    layout->addWidget(step_);
    layout->addWidget(progress_);

    const ruko::DialogButtons buttons = ruko::okCancelButtons(this, QStringLiteral("OK"));
    connect(buttons.ok, &QPushButton::clicked, this, &CCreateDlg::OnOK);
    layout->addWidget(buttons.box);
    // The dialog follows its layout's size hint, so it grows by itself when OnOK shows the hidden
    // progress bar.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The dialog owns the box as its Qt parent; boxes_ keeps only a plain pointer for isOn to look up.
// A box created without this method would read as off in options().
QCheckBox* CCreateDlg::addOption(int id, const char* text, bool on) {
    auto* box = new QCheckBox(QString::fromUtf8(text), this);
    ruko::setControlId(box, id);
    box->setChecked(on);
    boxes_.emplace_back(id, box);
    return box;
}

bool CCreateDlg::isOn(int id) const {
    for (const auto& [boxId, box] : boxes_)
        if (boxId == id) return box->isChecked();
    // An ID that addOption never registered counts as switched off.
    return false;
}

ddlscript::ScriptOptions CCreateDlg::options() const {
    ddlscript::ScriptOptions o;
    o.dropStatements = isOn(IDC_DROP);
    o.dropDependent = isOn(IDC_DROP_DEPENDENT);
    o.insertData = isOn(IDC_INSERT);
    o.insertOnly = isOn(IDC_INSERT_ONLY);
    o.commitEvery100 = isOn(IDC_COMMIT_100);
    o.storage = isOn(IDC_STORAGE);
    o.ownerPrefix = isOn(IDC_OWNER);
    return o;
}

// Works in a fixed order: the options are read, the file is chosen and opened, the folder is
// remembered, and only then does the generation start. Both early returns lie before the progress
// bar is shown, so the dialog can be used again as it was.
void CCreateDlg::OnOK() {
    const ddlscript::ScriptOptions chosen = options();
    ruko::FileDialogRequest request;
    request.initialPath = QString::fromStdString(
        ddlscript::initialScriptPath(settings_.readText(ruko::ProfileKey::SqlPath).toStdString()));
    request.filter = ruko::qtFilterFromPipeList(
        QStringLiteral("SQL Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"));
    request.defaultSuffix = QStringLiteral("SQL");
    const QString path = files_.saveFile(this, request);
    if (path.isEmpty()) return;
    // Binary mode leaves the line ends to ScriptOutput, which already turns "\n" into CR LF.
    // Truncation empties an existing file at once, before any catalog query runs.
    std::ofstream file(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc);
    if (!file) return;
    // Stored only after the file could be opened, so a folder that failed does not replace the
    // remembered one.
    settings_.writeText(ruko::ProfileKey::SqlPath,
                        QString::fromStdString(ddlscript::folderOf(path.toStdString())));

    ruko::WaitCursor wait;
    progress_->setRange(0, ddlscript::ScriptWriter::kSteps);
    progress_->setValue(0);
    progress_->show();
    ddlscript::ScriptOutput out(file, true);
    // The context holds references to the session and the output, so file, out and context must
    // all outlive the write call below.
    ddlscript::ScriptContext context(session_, out, owner_, objects_, chosen);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ddlscript::ScriptWriter(context).write(local, [this](int position, const std::string& text) {
        progress_->setValue(position);
        step_->setText(QString::fromStdString(text));
        // The whole script is written inside this click handler, and the event loop gets no turn
        // until it returns. An ordinary update() would wait until then, while repaint() draws the
        // new step at once.
        repaint();
    });
    // Closing flushes the stream, so the buffered text is handed over before the dialog reports
    // acceptance.
    file.close();
    wait.restore();
    accept();
}

}  // namespace ddlui
