/*
 * Gives runs their access to a folder's files and rename log. The base class's reads take a folder
 * path and need no open log, while the disk version acts in the one folder that openLog opened.
 * Its log, folder, name watch and held stop requests are set up together by openLog and dropped
 * together by closeLog; outside that span renames and appends fail with EBADF.
 */
#include "engine/runfiles.h"

#include "engine/renamelog.h"
#include "platform/namewatch.h"
#include "platform/session.h"

#include <cerrno>
#include <optional>

bool RunFiles::isLogHeldElsewhere(const QString &folder)
{
    return isLockHeldElsewhere(folder, renameLogName.toString());
}

std::expected<FilePart, SystemError> RunFiles::readLogPart(const QString &folder, qint64 end,
                                                           qint64 maxBytes)
{
    return readFilePart(folder, renameLogName.toString(), end, maxBytes);
}

std::expected<FolderEntries, SystemError> RunFiles::listEntries(const QString &folder)
{
    return listAllEntries(folder);
}

std::expected<QStringList, SystemError> RunFiles::listNotRegularFiles(const QString &folder)
{
    // The leading :: picks the platform function; without it the name would find this method,
    // which would call itself without end.
    return ::listNotRegularFiles(folder);
}

namespace {

class DiskFiles final : public RunFiles
{
public:
    std::expected<void, SystemError> openLog(const QString &folder) override
    {
        // Opening again is allowed: the earlier log goes first, and stays closed even if this
        // opening fails.
        closeLog();
        // Held before the log exists, so that no request can come between a rename and its
        // entry.
        m_stops.emplace();
        auto openFolder = OpenFolder::open(folder);
        if (!openFolder) {
            m_stops.reset();
            return std::unexpected(openFolder.error());
        }
        auto opened = AppendFile::open(*openFolder, renameLogName.toString());
        if (!opened) {
            m_stops.reset();
            return std::unexpected(opened.error());
        }
        // The members are filled only once both opens have succeeded, so a failure leaves no
        // folder without its log. The watch comes last because it is built from the stored folder
        // and log handle.
        m_folder.emplace(std::move(*openFolder));
        m_log.emplace(std::move(*opened));
        m_logName.emplace(*m_folder, m_log->handle(), renameLogName.toString());
        m_path = folder;
        // The answer belonged to the folder opened before.
        m_exactNames.reset();
        return {};
    }

    LockResult lockLog() override
    {
        return m_log ? m_log->tryLock() : LockResult::Unsupported;
    }

    bool logEndsAtLineEnd() override { return !m_log || m_log->endsAtLineEnd(); }

    std::expected<void, SystemError> appendLog(const QByteArray &bytes) override
    {
        if (!m_log)
            return std::unexpected(EBADF);
        // A log deleted or replaced meanwhile would take the line where no undo finds it. The
        // look, rare, apart: this runs for every file.
        if (m_logName->nothingTold()) [[likely]]
            return m_log->append(bytes);
        return appendAfterLook(bytes);
    }

    void closeLog() override
    {
        // Undone in reverse of openLog: the watch before the log and folder it was built from, and
        // the stop requests last, held until the log is closed.
        m_logName.reset();
        m_log.reset();
        m_folder.reset();
        m_stops.reset();
    }

    void closeUnusedLog() override
    {
        // Must come before closeLog, since the removal needs both the log and its folder still
        // open.
        if (m_log && m_folder)
            m_log->closeRemovingIfUnused(*m_folder, renameLogName.toString());
        closeLog();
    }

    // Answers 0 once the log is closed, so a run has to ask before it closes it.
    int stopRequest() override { return m_stops ? HeldStopRequests::pending() : 0; }

    RenameResult rename(const QString &from, const QString &to,
                        SystemError *why = nullptr) override
    {
        if (m_folder)
            return m_folder->rename(from, to, why);
        if (why)
            *why = EBADF;
        return RenameResult::Failed;
    }

    bool isSameEntry(const QString &first, const QString &second) override
    {
        return m_folder && m_folder->isSameEntry(first, second);
    }

    std::optional<bool> holdsFile(const QString &name) override
    {
        // Also false while no folder is open, which is what allows m_folder to be used below.
        if (!comparesNamesExactly())
            return std::nullopt;
        return m_folder->holdsFile(name);
    }

    bool comparesNamesExactly() override
    {
        if (!m_folder)
            return false;
        // Worked out from the path on first need and kept until the next openLog; after closeLog
        // the folder test above answers before the old value can be used.
        if (!m_exactNames)
            m_exactNames = RenamePredictor(m_path).comparesNamesExactly();
        return *m_exactNames;
    }

private:
    [[gnu::noinline]] std::expected<void, SystemError> appendAfterLook(const QByteArray &bytes)
    {
        // An error from the check is handed back and nothing is appended.
        if (const SystemError gone = m_logName->check())
            return std::unexpected(gone);
        return m_log->append(bytes);
    }

    // Declared first so that it is destroyed last: members go in reverse order, which matches
    // closeLog when the object is dropped with its log still open.
    std::optional<HeldStopRequests> m_stops;
    std::optional<OpenFolder> m_folder;
    std::optional<AppendFile> m_log;
    std::optional<NameWatch> m_logName; // whether the log still stands under its name
    QString m_path;
    std::optional<bool> m_exactNames; // asked once, at the first holdsFile()
};

} // namespace

std::unique_ptr<RunFiles> makeDiskFiles()
{
    return std::make_unique<DiskFiles>();
}
