#include "engine/predictedfiles.h"

#include "engine/renamelog.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

namespace {

// The names the file system would refuse outright.
bool fileSystemRefuses(const QString &name)
{
    return name.isEmpty() || name == u"." || name == u".." || name.contains(u'/')
        || name.contains(QChar(0)) || QFile::encodeName(name).size() > NAME_MAX;
}

} // namespace

void PredictedFiles::readFolder(const QString &folder)
{
    if (folder == m_folder && !m_entries.isEmpty())
        return;
    m_folder = folder;
    const QStringList names = listAllEntries(folder).value_or(QStringList());
    m_entries = QSet<QString>(names.begin(), names.end());
    m_writable = QFileInfo(folder).isWritable();
}

std::expected<void, SystemError> PredictedFiles::openLog(const QString &folder)
{
    readFolder(folder);
    const QString logName = renameLogName.toString();
    if (auto probed = AppendFile::probe(folder, logName); !probed)
        return probed;
    m_entries.insert(logName); // the real run creates it before its first rename
    return {};
}

std::expected<void, SystemError> PredictedFiles::appendLog(const QByteArray &) { return {}; }

RenameResult PredictedFiles::rename(const QString &folder, const QString &from, const QString &to)
{
    readFolder(folder);
    if (fileSystemRefuses(from) || fileSystemRefuses(to) || !m_entries.contains(from))
        return RenameResult::Failed;
    if (m_entries.contains(to))
        return RenameResult::Exists;
    if (!m_writable)
        return RenameResult::Failed;
    m_entries.remove(from);
    m_entries.insert(to);
    return RenameResult::Renamed;
}
