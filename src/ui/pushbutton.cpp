#include "ui/pushbutton.h"

#include <QKeyEvent>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(parent)
{
    setCaption(caption);
}

void PushButton::setCaption(const QString &caption)
{
    setText(caption);
    setAccessibleName(spokenCaption(caption));
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key repeats; one press is one click.
    if (!event->isAutoRepeat())
        click();
}

QString spokenCaption(const QString &caption)
{
    // A key added after the words, as "&X" or "(&X)"; "&&" is a plain "&".
    static const QRegularExpression appendedKey(u"(?:\\(&[A-Za-z0-9]\\)|(?<!&)&[A-Za-z0-9])$"_s);
    // Any other access key is a letter of the words: it stays, its mark goes.
    static const QRegularExpression mark(u"&(.)"_s);
    QString spoken = caption;
    spoken.remove(appendedKey);
    spoken.replace(mark, u"\\1"_s);
    return spoken.trimmed();
}
