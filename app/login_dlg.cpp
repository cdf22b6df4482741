// The login dialog's window: see the header.
#include "app/login_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ruko_app.h"
#include "app/secure_wipe.h"
#include "core/services/control_id.h"
#include "core/services/dialog_parts.h"
#include "core/services/message_service.h"
#include "core/services/wait_cursor.h"

using ruko::LoginFields;
using ruko::LoginLogic;

namespace {

QLineEdit* makeEdit(QWidget* parent, int id, int maxChars) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxChars);
    ruko::setControlId(edit, id);
    return edit;
}

QLabel* makeLabel(const char* text, QWidget* buddy, int id = 0) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setBuddy(buddy);
    if (id != 0) ruko::setControlId(label, id);
    return label;
}

}  // namespace

CLoginDlg::CLoginDlg(CRukoApp& app, ruko::SettingsStore& store, QWidget* parent)
    : QDialog(parent), app_(app), logic_(store) {
    setWindowTitle(QString::fromUtf8("ログイン"));
    ruko::setControlId(this, kDialogId);

    user_ = new QComboBox(this);
    user_->setEditable(true);
    user_->setInsertPolicy(QComboBox::NoInsert);
    user_->lineEdit()->setMaxLength(LoginLogic::kComboChars);
    user_->setMinimumContentsLength(LoginLogic::kUserChars);
    ruko::setControlId(user_, IDC_USER);
    password_ = makeEdit(this, IDC_PASSWORD, LoginLogic::kPasswordChars);
    password_->setEchoMode(QLineEdit::Password);
    service_ = makeEdit(this, IDC_SERVICE, LoginLogic::kServiceChars);
    server_ = makeEdit(this, IDC_SERVER, LoginLogic::kServerChars);
    port_ = makeEdit(this, IDC_PORT, 10);
    port_->setValidator(new QIntValidator(0, 65535, port_));

    auto* form = new QFormLayout;
    form->addRow(makeLabel("ユーザーＩＤ", user_), user_);
    form->addRow(makeLabel("パスワード", password_), password_);
    form->addRow(makeLabel("サービス名", service_), service_);
    // The server address and port travel between the profile and the login record only.
    QLabel* serverLabel = makeLabel("サーバー", server_, IDC_SERVER_LABEL);
    QLabel* portLabel = makeLabel("PORT", port_, IDC_PORT_LABEL);
    form->addRow(serverLabel, server_);
    form->addRow(portLabel, port_);
    for (QWidget* hidden : {static_cast<QWidget*>(serverLabel), static_cast<QWidget*>(server_),
                            static_cast<QWidget*>(portLabel), static_cast<QWidget*>(port_)}) {
        hidden->setVisible(false);
    }

    const ruko::DialogButtons dialogButtons = ruko::okCancelButtons(this, QString::fromUtf8("接続"));
    QDialogButtonBox* buttons = dialogButtons.box;
    QObject::connect(dialogButtons.ok, &QPushButton::clicked, this, &CLoginDlg::onConnect);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(user_, password_);
    setTabOrder(password_, service_);
    setTabOrder(service_, dialogButtons.ok);
    setTabOrder(dialogButtons.ok, dialogButtons.cancel);

    user_->installEventFilter(this);
    user_->lineEdit()->installEventFilter(this);

    logic_.Open();
    user_->clear();
    for (const ruko::LoginHistoryEntry& entry : logic_.history()) user_->addItem(entry.text, entry.number);
    showFields(logic_.fields());
    user_->setFocus();
}

CLoginDlg::~CLoginDlg() { password_->clear(); }

LoginFields CLoginDlg::readFields() const {
    LoginFields fields;
    fields.user = user_->currentText();
    fields.password = password_->text();
    fields.service = service_->text();
    fields.server = server_->text();
    fields.port = port_->text().toInt();
    return fields;
}

void CLoginDlg::showFields(const LoginFields& fields) {
    user_->setEditText(fields.user);
    password_->setText(fields.password);
    service_->setText(fields.service);
    server_->setText(fields.server);
    port_->setText(QString::number(fields.port));
}

bool CLoginDlg::eventFilter(QObject* watched, QEvent* event) {
    // Opening the combo's list keeps the user in the combo: that is no leaving.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        onUserFocusOut();
    }
    return QDialog::eventFilter(watched, event);
}

void CLoginDlg::onUserFocusOut() {
    LoginFields fields = readFields();
    if (LoginLogic::SplitUserAtSign(fields)) {
        user_->setEditText(fields.user);
        service_->setText(fields.service);
    }
    ruko::secureWipe(fields.password);
}

void CLoginDlg::onConnect() {
    LoginFields fields = readFields();
    if (!confirmLocalFile(fields)) {
        ruko::secureWipe(fields.password);
        return;
    }
    ruko::WaitCursor wait;
    const LoginLogic::Outcome outcome = logic_.Logon(fields, app_);
    wait.restore();
    if (!outcome.ok) {
        ruko::MessageService::instance().error(outcome.errorText, this);
        user_->setFocus();
        return;
    }
    password_->clear();
    accept();
}

bool CLoginDlg::confirmLocalFile(LoginFields fields) {
    // The service as the logon will take it: "user@service" typed in the user ID splits.
    LoginLogic::SplitUserAtSign(fields);
    ruko::secureWipe(fields.password);
    const QString path = LoginLogic::localFilePath(fields.service);
    switch (LoginLogic::checkLocalFile(fields.service)) {
        case LoginLogic::LocalFile::MissingFolder:
            ruko::MessageService::instance().error(
                QString::fromUtf8("データベースファイルのフォルダー %1 がありません。")
                    .arg(QFileInfo(path).path()),
                this);
            service_->setFocus();
            return false;
        case LoginLogic::LocalFile::WouldCreate:
            if (ruko::MessageService::instance().askYesNo(
                    QString::fromUtf8("データベースファイル %1 はありません。\n"
                                      "新しいデータベースを作成し、このユーザーを管理者にしますか？")
                        .arg(path),
                    this))
                return true;
            service_->setFocus();
            return false;
        case LoginLogic::LocalFile::NotLocal:
        case LoginLogic::LocalFile::Exists:
            break;
    }
    return true;
}
