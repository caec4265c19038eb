#include "engine/predictedfiles.h"

#include "engine/caserename.h"
#include "engine/renamelog.h"

void PredictedFiles::useFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_changed.clear();
}

bool PredictedFiles::isPresent(const QString &name) const
{
    const auto changed = m_changed.constFind(name);
    return changed != m_changed.cend() ? *changed : entryExists(m_folder, name);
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

std::expected<void, SystemError> PredictedFiles::appendLog(const QByteArray &) { return {}; }

RenameResult PredictedFiles::rename(const QString &from, const QString &to)
{
    // On a file system that ignores case, a new name in another case alone names the file
    // itself: the real run renames it (in two steps), so the prediction sees no collision.
    const bool toIsFromItself = differsInCaseOnly(from, to) && !m_changed.contains(from)
        && !m_changed.contains(to) && ::isSameEntry(m_folder, from, to);
    const RenameResult result =
        predictRename(m_folder, from, to, isPresent(from), isPresent(to) && !toIsFromItself);
    if (result == RenameResult::Renamed) {
        m_changed.insert(from, false);
        m_changed.insert(to, true);
    }
    return result;
}
