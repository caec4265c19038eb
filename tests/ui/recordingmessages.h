#pragma once
// A message service that records instead of opening boxes, so the window's tests never leave
// a modal box open.

#include "ui/messageservice.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class RecordingMessages : public MessageService
{
public:
    QStringList messages;
    QStringList details; // showDetailedMessage's details, its text in messages
    QStringList questions;
    bool answerYes = false;
    // Refusal messages go to messages too; checkNoMore answers each as the check box would.
    int refusals = 0;
    bool checkNoMore = false;
    QPointer<QWidget> lastParent;
    // Whether the window took input while each message or question was up.
    QList<bool> parentEnabled;
    // Run while each message or question is up, as the user would act then.
    std::function<void()> whileShown;

    void showMessage(QWidget *parent, const QString &text) override
    {
        note(parent);
        messages.append(text);
    }
    void showDetailedMessage(QWidget *parent, const QString &text,
                             const QString &detailText) override
    {
        details.append(detailText);
        showMessage(parent, text);
    }
    bool askYesNo(QWidget *parent, const QString &text) override
    {
        note(parent);
        questions.append(text);
        return answerYes;
    }
    // What endProgram was told: the text and the exit status; the program goes on.
    QStringList endTexts;
    QList<int> endStatuses;
    void endProgram(const QString &text, int exitStatus) override
    {
        endTexts.append(text);
        endStatuses.append(exitStatus);
    }
    bool showRefusal(QWidget *parent, const QString &text) override
    {
        ++refusals;
        showMessage(parent, text);
        return checkNoMore;
    }

private:
    void note(QWidget *parent)
    {
        lastParent = parent;
        parentEnabled.append(parent && parent->isEnabled());
        if (whileShown)
            whileShown();
    }
};
