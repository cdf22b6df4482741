// The saved-query text dialog: see the header.
#include "savedsql/ui/sql_edit_dlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/control_id.h"
#include "savedsql/saved_query_store.h"

namespace savedsql {

// Edits one stored query as free text and writes it back to the slot it came from. The constructor
// reads the record, fills the shared controls and the text edit from it, and keeps the text as
// first shown. accept() lays the controls' values over that same record, replaces the SQL only
// when the text differs from the one first shown, and stores the result.
CSqlEditDlg::CSqlEditDlg(ruko::SettingsStore& settings, int slot, const QString& name, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      slot_(slot),
      stored_(SavedQueryStore(settings).Read(slot)),
      controls_(this) {
    setWindowTitle(QStringLiteral("SQL GEN"));
    ruko::setControlId(this, kDialogId);
    controls_.setName(name);
    controls_.showOptions(stored_);

    text_ = new QPlainTextEdit(this);
    ruko::setControlId(text_, 1065);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // toPlainText() gives line breaks as LF only, so without this step accept() would take any
    // text with CR LF for a changed one.
    shownText_ = QString::fromStdString(stored_.sql).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text_->setPlainText(shownText_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8("登録"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QString::fromUtf8("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    ruko::setControlId(ok, ruko::kIdOk);
    ruko::setControlId(cancel, ruko::kIdCancel);
    // Enter belongs to the text; "登録" is clicked or reached with Tab.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls_.nameRow());
    layout->addWidget(text_, 1);
    layout->addLayout(controls_.optionRow());
    layout->addWidget(buttons);
    resize(640, 480);
}

void CSqlEditDlg::accept() {
    SavedQuery query = controls_.read(stored_);
    const QString text = text_->toPlainText();
    // A stored "a\nb\r\nc" keeps its mixed breaks if untouched; after any edit, each break becomes
    // CR LF.
    if (text != shownText_) query.sql = QString(text).replace(u'\n', QStringLiteral("\r\n")).toStdString();
    SavedQueryStore(settings_).Write(slot_, query);
    // name() reads this copy, so the caller sees the new name after the dialog closes.
    stored_ = query;
    QDialog::accept();
}

}  // namespace savedsql
