#pragma once
// A one-line text box without a length limit that tells when the user chose it: a click into
// it, or typing into it. Focus that only passes through (Tab, Shift+Tab, the window becoming
// active, the program moving it) is no choice. Alt with a key that no control takes types
// nothing, so a mistyped access key never lands in the text. Files and folders dragged onto it
// are left to the window, which opens them; dragged text is typed in. Its border keeps its
// contrast under a dark palette (ContrastStyle).

#include <QLineEdit>

class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

signals:
    // A mouse button went down in the box, also in a window that was not active; reported
    // after the box has taken the press (and with it the focus).
    void clickedInto();
    // The user changed the text: typed, pasted, deleted, or committed from an input method.
    void typedInto();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
};
