#pragma once
// The one place the window's message boxes come from, replaceable so that tests can read the
// messages instead of answering boxes.

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

class MessageService
{
public:
    virtual ~MessageService() = default;
    // Information icon, one OK button, the application title; returns once it is closed.
    virtual void showMessage(QWidget *parent, const QString &text) = 0;
    // The same with details behind Qt's details button, shown on asking.
    virtual void showDetailedMessage(QWidget *parent, const QString &text,
                                     const QString &details) = 0;
    // Question icon, Yes and No, No the default (Enter answers No); true for Yes.
    virtual bool askYesNo(QWidget *parent, const QString &text) = 0;
    // A refused file's message: as showMessage, with the check box "本次改名不再提示",
    // unchecked; true when the user checked it.
    virtual bool showRefusal(QWidget *parent, const QString &text) = 0;
    // A run stopped because the program was asked to end: no box (no one is left to close
    // it, and a session ending waits for the program), the text on standard error, and the
    // program ends with exitStatus once the run has let go of its folder.
    virtual void endProgram(const QString &text, int exitStatus) = 0;
};

// Modal message boxes over the window.
class MessageBoxService : public MessageService
{
public:
    void showMessage(QWidget *parent, const QString &text) override;
    void showDetailedMessage(QWidget *parent, const QString &text, const QString &details) override;
    bool askYesNo(QWidget *parent, const QString &text) override;
    bool showRefusal(QWidget *parent, const QString &text) override;
    void endProgram(const QString &text, int exitStatus) override;
};

// The boxes MessageBoxService runs, set up but not shown.
// details: the box's detailed text, none where empty.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget *parent, const QString &text,
                                            const QString &details = {});
std::unique_ptr<QMessageBox> makeQuestionBox(QWidget *parent, const QString &text);
std::unique_ptr<QMessageBox> makeRefusalBox(QWidget *parent, const QString &text);
