// The shared option controls: see the header.
#include "grid/ui/option_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "core/services/control_id.h"
#include "core/services/dialog_parts.h"
#include "core/settings/profile_values.h"
#include "csv/csv_format.h"

namespace grid {

namespace {

using ruko::radioBox;

void check(QButtonGroup* group, int index) {
    QAbstractButton* button = group->button(index);
    if (button != nullptr) {
        button->setChecked(true);
        return;
    }
    // No button matches: the group shows none checked.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

void enable(QButtonGroup* group, bool enabled) {
    for (QAbstractButton* b : group->buttons()) b->setEnabled(enabled);
}

bool enabled(const QButtonGroup* group) { return group->buttons().value(0)->isEnabled(); }

}  // namespace

OptionControls::OptionControls(QWidget* parent) {
    headerBox = radioBox(parent, "ヘッダー", {{1050, "有り"}, {1051, "無し"}}, headerGroup_);
    separatorBox = radioBox(parent, "区切り", {{1053, "カンマ"}, {1054, "タブ"}}, separatorGroup_);
    delimiterBox =
        radioBox(parent, "文字デリミタ", {{1056, "”"}, {1057, "’"}, {1058, "無し"}}, delimiterGroup_);

    dateBox = new QGroupBox(QString::fromUtf8("日付フォーマット"), parent);
    dateCombo_ = new QComboBox(dateBox);
    dateCombo_->setEditable(true);
    for (const std::string& format : ruko::dateFormatList())
        dateCombo_->addItem(QString::fromStdString(format));
    ruko::setControlId(dateCombo_, 1062);
    (new QHBoxLayout(dateBox))->addWidget(dateCombo_);

    limitBox = radioBox(parent, "件数指定", {{1077, "全件"}, {1078, "指定"}}, limitGroup_);
    countEdit_ = new QLineEdit(limitBox);
    countEdit_->setMaxLength(9);
    countEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), countEdit_));
    ruko::setControlId(countEdit_, 1079);
    limitBox->layout()->addWidget(countEdit_);
    QObject::connect(limitGroup_, &QButtonGroup::idToggled, countEdit_,
                     [this](int, bool) { updateCountEdit(); });
    updateCountEdit();

    encodingBox = new QGroupBox(QString::fromUtf8("文字コード"), parent);
    encodingCombo_ = new QComboBox(encodingBox);
    for (const char* name : csv::kEncodingNames) encodingCombo_->addItem(QString::fromUtf8(name));
    ruko::setControlId(encodingCombo_, kEncodingControlId);
    (new QHBoxLayout(encodingBox))->addWidget(encodingCombo_);
}

int OptionControls::encoding() const { return std::max(0, encodingCombo_->currentIndex()); }

void OptionControls::setEncoding(int index) { encodingCombo_->setCurrentIndex(index); }

int OptionControls::encodingIndex(const QString& name) {
    for (std::size_t i = 0; i < csv::kEncodingNames.size(); ++i)
        if (name == QString::fromUtf8(csv::kEncodingNames[i])) return static_cast<int>(i);
    return 0;
}

int OptionControls::header() const { return headerGroup_->checkedId(); }
int OptionControls::separate() const { return separatorGroup_->checkedId(); }
int OptionControls::enclosed() const { return delimiterGroup_->checkedId(); }
int OptionControls::limit() const { return limitGroup_->checkedId(); }
QString OptionControls::dateFormat() const { return dateCombo_->currentText(); }
QString OptionControls::countText() const { return countEdit_->text(); }

void OptionControls::setHeader(int index) { check(headerGroup_, index); }
void OptionControls::setSeparate(int index) { check(separatorGroup_, index); }
void OptionControls::setEnclosed(int index) { check(delimiterGroup_, index); }
void OptionControls::setLimit(int index) {
    check(limitGroup_, index);
    updateCountEdit();
}
void OptionControls::setDateFormat(const QString& format) { dateCombo_->setEditText(format); }
void OptionControls::setCountText(const QString& text) { countEdit_->setText(text); }

void OptionControls::setCsvEnabled(bool header, bool separate, bool enclosed) {
    enable(headerGroup_, header);
    enable(separatorGroup_, separate);
    enable(delimiterGroup_, enclosed);
}
void OptionControls::setDateEnabled(bool on) { dateCombo_->setEnabled(on); }
void OptionControls::setLimitEnabled(bool on) { enable(limitGroup_, on); }
bool OptionControls::headerEnabled() const { return enabled(headerGroup_); }
bool OptionControls::separateEnabled() const { return enabled(separatorGroup_); }
bool OptionControls::enclosedEnabled() const { return enabled(delimiterGroup_); }
bool OptionControls::dateEnabled() const { return dateCombo_->isEnabled(); }
bool OptionControls::limitEnabled() const { return enabled(limitGroup_); }

void OptionControls::updateCountEdit() { countEdit_->setEnabled(limitGroup_->checkedId() == 1); }

}  // namespace grid
