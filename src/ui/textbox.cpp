#include "ui/textbox.h"

#include "ui/contraststyle.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <limits>

namespace {

// Alt held for a character, without Ctrl: Ctrl+Alt is how some keyboards type AltGr characters.
bool isAltCharacter(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier)
        && !event->text().isEmpty() && event->text().front().isPrint();
}

} // namespace

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    setStyle(contrastStyle());
    // A box holds whatever the user types, however long.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, &TextBox::typedInto);
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clickedInto();
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // A live access key never gets here: its shortcut has taken the key already.
    if (isAltCharacter(event)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Ignored, the drag goes on to the window.
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}
