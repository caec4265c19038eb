#pragma once
// A run's files over a real folder that answer as a file system that ignores letter case does
// (the FAT and exFAT of camera cards): a name finds the entry that bears it in any case; a rename
// never replaces and answers Exists when any entry bears the new name in any case, the file being
// renamed included; once renamed, the entry bears the new name as written. The log goes to the
// disk as usual.

#include "engine/runfiles.h"

#include <QDir>
#include <QStringList>

#include <cerrno>
#include <functional>
#include <memory>

class CaseInsensitiveFiles : public RunFiles
{
public:
    QStringList renames; // "<from>><to>", every rename asked for, in order
    // Where set and answering true for a rename, the rename fails as the system may refuse it.
    std::function<bool(const QString &from, const QString &to)> refuse;

    std::expected<void, SystemError> openLog(const QString &folder) override
    {
        m_folder = folder;
        return m_disk->openLog(folder);
    }
    LockResult lockLog() override { return m_disk->lockLog(); }
    bool logEndsAtLineEnd() override { return m_disk->logEndsAtLineEnd(); }
    std::expected<void, SystemError> appendLog(const QByteArray &bytes) override
    {
        return m_disk->appendLog(bytes);
    }
    void closeLog() override { m_disk->closeLog(); }

    RenameResult rename(const QString &from, const QString &to,
                        SystemError *why = nullptr) override
    {
        renames.append(from + u'>' + to);
        const QString entry = entryNamed(from);
        if (entry.isEmpty() || (refuse && refuse(from, to))) {
            if (why)
                *why = entry.isEmpty() ? ENOENT : EACCES;
            return RenameResult::Failed;
        }
        if (!entryNamed(to).isEmpty())
            return RenameResult::Exists;
        return m_disk->rename(entry, to, why);
    }

    bool isSameEntry(const QString &first, const QString &second) override
    {
        const QString entry = entryNamed(first);
        return !entry.isEmpty() && entry == entryNamed(second);
    }

private:
    QString entryNamed(const QString &name) const
    {
        const QStringList entries = QDir(m_folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return entry;
        }
        return QString();
    }

    QString m_folder;
    std::unique_ptr<RunFiles> m_disk = makeDiskFiles();
};
