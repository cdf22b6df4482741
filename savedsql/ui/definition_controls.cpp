// The definition dialogs' shared controls: see the header.
#include "savedsql/ui/definition_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <initializer_list>

#include "base/utf8_cut.h"
#include "core/services/control_id.h"
#include "core/settings/profile_values.h"
#include "savedsql/definition_fields.h"
#include "savedsql/leading_int.h"

namespace savedsql {

namespace {

// Only the position in the choice list decides the stored value; controlId just identifies the
// button.
struct Choice {
    int controlId;
    const char* text;
};

// A group box of radio buttons whose ids in `group` are the stored values 0, 1, ...
QGroupBox* radioGroup(QWidget* dialog, const char* title, std::initializer_list<Choice> choices,
                      QButtonGroup*& group, QLayout* extra = nullptr) {
    auto* box = new QGroupBox(QString::fromUtf8(title), dialog);
    auto* layout = new QVBoxLayout(box);
    // The group belongs to the box and is handed back through the reference, so the caller can
    // read and set the choice later.
    group = new QButtonGroup(box);
    int value = 0;
    for (const Choice& c : choices) {
        auto* button = new QRadioButton(QString::fromUtf8(c.text), box);
        ruko::setControlId(button, c.controlId);
        // Ids count from 0 in list order: for the header, 1050 gets 0, 1051 gets 1 and 1052 gets
        // 2. Reordering a list would change the meaning of values already stored.
        group->addButton(button, value++);
        layout->addWidget(button);
    }
    if (extra != nullptr) layout->addLayout(extra);
    layout->addStretch();
    return box;
}

void check(QButtonGroup* group, int value) {
    // A value that matches no button leaves none chosen.
    group->setExclusive(false);
    // Exclusivity has to be off here, as Qt does not let the checked button of an exclusive group
    // be unchecked, and the previous choice would remain.
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == value);
    group->setExclusive(true);
}

// checkedId is -1 when no button is chosen. Falling back to the stored value keeps one that has no
// button: a stored 7 shows nothing chosen and is read back as 7 unless the user picks a button.
int chosen(const QButtonGroup* group, int stored) {
    const int id = group->checkedId();
    return id >= 0 ? id : stored;
}

}  // namespace

// The widgets get the dialog as parent, so Qt deletes them with it. Two signal handlers capture
// `this`, and their connections end with the widgets, not with this object, so it must stay in
// place as long as they can emit.
DefinitionControls::DefinitionControls(QWidget* dialog) {
    name_ = new QLineEdit(dialog);
    ruko::setControlId(name_, 1064);
    // setMaxLength counts characters, not UTF-8 bytes, so the limit is enforced after each change.
    // With 3-byte kana, 27 make 81 bytes and are cut to 26, which is 78.
    QObject::connect(name_, &QLineEdit::textChanged, name_, [this](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        if (static_cast<std::size_t>(bytes.size()) <= kNameBytes) return;
        const int cursor = name_->cursorPosition();
        const QString cut =
            QString::fromUtf8(ruko::utf8Cut(std::string_view(bytes.constData(), bytes.size()), kNameBytes));
        // setText emits textChanged again; the nested call returns at the size test because the
        // cut text fits.
        name_->setText(cut);
        // setText moves the cursor to the end, so its earlier position is put back, held to the
        // shorter length.
        name_->setCursorPosition(std::min(cursor, static_cast<int>(cut.size())));
    });
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QString::fromUtf8("名前"), dialog);
    nameLabel->setBuddy(name_);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name_, 1);
    nameRow_ = nameRow;

    limitCount_ = new QLineEdit(dialog);
    ruko::setControlId(limitCount_, 1079);
    limitCount_->setMaxLength(kLimitCountDigits);
    // The pattern also accepts the empty text, which read() turns into 0. Nine digits fit an int.
    limitCount_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), limitCount_));
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(limitCount_);

    dateFormat_ = new QComboBox(dialog);
    ruko::setControlId(dateFormat_, 1062);
    dateFormat_->setEditable(true);
    // Pressing Enter on a typed format must not add it to the list.
    dateFormat_->setInsertPolicy(QComboBox::NoInsert);
    dateFormat_->addItem(QString::fromUtf8(ruko::kDateFormatRunTimeChoice));
    for (const std::string& format : ruko::dateFormatList())
        dateFormat_->addItem(QString::fromStdString(format));
    auto* dateBox = new QGroupBox(QString::fromUtf8("日付フォーマット"), dialog);
    auto* dateLayout = new QVBoxLayout(dateBox);
    dateLayout->addWidget(dateFormat_);
    dateLayout->addStretch();

    auto* options = new QHBoxLayout;
    options->addWidget(
        radioGroup(dialog, "ヘッダー", {{1050, "有り"}, {1051, "無し"}, {1052, "実行時"}}, header_));
    options->addWidget(
        radioGroup(dialog, "区切り", {{1053, "カンマ"}, {1054, "タブ"}, {1055, "実行時"}}, separate_));
    options->addWidget(radioGroup(dialog, "文字デリミタ",
                                  {{1056, "”"}, {1057, "’"}, {1058, "無し"}, {1059, "実行時"}}, enclosed_));
    // countRow puts the count edit below the buttons of this group, inside the same box.
    options->addWidget(
        radioGroup(dialog, "件数指定", {{1077, "全件"}, {1078, "指定"}, {1060, "実行時"}}, limit_, countRow));
    options->addWidget(dateBox, 1);
    optionRow_ = options;
    // idClicked comes from the user's clicks, not from setChecked, which is why showOptions calls
    // enableLimitCount itself.
    QObject::connect(limit_, &QButtonGroup::idClicked, limitCount_, [this] { enableLimitCount(); });
}

void DefinitionControls::setName(const QString& name) { name_->setText(name); }

// The name is not shown here; a caller sets it through setName.
void DefinitionControls::showOptions(const SavedQuery& q) {
    check(header_, q.header);
    check(separate_, q.separate);
    check(enclosed_, q.enclosed);
    check(limit_, q.limit);
    limitCount_->setText(QString::number(q.limitCount));
    // The combo is editable, so a stored format that is not in its list still appears as text.
    dateFormat_->setCurrentText(QString::fromStdString(shownDateFormat(q.dateFormat)));
    enableLimitCount();
}

// The passed record supplies what the controls don't hold: its SQL text goes through unchanged,
// and its option values are the fallback for groups with nothing chosen. Pass the record that was
// shown, or those values are replaced by another's.
SavedQuery DefinitionControls::read(SavedQuery q) const {
    q.name = name_->text().toStdString();
    q.header = chosen(header_, q.header);
    q.separate = chosen(separate_, q.separate);
    q.enclosed = chosen(enclosed_, q.enclosed);
    q.limit = chosen(limit_, q.limit);
    q.limitCount = leadingInt(limitCount_->text().toStdString());
    q.dateFormat = storedDateFormat(dateFormat_->currentText().toStdString());
    return q;
}

void DefinitionControls::enableLimitCount() {
    // Disabling keeps the edit's text, and read() takes the count from it whichever limit is
    // chosen, so switching back and forth loses nothing.
    limitCount_->setEnabled(limit_->checkedId() == ruko::limit_option::kCount);
}

}  // namespace savedsql
