#pragma once
// The files of a dry run: nothing is touched. Renames are predicted against the folder's real
// entries and the run's own earlier renames; every rename the run would make is printed as
// "OLD -> NEW", and one that would fail as "OLD -> NEW (would fail)".

#include "app/console.h"
#include "engine/runfiles.h"

#include <QSet>
#include <QString>

class PredictedFiles : public RunFiles
{
public:
    explicit PredictedFiles(Console &console) : m_console(console) {}

    std::expected<void, SystemError> openLog(const QString &folder) override;
    std::expected<void, SystemError> appendLog(const QByteArray &bytes) override;
    void closeLog() override {}
    RenameResult rename(const QString &folder, const QString &from, const QString &to) override;
    void noteEntry(LogEntry kind, const QString &oldName, const QString &newName) override;

private:
    void readFolder(const QString &folder);

    Console &m_console;
    QString m_folder;
    QSet<QString> m_entries; // every entry of the folder, as the run would leave it so far
    bool m_writable = true;
};
