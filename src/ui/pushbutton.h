#pragma once
// A command button as keyboard users know it: Enter presses it as Space does, and a screen
// reader speaks its caption without the access key's letter glued on ("确认改名", not
// "确认改名N"); the key itself is announced apart, as the shortcut.

#include <QPushButton>

class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(const QString &caption, QWidget *parent = nullptr);

    // Sets the caption ("&" before the access key) and the name spoken for it.
    void setCaption(const QString &caption);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A caption as spoken: the access key's mark and, where the key is a letter added after the
// words ("退出&X", "是(&Y)"), that letter; "&&" stands for one "&".
QString spokenCaption(const QString &caption);
