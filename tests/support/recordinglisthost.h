#pragma once
// A host for the list writer that holds plain values and records every service call in order.

#include "list/listhost.h"
#include "recordinghost.h"

class RecordingListHost : public Recording<ListHost>
{
public:
    QString fileName;
    bool extension = true;
    QString pattern = QStringLiteral("*.JPG");
    bool answerYes = false;
    QStringList questions;

    QString listFileName() const override { return fileName; }
    bool withExtension() const override { return extension; }
    QString patternText() const override { return pattern; }
    bool askYesNo(const QString &text) override
    {
        questions.append(text);
        calls.append(QStringLiteral("question:") + text);
        return answerYes;
    }
};
