#include "engine/predictedfiles.h"

#include "engine/caserename.h"
#include "engine/renamelog.h"

#include <cerrno>

void PredictedFiles::useFolder(const QString &folder)
{
    if (folder == m_folder && m_predictor)
        return;
    m_folder = folder;
    m_names.clear();
    // What the folder tells and what it holds, asked once: a run over a large folder would
    // otherwise ask the system several times for every file.
    m_predictor.emplace(folder);
    m_listed = false;
    if (m_predictor->comparesNamesExactly()) {
        m_listed = visitAllEntries(folder, [&](const QString &name, bool regularFile) {
                       m_names.set(name, regularFile ? ListedFile : ListedOther);
                   }).has_value();
        if (!m_listed)
            m_names.clear();
    }
}

bool PredictedFiles::isPresent(const QString &name) const
{
    if (const std::optional<std::uint8_t> state = m_names.find(name))
        return *state != Freed;
    return m_listed ? false : entryExists(m_folder, name);
}

bool PredictedFiles::isChanged(const QString &name) const
{
    const std::optional<std::uint8_t> state = m_names.find(name);
    return state && (*state == Put || *state == Freed);
}

std::optional<bool> PredictedFiles::holdsFile(const QString &name)
{
    if (!m_listed)
        return std::nullopt;
    // What the run would put under a name is a file it renamed: a regular file.
    const std::optional<std::uint8_t> state = m_names.find(name);
    return state && (*state == ListedFile || *state == Put);
}

std::expected<void, SystemError> PredictedFiles::openLog(const QString &folder)
{
    useFolder(folder);
    const QString logName = renameLogName.toString();
    if (auto probed = AppendFile::probe(folder, logName); !probed)
        return probed;
    m_names.set(logName, Put); // the real run creates it before its first rename
    return {};
}

LockResult PredictedFiles::lockLog()
{
    if (!m_predictor)
        return LockResult::Unsupported; // no log opened
    return isLogHeldElsewhere(m_folder) ? LockResult::HeldElsewhere : LockResult::Unsupported;
}

std::expected<void, SystemError> PredictedFiles::appendLog(const QByteArray &) { return {}; }

RenameResult PredictedFiles::rename(const QString &from, const QString &to, SystemError *why)
{
    if (!m_predictor) {
        if (why)
            *why = EBADF;
        return RenameResult::Failed; // no log opened, so no folder
    }
    // On a file system that ignores case, a new name in another case alone names the file
    // itself: the real run renames it (in two steps), so the prediction sees no collision.
    const bool toIsFromItself = differsInCaseOnly(from, to) && !isChanged(from)
        && !isChanged(to) && ::isSameEntry(m_folder, from, to);
    const RenameResult result =
        m_predictor->predict(from, to, isPresent(from), isPresent(to) && !toIsFromItself, why);
    if (result == RenameResult::Renamed) {
        m_names.set(from, Freed);
        m_names.set(to, Put);
    }
    return result;
}
