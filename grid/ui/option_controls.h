// The option controls that the condition dialog and the runtime input dialog share: the CSV
// header, separator and delimiter radio groups, the date-format combo box and the row limit
// with its count edit, and the CSV file's encoding, each carrying its control ID.
//
// Invariant: the count edit is enabled exactly when the limit radio "指定" is checked (and
// the limit radios themselves are enabled or not, as their dialog decides).
#pragma once

#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace grid {

class OptionControls {
  public:
    // The encoding combo box, beside the resources' controls (the LOAD dialog's has the same).
    static constexpr int kEncodingControlId = 1090;

    // Makes the group boxes as children of `parent`; the dialog places them.
    explicit OptionControls(QWidget* parent);

    QGroupBox* headerBox = nullptr;
    QGroupBox* separatorBox = nullptr;
    QGroupBox* delimiterBox = nullptr;
    QGroupBox* dateBox = nullptr;
    QGroupBox* limitBox = nullptr;
    QGroupBox* encodingBox = nullptr;

    // A radio group's checked index; -1 when none is checked.
    int header() const;
    int separate() const;
    int enclosed() const;
    int limit() const;
    QString dateFormat() const;
    QString countText() const;
    // The index of the encoding in csv::kEncodingNames.
    int encoding() const;
    // The index of a setting's encoding name; 0 (UTF-8) for an unknown one.
    static int encodingIndex(const QString& name);

    // Out-of-range indexes leave every radio of the group unchecked.
    void setHeader(int index);
    void setSeparate(int index);
    void setEnclosed(int index);
    void setLimit(int index);
    void setDateFormat(const QString& format);
    void setCountText(const QString& text);
    void setEncoding(int index);

    void setCsvEnabled(bool header, bool separate, bool enclosed);
    void setDateEnabled(bool enabled);
    void setLimitEnabled(bool enabled);
    bool headerEnabled() const;
    bool separateEnabled() const;
    bool enclosedEnabled() const;
    bool dateEnabled() const;
    bool limitEnabled() const;

  private:
    void updateCountEdit();

    QButtonGroup* headerGroup_;
    QButtonGroup* separatorGroup_;
    QButtonGroup* delimiterGroup_;
    QButtonGroup* limitGroup_;
    QComboBox* dateCombo_;
    QLineEdit* countEdit_;
    QComboBox* encodingCombo_;
};

}  // namespace grid
