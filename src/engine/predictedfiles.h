#pragma once
// The files of a dry run: nothing is touched. Renames are predicted against the folder's real
// entries and the run's own earlier renames; the log takes every line and writes none. What
// the run would do reaches noteEntry, for the command line to print and the window to show.

#include "engine/runfiles.h"

#include <QSet>
#include <QString>

class PredictedFiles : public RunFiles
{
public:
    std::expected<void, SystemError> openLog(const QString &folder) override;
    std::expected<void, SystemError> appendLog(const QByteArray &bytes) override;
    void closeLog() override {}
    RenameResult rename(const QString &folder, const QString &from, const QString &to) override;

private:
    void readFolder(const QString &folder);

    QString m_folder;
    QSet<QString> m_entries; // every entry of the folder, as the run would leave it so far
    bool m_writable = true;
};
