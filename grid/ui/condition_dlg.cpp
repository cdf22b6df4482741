// The condition dialog: see the header.
#include "grid/ui/condition_dlg.h"

#include <QCheckBox>
#include <QComboBox>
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

namespace grid {

using ruko::ProfileKey;

namespace {

// Builds the condition dialog, moves choices between its controls and a ConditionChoices, and
// tries them on the database before accepting. Each showing starts in exec, which fills the column
// combos from choices_ and then sets the controls from the settings or from the last confirmed
// state. accept reads the controls back, runs the caller's count statement with the condition
// added, and changes that statement only when rows are found. The combo indexes refer to choices_,
// so the clause builders must be given the same list that filled the combos.
QComboBox* comboWith(QWidget* parent, int id, std::initializer_list<const char*> items) {
    auto* combo = new QComboBox(parent);
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    ruko::setControlId(combo, id);
    return combo;
}

template <std::size_t N>
QComboBox* comboOf(QWidget* parent, int id, const std::array<const char*, N>& items) {
    auto* combo = new QComboBox(parent);
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    ruko::setControlId(combo, id);
    return combo;
}

}  // namespace

// The statement, session, settings and message service are held by reference and must outlive the
// dialog. The column combos stay empty here; exec fills them before each showing.
CConditionDlg::CConditionDlg(std::string& statement, bool csvOptionsDisabled,
                             std::vector<ConditionColumn> columns, COciSession& mainSession,
                             ruko::SettingsStore& settings, ruko::MessageService& messages, QWidget* parent)
    : QDialog(parent),
      statement_(statement),
      csvDisabled_(csvOptionsDisabled),
      columns_(std::move(columns)),
      session_(mainSession),
      settings_(settings),
      messages_(messages),
      options_(this) {
    ruko::setControlId(this, kDialogId);
    setWindowTitle(QStringLiteral("CONDITION"));

    auto* where = new QGroupBox(QStringLiteral("WHERE"), this);
    auto* whereGrid = new QGridLayout(where);
    // The control ids run on from a base for each kind of control: the five rows take 1005 to 1009
    // for columns, 1010 to 1014 for operators, 1015 to 1019 for values and 1020 to 1023 for
    // connectives. A sixth row would give its column the id 1010, already used by the first
    // operator.
    for (int k = 0; k < kConditionRows; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        // The first row has nothing to connect to, so its entry stays null; showChoices and
        // readChoices test for that.
        if (k > 0) {
            connective_[i] = comboOf(where, 1019 + k, kConnectives);
            whereGrid->addWidget(connective_[i], k, 0);
        }
        column_[i] = comboWith(where, 1005 + k, {});
        column_[i]->setMinimumContentsLength(16);
        op_[i] = comboOf(where, 1010 + k, kConditionOperators);
        value_[i] = new QLineEdit(where);
        ruko::setControlId(value_[i], 1015 + k);
        whereGrid->addWidget(column_[i], k, 1);
        whereGrid->addWidget(op_[i], k, 2);
        whereGrid->addWidget(value_[i], k, 3);
    }
    whereGrid->setColumnStretch(3, 1);

    auto* orderBy = new QGroupBox(QStringLiteral("ORDER BY"), this);
    auto* orderGrid = new QGridLayout(orderBy);
    for (int k = 0; k < kSortRows; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        sortColumn_[i] = comboWith(orderBy, 1026 + k, {});
        sortColumn_[i]->setMinimumContentsLength(16);
        sortDirection_[i] = comboOf(orderBy, 1031 + k, kSortDirections);
        orderGrid->addWidget(sortColumn_[i], k, 0);
        orderGrid->addWidget(sortDirection_[i], k, 1);
    }
    comment_ = new QCheckBox(QString::fromUtf8("項目にコメントが有れば優先する"), this);
    ruko::setControlId(comment_, 1061);

    const ruko::DialogButtons dialogButtons = ruko::okCancelButtons(this, QString::fromUtf8("検索"));
    QDialogButtonBox* buttons = dialogButtons.box;
    connect(dialogButtons.ok, &QPushButton::clicked, this, &CConditionDlg::accept);

    auto* left = new QVBoxLayout;
    left->addWidget(where);
    left->addWidget(orderBy);
    left->addWidget(comment_);
    auto* right = new QVBoxLayout;
    for (QGroupBox* box : {options_.headerBox, options_.separatorBox, options_.delimiterBox, options_.dateBox,
                           options_.limitBox, options_.encodingBox})
        right->addWidget(box);
    right->addStretch(1);
    right->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    options_.setCsvEnabled(!csvDisabled_, !csvDisabled_, !csvDisabled_);
    comment_->setEnabled(!csvDisabled_);
    // The grid writes no file.
    options_.encodingBox->setVisible(!csvDisabled_);
}

void CConditionDlg::fillColumnCombos() {
    // The empty first entry stands for no column and shifts the rest by one: with columns A and B,
    // index 1 is A and index 2 is B, while choices_ holds them at 0 and 1.
    QStringList names{QString()};
    for (const ConditionColumn& c : choices_) names.append(QString::fromStdString(c.name));
    for (QComboBox* combo : column_) {
        // Clearing loses the selection, so showChoices has to run after the combos are filled.
        combo->clear();
        combo->addItems(names);
    }
    for (QComboBox* combo : sortColumn_) {
        combo->clear();
        combo->addItems(names);
    }
}

int CConditionDlg::exec() {
    // Until the first OK each showing starts again from the settings, so a cancelled one leaves
    // nothing behind.
    if (!confirmed_) {
        choices_ = orderColumnChoices(columns_, settings_.readInt(ProfileKey::ItemOrder) != 0);
        ConditionChoices fresh;
        fresh.header = settings_.readInt(ProfileKey::Header);
        fresh.separate = settings_.readInt(ProfileKey::Separate);
        fresh.enclosed = settings_.readInt(ProfileKey::Enclosed);
        fresh.dateFormat = settings_.readText(ProfileKey::DateFormat).toStdString();
        fresh.comment = settings_.readInt(ProfileKey::Comment) != 0;
        fresh.encoding = OptionControls::encodingIndex(settings_.readText(ProfileKey::CsvEncoding));
        fillColumnCombos();
        showChoices(fresh);
    } else {
        // choices_ is not ordered again here: the remembered indexes point into it, and a changed
        // ItemOrder setting would make them name other columns.
        fillColumnCombos();
        showChoices(remembered_);
    }
    return QDialog::exec();
}

void CConditionDlg::showChoices(const ConditionChoices& c) {
    for (std::size_t i = 0; i < kConditionRows; ++i) {
        if (connective_[i] != nullptr) connective_[i]->setCurrentIndex(c.connective[i]);
        column_[i]->setCurrentIndex(c.column[i]);
        op_[i]->setCurrentIndex(c.op[i]);
        value_[i]->setText(QString::fromStdString(c.value[i]));
    }
    for (std::size_t i = 0; i < kSortRows; ++i) {
        sortColumn_[i]->setCurrentIndex(c.sortColumn[i]);
        sortDirection_[i]->setCurrentIndex(c.sortDirection[i]);
    }
    options_.setHeader(c.header);
    options_.setSeparate(c.separate);
    options_.setEnclosed(c.enclosed);
    options_.setDateFormat(QString::fromStdString(c.dateFormat));
    comment_->setChecked(c.comment);
    options_.setCountText(QString::fromStdString(c.countText));
    options_.setLimit(c.limit);
    options_.setEncoding(c.encoding);
}

ConditionChoices CConditionDlg::readChoices() const {
    ConditionChoices c;
    for (std::size_t i = 0; i < kConditionRows; ++i) {
        // -1 records that the first row has no connective.
        c.connective[i] = connective_[i] != nullptr ? connective_[i]->currentIndex() : -1;
        c.column[i] = column_[i]->currentIndex();
        c.op[i] = op_[i]->currentIndex();
        c.value[i] = value_[i]->text().toStdString();
    }
    for (std::size_t i = 0; i < kSortRows; ++i) {
        c.sortColumn[i] = sortColumn_[i]->currentIndex();
        c.sortDirection[i] = sortDirection_[i]->currentIndex();
    }
    c.header = options_.header();
    c.separate = options_.separate();
    c.enclosed = options_.enclosed();
    c.dateFormat = options_.dateFormat().toStdString();
    c.comment = comment_->isChecked();
    c.limit = options_.limit();
    c.countText = options_.countText().toStdString();
    c.encoding = options_.encoding();
    return c;
}

void CConditionDlg::accept() {
    const ConditionChoices c = readChoices();
    ruko::WaitCursor wait;
    // The format is set before the count runs, because Oracle uses it when it converts between
    // text and dates in the condition. A return before QDialog::accept leaves the dialog open with
    // the user's entries.
    if (session_.Execute("ALTER SESSION SET NLS_DATE_FORMAT = " +
                         std::string(ruko::sqlLiteral(c.dateFormat))) != 0) {
        // The wait cursor goes before the message box comes up, as on the other paths that show a
        // message.
        wait.restore();
        messages_.error(QString::fromUtf8(session_.GetErrorText()), this);
        return;
    }
    const bool trim = settings_.readInt(ProfileKey::RTrim) != 0;
    const std::string wherePart = buildWherePart(c, choices_, trim);
    const std::string orderByPart = buildOrderByPart(c, choices_);

    COciCursor cursor;
    // statement_ still holds the count query and is not touched on failure, so a second try adds
    // its condition to the same text and not to an earlier condition.
    if (session_.OpenCursor(statement_ + wherePart, cursor) != 0) {
        wait.restore();
        messages_.error(QString::fromUtf8(session_.GetErrorText()), this);
        return;
    }
    if (session_.Fetch(cursor) != 0) {
        // The error text is read after this close, so the close must not overwrite the status of
        // the failed fetch.
        session_.CloseCursorKeepingStatus(cursor);
        wait.restore();
        messages_.error(QString::fromUtf8(session_.GetErrorText()), this);
        return;
    }
    const std::int32_t count = session_.GetInt(cursor, 0);
    session_.CloseCursor(cursor);
    wait.restore();
    if (count <= 0) {
        messages_.information(QString::fromUtf8("検索結果が０件です"), this);
        return;
    }
    // From here the caller's text is only the clause, without the count query, so the caller must
    // put the count query back before the next showing. The sort part joins only now, since a
    // count has no use for it.
    statement_ = wherePart + orderByPart;
    // Only these options go to the settings. The conditions, the sort rows and the row limit live
    // on in remembered_ alone, for as long as the dialog exists.
    if (settings_.readInt(ProfileKey::Remember) != 0) {
        settings_.writeInt(ProfileKey::Header, c.header);
        settings_.writeInt(ProfileKey::Separate, c.separate);
        settings_.writeInt(ProfileKey::Enclosed, c.enclosed);
        settings_.writeText(ProfileKey::DateFormat, QString::fromStdString(c.dateFormat));
        settings_.writeInt(ProfileKey::Comment, c.comment ? 1 : 0);
        // With the CSV options disabled the encoding box is hidden, so the stored encoding is left
        // alone. It is saved by name, and c.encoding must be a valid index into the name table.
        if (!csvDisabled_)
            settings_.writeText(ProfileKey::CsvEncoding,
                                QString::fromUtf8(csv::kEncodingNames[static_cast<std::size_t>(c.encoding)]));
    }
    remembered_ = c;
    confirmed_ = true;
    QDialog::accept();
}

}  // namespace grid
