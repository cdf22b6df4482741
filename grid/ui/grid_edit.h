// CGridEdit: the grid's in-place cell editor (edit 1063), one single-line edit moved over the
// cell being edited. It is a child of the list's viewport, so it moves with the list, and is
// hidden while no cell is edited. It keeps no state of its own: the grid window decides what
// its keys and its losing the focus mean.
#pragma once

#include <QLineEdit>

namespace grid {

class CGridEdit final : public QLineEdit {
    Q_OBJECT

  public:
    static constexpr int kControlId = 1063;

    // What the grid window does with a key the editor is given.
    class Owner {
      public:
        virtual ~Owner() = default;
        // True when the window handled the key (the editor then leaves it).
        virtual bool editorKey(int key, Qt::KeyboardModifiers modifiers) = 0;
        virtual void editorLostFocus() = 0;
    };

    CGridEdit(Owner& owner, QWidget* parent);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    Owner& owner_;
};

}  // namespace grid
