/*
 * Answers each rename of a dry run from a set of names held in memory, and changes that set as the
 * rename would change the folder. A later rename so meets the names that earlier ones left behind.
 * Both openLog and rename go through readFolder, so either may come first.
 */
#include "app/predictedfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <climits>

using namespace Qt::StringLiterals;

namespace {

const QString logName = u"QuillmarkLog.txt"_s;

// The names the file system would refuse outright.
bool fileSystemRefuses(const QString &name)
{
    // NAME_MAX counts bytes, so the encoded name is measured: 86 Chinese characters of three UTF-8
    // bytes each make 258, over Linux's 255.
    return name.isEmpty() || name == u"." || name == u".." || name.contains(u'/')
        || name.contains(QChar(0)) || QFile::encodeName(name).size() > NAME_MAX;
}

} // namespace

void PredictedFiles::readFolder(const QString &folder)
{
    // Reading the same folder again would drop the renames predicted so far. An empty set holds
    // none, so reading it again loses nothing.
    if (folder == m_folder && !m_entries.isEmpty())
        return;
    m_folder = folder;
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    m_entries = QSet<QString>(names.begin(), names.end());
    m_writable = QFileInfo(folder).isWritable();
}

std::expected<void, SystemError> PredictedFiles::openLog(const QString &folder)
{
    readFolder(folder);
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
    // Tested before m_writable, so a taken name answers Exists in a read-only folder too.
    if (m_entries.contains(to))
        return RenameResult::Exists;
    if (!m_writable)
        return RenameResult::Failed;
    m_entries.remove(from);
    m_entries.insert(to);
    return RenameResult::Renamed;
}

void PredictedFiles::noteEntry(LogEntry kind, const QString &oldName, const QString &newName)
{
    // Refusals show their message through the host already.
    if (kind == LogEntry::Renamed)
        m_console.line(oldName + u" -> "_s + newName);
    else if (kind == LogEntry::Failed)
        m_console.line(oldName + u" -> "_s + newName + u" (would fail)"_s);
}
