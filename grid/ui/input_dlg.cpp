// The runtime input dialog: see the header.
#include "grid/ui/input_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/sql_text.h"
#include "core/services/control_id.h"
#include "core/services/dialog_parts.h"
#include "core/services/message_service.h"
#include "core/services/wait_cursor.h"
#include "core/settings/settings_store.h"
#include "csv/csv_format.h"
#include "db/oci_session.h"
#include "grid/condition_clause.h"
#include "savedsql/saved_query_store.h"

namespace grid {

using ruko::ProfileKey;

CInputDlg::CInputDlg(std::string& result, int& rowLimit, int slot, bool csvOptionsDisabled,
                     COciSession& mainSession, ruko::SettingsStore& settings, ruko::MessageService& messages,
                     QWidget* parent)
    : QDialog(parent),
      result_(result),
      rowLimit_(rowLimit),
      slot_(slot),
      csvDisabled_(csvOptionsDisabled),
      session_(mainSession),
      settings_(settings),
      messages_(messages),
      options_(this) {
    ruko::setControlId(this, kDialogId);
    setWindowTitle(QStringLiteral("INPUT"));

    auto* conditions = new QGroupBox(QString::fromUtf8("条件"), this);
    auto* grid = new QGridLayout(conditions);
    for (int k = 0; k < kMaxRuntimeNames; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        names_[i] = new QLabel(QStringLiteral("TITLE"), conditions);
        names_[i]->setMinimumWidth(120);
        ruko::setControlId(names_[i], 1041 + k);
        values_[i] = new QLineEdit(conditions);
        ruko::setControlId(values_[i], 1015 + k);
        grid->addWidget(names_[i], k, 0);
        grid->addWidget(values_[i], k, 1);
    }
    grid->setColumnStretch(1, 1);

    const ruko::DialogButtons dialogButtons = ruko::okCancelButtons(this, QString::fromUtf8("検索"));
    QDialogButtonBox* buttons = dialogButtons.box;
    connect(dialogButtons.ok, &QPushButton::clicked, this, &CInputDlg::accept);

    auto* csv = new QHBoxLayout;
    csv->addWidget(options_.headerBox);
    csv->addWidget(options_.separatorBox);
    csv->addWidget(options_.delimiterBox);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(options_.dateBox, 1);
    bottom->addWidget(options_.limitBox);
    bottom->addWidget(options_.encodingBox);
    // The grid writes no file.
    options_.encodingBox->setVisible(!csvDisabled_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addLayout(csv);
    layout->addLayout(bottom);
    layout->addWidget(buttons);
}

int CInputDlg::exec() {
    completedAlone_ = false;
    if (confirmed_) {
        showChoices(remembered_);
        return QDialog::exec();
    }
    savedsql::SavedQueryStore store(settings_);
    InputDefaults defaults;
    defaults.header = settings_.readInt(ProfileKey::Header);
    defaults.separate = settings_.readInt(ProfileKey::Separate);
    defaults.enclosed = settings_.readInt(ProfileKey::Enclosed);
    defaults.dateFormat = settings_.readText(ProfileKey::DateFormat).toStdString();
    InputStart start = firstInputChoices(store.Read(slot_), defaults);
    start.choices.encoding = OptionControls::encodingIndex(settings_.readText(ProfileKey::CsvEncoding));
    if (start.tooManyNames) {
        messages_.error(
            QString::fromUtf8("実行時に指定する名前が %1 個あります。指定できるのは %2 個までです")
                .arg(start.nameCount)
                .arg(kMaxRuntimeNames),
            parentWidget());
        return QDialog::Rejected;
    }
    showChoices(start.choices);
    if (start.completesAlone) {
        if (!confirm()) return QDialog::Rejected;
        completedAlone_ = true;
        setResult(QDialog::Accepted);
        return QDialog::Accepted;
    }
    return QDialog::exec();
}

void CInputDlg::showChoices(const InputChoices& c) {
    shown_ = c;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        names_[i]->setText(QString::fromStdString(c.names[i]));
        values_[i]->setText(QString::fromStdString(c.values[i]));
        values_[i]->setEnabled(!c.names[i].empty());
    }
    options_.setHeader(c.header);
    options_.setSeparate(c.separate);
    options_.setEnclosed(c.enclosed);
    options_.setDateFormat(QString::fromStdString(c.dateFormat));
    options_.setCountText(QString::fromStdString(c.countText));
    options_.setLimit(c.limit);
    options_.setEncoding(c.encoding);
    options_.setCsvEnabled(c.headerEnabled && !csvDisabled_, c.separateEnabled && !csvDisabled_,
                           c.enclosedEnabled && !csvDisabled_);
    options_.setDateEnabled(c.dateEnabled);
    options_.setLimitEnabled(c.limitEnabled);
}

InputChoices CInputDlg::readChoices() const {
    InputChoices c = shown_;
    for (std::size_t i = 0; i < values_.size(); ++i) c.values[i] = values_[i]->text().toStdString();
    c.header = options_.header();
    c.separate = options_.separate();
    c.enclosed = options_.enclosed();
    c.dateFormat = options_.dateFormat().toStdString();
    c.limit = options_.limit();
    c.countText = options_.countText().toStdString();
    c.encoding = options_.encoding();
    return c;
}

bool CInputDlg::confirm() {
    const bool trim = settings_.readInt(ProfileKey::RTrim) != 0;
    const InputChoices c = readChoices();
    {
        ruko::WaitCursor wait;
        if (session_.Execute("ALTER SESSION SET NLS_DATE_FORMAT = " + ruko::sqlLiteral(c.dateFormat)) != 0) {
            wait.restore();
            messages_.error(QString::fromUtf8(session_.GetErrorText()), isVisible() ? this : parentWidget());
            return false;
        }
    }
    const std::string sql = savedsql::SavedQueryStore(settings_).Read(slot_).sql;
    const std::vector<std::string> names(c.names.begin(), c.names.end());
    const std::vector<std::string> values(c.values.begin(), c.values.end());
    result_ = substituteRuntimeValues(sql, names, values, trim);
    rowLimit_ = rowLimitOf(c.limit, c.countText);
    if (!csvDisabled_ && settings_.readInt(ProfileKey::Remember) != 0)
        settings_.writeText(ProfileKey::CsvEncoding,
                            QString::fromUtf8(csv::kEncodingNames[static_cast<std::size_t>(c.encoding)]));
    remembered_ = c;
    confirmed_ = true;
    return true;
}

void CInputDlg::accept() {
    if (confirm()) QDialog::accept();
}

}  // namespace grid
