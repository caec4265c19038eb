#include "engine/predictedfiles.h"

#include "engine/caserename.h"
#include "engine/renamelog.h"

#include <cerrno>

void PredictedFiles::useFolder(const QString &folder)
{
    if (folder == m_folder && m_predictor)
        return;
    m_folder = folder;
    m_changed.clear();
    // What the folder tells and what it holds, asked once: a run over a large folder would
    // otherwise ask the system several times for every file.
    m_predictor.emplace(folder);
    m_listed.reset();
    m_notFiles.clear();
    if (m_predictor->comparesNamesExactly()) {
        if (const auto entries = listAllEntries(folder)) {
            m_listed.emplace(entries->names.cbegin(), entries->names.cend());
            m_notFiles = QSet<QString>(entries->notRegularFiles.cbegin(),
                                       entries->notRegularFiles.cend());
        }
    }
}

bool PredictedFiles::isPresent(const QString &name) const
{
    const auto changed = m_changed.constFind(name);
    if (changed != m_changed.cend())
        return *changed;
    return m_listed ? m_listed->contains(name) : entryExists(m_folder, name);
}

std::optional<bool> PredictedFiles::holdsFile(const QString &name)
{
    if (!m_listed)
        return std::nullopt;
    // What the run would put under a name is a file it renamed: a regular file.
    const auto changed = m_changed.constFind(name);
    if (changed != m_changed.cend())
        return *changed;
    return m_listed->contains(name) && !m_notFiles.contains(name);
}

std::expected<void, SystemError> PredictedFiles::openLog(const QString &folder)
{
    useFolder(folder);
    const QString logName = renameLogName.toString();
    if (auto probed = AppendFile::probe(folder, logName); !probed)
        return probed;
    m_changed.insert(logName, true); // the real run creates it before its first rename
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
    const bool toIsFromItself = differsInCaseOnly(from, to) && !m_changed.contains(from)
        && !m_changed.contains(to) && ::isSameEntry(m_folder, from, to);
    const RenameResult result =
        m_predictor->predict(from, to, isPresent(from), isPresent(to) && !toIsFromItself, why);
    if (result == RenameResult::Renamed) {
        m_changed.insert(from, false);
        m_changed.insert(to, true);
    }
    return result;
}
