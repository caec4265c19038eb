#pragma once
// A one-line text box that reports when it has gained the focus.

#include <QLineEdit>

class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    // The focus came to this box from another control of the window, not from the window
    // being activated again or a popup closing. Reported after the box has taken the focus.
    void focusGained();

protected:
    void focusInEvent(QFocusEvent *event) override;
};
