// The options dialog's window: see the header.
#include "options/ui/option_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "core/services/control_id.h"
#include "core/services/dialog_parts.h"
#include "core/services/file_dialog_service.h"
#include "core/services/message_service.h"
#include "core/services/wait_cursor.h"
#include "core/settings/profile_values.h"
#include "core/settings/settings_store.h"

namespace {

QCheckBox* makeCheck(const char* text, int id) {
    auto* box = new QCheckBox(QString::fromUtf8(text));
    ruko::setControlId(box, id);
    return box;
}

// A radio group in a group box: one button per (text, ID), the button's value its position.
QGroupBox* makeRadioGroup(const char* title, std::initializer_list<std::pair<const char*, int>> buttons,
                          QButtonGroup*& group, QWidget* owner) {
    auto* box = new QGroupBox(QString::fromUtf8(title));
    auto* layout = new QHBoxLayout(box);
    group = new QButtonGroup(owner);
    int value = 0;
    for (const auto& [text, id] : buttons) {
        auto* radio = new QRadioButton(QString::fromUtf8(text));
        ruko::setControlId(radio, id);
        group->addButton(radio, value++);
        layout->addWidget(radio);
    }
    return box;
}

void check(QButtonGroup* group, int value) {
    // A stored value that matches no button leaves none selected.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == value);
    group->setExclusive(true);
}

}  // namespace

