// The saved-query definition dialog: see the header.
#include "savedsql/ui/sql_gen_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/control_id.h"
#include "core/settings/settings_store.h"
#include "savedsql/definition_fields.h"
#include "savedsql/saved_query_store.h"

namespace savedsql {

namespace {

// Turns choices of columns, operators and values for one table into a new saved query. The
// constructor builds five WHERE rows and five ORDER BY rows, with the row of each column kept as
// item data in its combo. On acceptance choices() reads all the rows back as plain values,
// buildSqlGenText() makes the SQL from them, and the record goes into a slot allocated at that
// moment.
constexpr const char* kOperators[] = {
    "=", "!=", ">", ">=", "<", "<=", "IN", "NOT IN", "IS", "IS NOT", "LIKE"};

// Qt selects the first item added to an empty combo, so the index is set back to -1 at the end;
// otherwise an untouched combo would read as its first item. A caller that adds items afterwards
// has to do the same again.
QComboBox* dropDown(QWidget* parent, int id, std::initializer_list<const char*> items) {
    auto* combo = new QComboBox(parent);
    ruko::setControlId(combo, id);
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    combo->setCurrentIndex(-1);
    return combo;
}

// The empty entry, then the column names in `order`, each with its list row.
QComboBox* columnList(QWidget* parent, int id, const std::vector<ListColumn>& columns,
                      const std::vector<int>& order) {
    QComboBox* combo = dropDown(parent, id, {});
    combo->addItem(QString(), kNoColumn);
    // The item data is the row in `columns`, not the place in the combo: with the order {2, 0, 1},
    // combo index 1 carries 2 and leads back to columns[2].
    for (const int row : order)
        combo->addItem(QString::fromStdString(columns[static_cast<std::size_t>(row)].name), row);
    combo->setCurrentIndex(-1);
    return combo;
}

// Nothing chosen (index -1) and the empty entry, whose data is kNoColumn, give the same answer.
int columnOf(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? kNoColumn : combo->currentData().toInt();
}

// The null case is the conjunction of row 1, which has no combo; it reads as empty text, so
// choices() can treat the five rows alike.
std::string textOf(const QComboBox* combo) {
    return combo == nullptr ? std::string() : combo->currentText().toStdString();
}

}  // namespace

CSqlGenDlg::CSqlGenDlg(ruko::SettingsStore& settings, std::string owner, std::string table,
                       std::vector<ListColumn> columns, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      owner_(std::move(owner)),
      table_(std::move(table)),
      columns_(std::move(columns)),
      trim_(settings.readInt(ruko::ProfileKey::RTrim) != 0),
      controls_(this) {
    setWindowTitle(QStringLiteral("SQL GEN"));
    ruko::setControlId(this, kDialogId);
    // Only the order shown in the combos changes; columns_ stays in list order, which the item
    // data and buildSqlGenText() refer to.
    const std::vector<int> order =
        columnChoiceOrder(columns_, settings.readInt(ruko::ProfileKey::ItemOrder) == 1);

    auto* where = new QGroupBox(QStringLiteral("WHERE"), this);
    auto* whereGrid = new QGridLayout(where);
    auto* orderBy = new QGroupBox(QStringLiteral("ORDER BY"), this);
    auto* orderGrid = new QGridLayout(orderBy);
    for (int k = 0; k < 5; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Row 1 has nothing before it to join. The IDs rely on this too: 1019 + k starts at 1020
        // for k = 1, while 1019 itself belongs to the value edit of row 5 (1015 + 4).
        if (k > 0) {
            conjunctions_[i] = dropDown(where, 1019 + k, {"", "AND", "OR"});
            whereGrid->addWidget(conjunctions_[i], k, 0);
        }
        whereColumns_[i] = columnList(where, 1005 + k, columns_, order);
        operators_[i] = dropDown(where, 1010 + k, {});
        for (const char* op : kOperators) operators_[i]->addItem(QString::fromLatin1(op));
        operators_[i]->setCurrentIndex(-1);
        values_[i] = new QLineEdit(where);
        ruko::setControlId(values_[i], 1015 + k);
        whereGrid->addWidget(whereColumns_[i], k, 1);
        whereGrid->addWidget(operators_[i], k, 2);
        whereGrid->addWidget(values_[i], k, 3);

        orderColumns_[i] = columnList(orderBy, 1026 + k, columns_, order);
        directions_[i] = dropDown(orderBy, 1031 + k, {"ASC", "DESC"});
        orderGrid->addWidget(orderColumns_[i], k, 0);
        orderGrid->addWidget(directions_[i], k, 1);
    }
    whereGrid->setColumnStretch(1, 1);
    whereGrid->setColumnStretch(3, 1);
    orderGrid->setColumnStretch(0, 1);

    controls_.setName(QString::fromStdString(proposedName(SavedQueryStore(settings_).NextSlot())));
    controls_.showOptions(SavedQuery{});

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8("登録"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QString::fromUtf8("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    ruko::setControlId(ok, ruko::kIdOk);
    ruko::setControlId(cancel, ruko::kIdCancel);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(where, 3);
    conditions->addWidget(orderBy, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls_.nameRow());
    layout->addLayout(conditions);
    layout->addLayout(controls_.optionRow());
    layout->addWidget(buttons);
}

// Copies the rows as they stand and drops none: an untouched row comes out with kNoColumn and
// empty texts.
SqlGenChoices CSqlGenDlg::choices() const {
    SqlGenChoices c;
    c.trimValues = trim_;
    for (std::size_t i = 0; i < 5; ++i) {
        c.where[i].conjunction = textOf(conjunctions_[i]);
        c.where[i].column = columnOf(whereColumns_[i]);
        c.where[i].op = textOf(operators_[i]);
        c.where[i].value = values_[i]->text().toStdString();
        c.order[i].column = columnOf(orderColumns_[i]);
        c.order[i].direction = textOf(directions_[i]);
    }
    return c;
}

// The slot is allocated before the write because the record is stored under its number, which
// slot() then reports.
void CSqlGenDlg::accept() {
    SavedQueryStore store(settings_);
    slot_ = store.AllocateSlot();
    SavedQuery query = controls_.read(SavedQuery{});
    query.sql = buildSqlGenText(owner_, table_, columns_, choices());
    store.Write(slot_, query);
    QDialog::accept();
}

}  // namespace savedsql
