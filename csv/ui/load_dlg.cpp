// The LOAD dialog: see the header.
#include "csv/ui/load_dlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/sql_text.h"
#include "core/services/control_id.h"
#include "core/services/dialog_parts.h"
#include "core/services/message_service.h"
#include "core/settings/profile_values.h"
#include "core/settings/settings_store.h"
#include "csv/load_choices.h"
#include "db/oci_session.h"

namespace csv {

namespace {

using ruko::ProfileKey;

// A row of radio buttons with the stored choice `checked` ticked.
QGroupBox* radioBox(QWidget* parent, const char* title,
                    std::initializer_list<std::pair<int, const char*>> radios, QButtonGroup*& group,
                    int checked) {
    QGroupBox* box = ruko::radioBox(parent, title, radios, group);
    if (QAbstractButton* b = group->button(checked)) b->setChecked(true);
    return box;
}

}  // namespace

CLoadDlg::CLoadDlg(std::vector<grid::ConditionColumn> marked, COciSession& mainSession,
                   ruko::SettingsStore& settings, ruko::MessageService& messages, QWidget* parent)
    : QDialog(parent), session_(mainSession), settings_(settings), messages_(messages) {
    setWindowTitle(QStringLiteral("LOAD"));
    ruko::setControlId(this, kDialogId);

    auto* left = new QVBoxLayout;
    left->addWidget(radioBox(this, "CSVの１行目", {{1024, "項目名"}, {1025, "データ"}}, header_,
                             settings_.readInt(ProfileKey::Header)));
    left->addWidget(radioBox(this, "区切り", {{1053, "カンマ"}, {1054, "タブ"}}, separator_,
                             settings_.readInt(ProfileKey::Separate)));
    left->addWidget(radioBox(this, "文字デリミタ", {{1056, "”"}, {1057, "’"}, {1058, "無し"}}, delimiter_,
                             settings_.readInt(ProfileKey::Enclosed)));
    left->addWidget(radioBox(this, "ローディングの優先",
                             {{1046, "ヘッダーの項目名"}, {1047, "画面指定の順番"}}, priority_,
                             settings_.readInt(ProfileKey::Priority)));
    left->addWidget(radioBox(this, "コミット", {{1048, "最後に１回"}, {1049, "１００件に１回"}}, commit_,
                             settings_.readInt(ProfileKey::Commit)));

    auto* dateBox = new QGroupBox(QString::fromUtf8("日付フォーマット"), this);
    date_ = new QComboBox(dateBox);
    date_->setEditable(true);
    for (const std::string& f : ruko::dateFormatList()) date_->addItem(QString::fromStdString(f));
    date_->setCurrentText(settings_.readText(ProfileKey::DateFormat));
    ruko::setControlId(date_, 1062);
    (new QHBoxLayout(dateBox))->addWidget(date_);

    auto* encodingBox = new QGroupBox(QString::fromUtf8("文字コード"), this);
    encoding_ = new QComboBox(encodingBox);
    for (const char* name : kEncodingNames) encoding_->addItem(QString::fromUtf8(name));
    encoding_->setCurrentIndex(
        static_cast<int>(encodingFromName(settings_.readText(ProfileKey::CsvEncoding).toStdString())));
    ruko::setControlId(encoding_, kEncodingId);
    (new QHBoxLayout(encodingBox))->addWidget(encoding_);

    auto* keyBox = new QGroupBox(QStringLiteral("KEY"), this);
    auto* keyLayout = new QVBoxLayout(keyBox);
    // The hidden sorting box of the resource; the order comes from keyChoices.
    auto* sorter = new QComboBox(keyBox);
    ruko::setControlId(sorter, 1041);
    sorter->hide();
    const std::vector<std::string> names = keyChoices(marked, settings_.readInt(ProfileKey::ItemOrder) != 0);
    for (int i = 0; i < kKeySlots; ++i) {
        auto* combo = new QComboBox(keyBox);
        ruko::setControlId(combo, 1036 + i);
        combo->addItem(QString());
        for (const std::string& n : names) combo->addItem(QString::fromStdString(n));
        combo->setCurrentIndex(-1);
        keys_[static_cast<std::size_t>(i)] = combo;
        keyLayout->addWidget(combo);
    }

    auto* ok = new QPushButton(QStringLiteral("LOAD"), this);
    ruko::setControlId(ok, ruko::kIdOk);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    ruko::setControlId(cancel, ruko::kIdCancel);
    connect(ok, &QPushButton::clicked, this, &CLoadDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CLoadDlg::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(keyBox);
    right->addWidget(dateBox);
    right->addWidget(encodingBox);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);
}

void CLoadDlg::accept() {
    const std::string dateFormat = date_->currentText().toStdString();
    if (session_.Execute(ruko::fillLiterals("ALTER SESSION SET NLS_DATE_FORMAT = '%s'", {dateFormat})) != 0) {
        messages_.error(QString::fromUtf8(session_.GetErrorText()), this);
        return;
    }
    LoadOptions o;
    o.format.header = header_->checkedId();
    o.format.separator = separator_->checkedId();
    o.format.delimiter = delimiter_->checkedId();
    o.format.encoding = static_cast<Encoding>(std::max(0, encoding_->currentIndex()));
    o.priority = priority_->checkedId();
    o.commit = commit_->checkedId();
    std::array<std::string, kKeySlots> keys;
    for (int i = 0; i < kKeySlots; ++i) {
        const QComboBox* combo = keys_[static_cast<std::size_t>(i)];
        keys[static_cast<std::size_t>(i)] =
            combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString();
    }
    o.keys = closeKeyGaps(keys);
    options_ = o;
    if (settings_.readInt(ProfileKey::Remember) != 0) {
        settings_.writeInt(ProfileKey::Header, o.format.header);
        settings_.writeInt(ProfileKey::Separate, o.format.separator);
        settings_.writeInt(ProfileKey::Enclosed, o.format.delimiter);
        settings_.writeInt(ProfileKey::Priority, o.priority);
        settings_.writeInt(ProfileKey::Commit, o.commit);
        settings_.writeText(ProfileKey::DateFormat, QString::fromStdString(dateFormat));
        settings_.writeText(ProfileKey::CsvEncoding, QString::fromUtf8(encodingName(o.format.encoding)));
    }
    QDialog::accept();
}

}  // namespace csv