COptionDlg::COptionDlg(ruko::SettingsStore& store, COciSession& session, ruko::MessageService& messages,
                       ruko::FileDialogService& files, QWidget* parent)
    : QDialog(parent), store_(store), session_(session), messages_(messages), files_(files) {
    setWindowTitle(QStringLiteral("OPTION"));
    ruko::setControlId(this, kDialogId);

    rtrim_ = makeCheck("文字項目の後ろのスペースは削除する", 1069);
    remember_ = makeCheck("最後の処理内容を覚える", 1068);
    itemOrder_ = makeCheck("項目をアルファベット順に並べる", 1071);

    auto* csv = new QGroupBox(QString::fromUtf8("CSVの項目"));
    auto* csvLayout = new QGridLayout(csv);
    csvLayout->addWidget(makeRadioGroup("ヘッダー", {{"有り", 1050}, {"無し", 1051}}, header_, this), 0, 0);
    csvLayout->addWidget(makeRadioGroup("区切り", {{"カンマ", 1053}, {"タブ", 1054}}, separate_, this), 0, 1);
    csvLayout->addWidget(
        makeRadioGroup("文字デリミタ", {{"\"", 1056}, {"’", 1057}, {"無し", 1058}}, enclosed_, this), 1, 0, 1,
        2);
    csvLayout->addWidget(
        makeRadioGroup("ローディングの優先", {{"ヘッダーの項目名", 1046}, {"画面指定の順番", 1047}},
                       priority_, this),
        2, 0);
    csvLayout->addWidget(
        makeRadioGroup("コミット", {{"最後に１回", 1048}, {"１００件に１回", 1049}}, commit_, this), 2, 1);
    dateFormat_ = new QComboBox;
    dateFormat_->setEditable(true);
    dateFormat_->setInsertPolicy(QComboBox::NoInsert);
    ruko::setControlId(dateFormat_, 1062);
    for (const std::string& format : ruko::dateFormatList())
        dateFormat_->addItem(QString::fromStdString(format));
    auto* dateRow = new QHBoxLayout;
    auto* dateLabel = new QLabel(QString::fromUtf8("日付フォーマット"));
    dateLabel->setBuddy(dateFormat_);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(dateFormat_, 1);
    csvLayout->addLayout(dateRow, 3, 0, 1, 2);
    comment_ = makeCheck("項目にコメントが有れば優先する", 1061);
    csvLayout->addWidget(comment_, 4, 0, 1, 2);

    auto* folders = new QGroupBox(QString::fromUtf8("フォルダー名"));
    auto* folderLayout = new QGridLayout(folders);
    const auto folderRow = [&](int row, const char* label, int editId, int buttonId, const char* title) {
        auto* edit = new QLineEdit;
        ruko::setControlId(edit, editId);
        auto* browseButton = new QPushButton(QString::fromUtf8("参照"));
        ruko::setControlId(browseButton, buttonId);
        browseButton->setAutoDefault(false);
        connect(browseButton, &QPushButton::clicked, this, [this, edit, title] { browse(edit, title); });
        folderLayout->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        folderLayout->addWidget(edit, row, 1);
        folderLayout->addWidget(browseButton, row, 2);
        return edit;
    };
    sqlFolder_ = folderRow(0, "SQL", 1070, 1074, "ＳＱＬフォルダーを選択してください");
    csvFolder_ = folderRow(1, "CSV", 1072, 1076, "ＣＳＶフォルダーを選択してください");
    folderLayout->setColumnStretch(1, 1);
    folderLayout->setColumnMinimumWidth(1, fontMetrics().averageCharWidth() * 40);

    const ruko::DialogButtons dialogButtons = ruko::okCancelButtons(this, QStringLiteral("OK"));
    QDialogButtonBox* buttons = dialogButtons.box;
    connect(dialogButtons.ok, &QPushButton::clicked, this, &COptionDlg::onOk);
    connect(remember_, &QCheckBox::toggled, this, [this] { applyRemember(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rtrim_);
    layout->addWidget(remember_);
    layout->addWidget(itemOrder_);
    layout->addWidget(csv);
    layout->addWidget(folders);
    layout->addWidget(buttons);

    loaded_ = options::readOptions(store_);
    showValues(loaded_);
    applyRemember();
}

options::OptionValues COptionDlg::values() const {
    options::OptionValues v;
    v.rtrim = rtrim_->isChecked();
    v.remember = remember_->isChecked();
    v.itemOrder = itemOrder_->isChecked();
    v.header = header_->checkedId() >= 0 ? header_->checkedId() : loaded_.header;
    v.separate = separate_->checkedId() >= 0 ? separate_->checkedId() : loaded_.separate;
    v.enclosed = enclosed_->checkedId() >= 0 ? enclosed_->checkedId() : loaded_.enclosed;
    v.priority = priority_->checkedId() >= 0 ? priority_->checkedId() : loaded_.priority;
    v.commit = commit_->checkedId() >= 0 ? commit_->checkedId() : loaded_.commit;
    v.dateFormat = dateFormat_->currentText();
    v.comment = comment_->isChecked();
    v.sqlFolder = sqlFolder_->text();
    v.csvFolder = csvFolder_->text();
    return v;
}

void COptionDlg::showValues(const options::OptionValues& v) {
    rtrim_->setChecked(v.rtrim);
    remember_->setChecked(v.remember);
    itemOrder_->setChecked(v.itemOrder);
    check(header_, v.header);
    check(separate_, v.separate);
    check(enclosed_, v.enclosed);
    check(priority_, v.priority);
    check(commit_, v.commit);
    dateFormat_->setEditText(v.dateFormat);
    comment_->setChecked(v.comment);
    sqlFolder_->setText(v.sqlFolder);
    csvFolder_->setText(v.csvFolder);
}

void COptionDlg::applyRemember() {
    const bool locked = remember_->isChecked();
    for (const int id : options::rememberLockedControls()) {
        if (QWidget* control = ruko::findControl(this, id)) control->setEnabled(!locked);
    }
}

void COptionDlg::browse(QLineEdit* edit, const char* title) {
    const QString folder = files_.chooseFolder(this, QString::fromUtf8(title), edit->text());
    if (!folder.isEmpty()) edit->setText(folder);
}

void COptionDlg::onOk() {
    const options::OptionValues v = values();
    ruko::WaitCursor wait;
    const QString error = options::applyDateFormat(session_, v.dateFormat);
    wait.restore();
    if (!error.isEmpty()) {
        messages_.error(error, this);
        dateFormat_->setFocus();
        return;
    }
    options::writeOptions(store_, v);
    accept();
}
