#pragma once
// What the rename tab's run would do to the listed files, from the same prediction as the
// command line's dry run (the run itself over predicted files): one row per file it would act
// on, with the message it would show for a file in place of the new name.

#include "engine/runhost.h"

#include <QList>
#include <QString>
#include <optional>

struct PreviewRow
{
    QString original; // the name before the run; empty for a message of no one file
    QString result;   // the new name, or the message shown for the file
    QString time = {}; // the time the list's order placed the file by, when it is by a time
};

struct RunPreview
{
    QList<PreviewRow> rows;
    // The run would stop before touching any file (an input check, a log it could not write):
    // the message it would show then.
    std::optional<QString> stopMessage;
};

// Reads the mode, the texts and the list from window as the run would, and shows nothing.
RunPreview previewRun(const RenameHost &window);

// What a row shows for a rename that would fail for another reason than an existing name.
QString failingRenameText(const QString &newName);
// What a row shows for a new name the system would hide, which the run refuses without a message.
QString hiddenNameText(const QString &newName);
