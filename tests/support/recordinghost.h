#pragma once
// Hosts for the engine that hold plain values and record every service call in order, so a
// test can read what a run showed and did (the list writer's: recordinglisthost.h).

#include "engine/runhost.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One service call as it happened: "message:<text>", "failure:<text>", "question:<text>",
// "progress:<value>", "busy", "idle", "yield", "refresh".
using CallLog = QStringList;

template <typename Base>
class Recording : public Base
{
public:
    QString folder;
    QStringList names;
    CallLog calls;
    QStringList messages;
    QStringList failures; // showFailure's texts
    QStringList details;  // showDetailedMessage's details, its text in messages
    QVector<float> progress;
    int refreshes = 0;
    bool busy = false;
    // Answers each refusal message as the user who asks to see no more of them would.
    bool silenceRefusals = false;

    QString folderPath() const override { return folder; }
    qsizetype listCount() const override { return names.size(); }
    QString listName(qsizetype position) const override { return names.value(position); }
    void showMessage(const QString &text) override
    {
        messages.append(text);
        calls.append(QStringLiteral("message:") + text);
    }
    void showDetailedMessage(const QString &text, const QString &detailText) override
    {
        details.append(detailText);
        showMessage(text);
    }
    bool showRefusal(const QString &text) override
    {
        showMessage(text);
        return silenceRefusals;
    }
    void showFailure(const QString &text) override
    {
        failures.append(text);
        calls.append(QStringLiteral("failure:") + text);
    }
    void setProgress(float value) override
    {
        progress.append(value);
        calls.append(QStringLiteral("progress:") + QString::number(value));
    }
    void setBusy(bool on) override
    {
        busy = on;
        calls.append(on ? QStringLiteral("busy") : QStringLiteral("idle"));
    }
    void yieldOnce() override { calls.append(QStringLiteral("yield")); }
    void refreshList() override
    {
        ++refreshes;
        calls.append(QStringLiteral("refresh"));
    }
};

class RecordingRenameHost : public Recording<RenameHost>
{
public:
    RenameMode mode = RenameMode::Replace;
    QString search, replacement, prefix, fill;
    QString own = QStringLiteral("Quillmark");

    RenameMode selectedMode() const override { return mode; }
    QString searchText() const override { return search; }
    QString replacementText() const override { return replacement; }
    QString prefixText() const override { return prefix; }
    QString fillText() const override { return fill; }
    QString ownName() const override { return own; }
    bool answerYes = true;
    QStringList questions;
    bool askYesNo(const QString &text) override
    {
        questions.append(text);
        calls.append(QStringLiteral("question:") + text);
        return answerYes;
    }
};

class RecordingUndoHost : public Recording<UndoHost>
{
public:
    QString own = QStringLiteral("Quillmark");
    bool answerYes = true;
    bool countShown = true;
    QStringList questions;

    QString ownName() const override { return own; }
    bool showsCount() const override { return countShown; }
    bool askYesNo(const QString &text) override
    {
        questions.append(text);
        calls.append(QStringLiteral("question:") + text);
        return answerYes;
    }
};
