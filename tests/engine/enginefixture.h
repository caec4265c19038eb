#pragma once
// What the engine's tests share: a fresh folder of named files, a run over it with a fixed
// clock, and files for a run that record (or refuse) what the run asks of the disk.

#include "engine/renamerun.h"
#include "engine/runfiles.h"
#include "platform/codepage.h"
#include "recordinghost.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <QHash>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

inline const QString fixedDateAndTime = QStringLiteral("2024/5/6 7:08:09");
// The line an undo's block starts with, and ends with once the undo went through every file.
inline const QString undoMark = QStringLiteral("QuillmarkLog.txt改名为QuillmarkLog.txt！");

inline const CodePage &utf8Page()
{
    static const CodePage page("UTF-8");
    return page;
}

inline const CodePage &gbkPage()
{
    static const CodePage page("GBK");
    return page;
}

// The bytes of lines as the log holds them: each line in UTF-8 with CR LF.
inline QByteArray utf8Lines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

inline QString header() { return fixedDateAndTime + QStringLiteral(" Quillmark Log:"); }

// A fresh temporary folder; every file created in it holds its own first name as content, so
// a test can tell which file ended under which name.
class TestFolder
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString errorString() const { return m_dir.errorString(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    bool create(const QStringList &names) const
    {
        for (const QString &name : names) {
            QFile file(m_dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(name.toUtf8()) < 0)
                return false;
        }
        return true;
    }

    // The files of names, the rename log left out: a run creates that itself.
    bool createAllButLog(QStringList names) const
    {
        names.removeAll(QStringLiteral("QuillmarkLog.txt"));
        return create(names);
    }

    // Every entry of the folder, sorted by code unit.
    QStringList entries() const
    {
        QStringList names = QDir(m_dir.path()).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDir::Unsorted);
        names.sort();
        return names;
    }

    // The entries less the rename log.
    QStringList files() const
    {
        QStringList names = entries();
        names.removeAll(QStringLiteral("QuillmarkLog.txt"));
        return names;
    }

    // The first name of the file now named name.
    QString origin(const QString &name) const
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<absent>");
        return QString::fromUtf8(file.readAll());
    }

    QByteArray log() const
    {
        QFile file(m_dir.filePath(QStringLiteral("QuillmarkLog.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<no log>");
        return file.readAll();
    }

private:
    QTemporaryDir m_dir;
};

// A run's files that go to the disk and record every call: "open", "lock", "append", "close",
// "rename:<from>><to>", and an undo's reads "list" and "read", also into mirror (as
// "files:<call>") where a test sets one. Where a test sets them, it refuses to open the log,
// answers the lock as given (a file system without locks, another run holding it), fails
// appends from a given one on, renames to particular names (for a given reason), or does
// something of its own just before the log is opened (another run finishing meanwhile).
class RecordingFiles : public RunFiles
{
public:
    QStringList calls;
    QStringList *mirror = nullptr;
    QList<QByteArray> appends;
    std::optional<SystemError> openError;
    std::optional<LockResult> lockAnswer;
    qsizetype failAppendsFrom = -1; // the index of the first append to fail
    QStringList failRenamesTo;
    SystemError failRenamesWith = fileInUseError; // why they fail, unless
    QHash<QString, SystemError> failureReasons;   // names a reason for that new name
    std::function<void()> beforeOpen; // called once
    // Asked before each read of the log: a reason makes that read fail (a card going bad).
    std::function<SystemError()> readFault;

    std::expected<void, SystemError> openLog(const QString &folder) override
    {
        if (beforeOpen)
            std::exchange(beforeOpen, nullptr)();
        record(QStringLiteral("open"));
        if (openError)
            return std::unexpected(*openError);
        return m_disk->openLog(folder);
    }
    LockResult lockLog() override
    {
        record(QStringLiteral("lock"));
        return lockAnswer ? *lockAnswer : m_disk->lockLog();
    }
    bool logEndsAtLineEnd() override { return m_disk->logEndsAtLineEnd(); }
    std::expected<void, SystemError> appendLog(const QByteArray &bytes) override
    {
        record(QStringLiteral("append"));
        const qsizetype index = appends.size();
        appends.append(bytes);
        if (failAppendsFrom >= 0 && index >= failAppendsFrom)
            return std::unexpected(ENOSPC);
        return m_disk->appendLog(bytes);
    }
    void closeLog() override
    {
        record(QStringLiteral("close"));
        m_disk->closeLog();
    }
    std::expected<FilePart, SystemError> readLogPart(const QString &folder, qint64 end,
                                                     qint64 maxBytes) override
    {
        record(QStringLiteral("read"));
        if (const SystemError fault = readFault ? readFault() : 0)
            return std::unexpected(fault);
        return m_disk->readLogPart(folder, end, maxBytes);
    }
    std::expected<FolderEntries, SystemError> listEntries(const QString &folder) override
    {
        record(QStringLiteral("list"));
        return m_disk->listEntries(folder);
    }
    std::expected<QStringList, SystemError> listNotRegularFiles(const QString &folder) override
    {
        record(QStringLiteral("list others"));
        return m_disk->listNotRegularFiles(folder);
    }
    std::optional<bool> holdsFile(const QString &name) override { return m_disk->holdsFile(name); }
    bool comparesNamesExactly() override { return m_disk->comparesNamesExactly(); }
    RenameResult rename(const QString &from, const QString &to,
                        SystemError *why = nullptr) override
    {
        record(QStringLiteral("rename:") + from + u'>' + to);
        if (failRenamesTo.contains(to)) {
            if (why)
                *why = failureReasons.value(to, failRenamesWith);
            return RenameResult::Failed;
        }
        return m_disk->rename(from, to, why);
    }

private:
    void record(const QString &call)
    {
        calls.append(call);
        if (mirror)
            mirror->append(QStringLiteral("files:") + call);
    }
    std::unique_ptr<RunFiles> m_disk = makeDiskFiles();
};

// One rename run over the disk with the fixed clock.
inline RenameOutcome runOnDisk(RenameHost &host, const CodePage &codePage = utf8Page())
{
    const std::unique_ptr<RunFiles> files = makeDiskFiles();
    return RenameFiles(host, RunEnvironment{*files, codePage, [] { return fixedDateAndTime; }});
}

inline RenameOutcome runWith(RenameHost &host, RunFiles &files,
                             const CodePage &codePage = utf8Page())
{
    return RenameFiles(host, RunEnvironment{files, codePage, [] { return fixedDateAndTime; }});
}

// A recording host over the folder, listing names in the order given.
inline void pointAt(RecordingRenameHost &host, const TestFolder &folder, const QStringList &names)
{
    host.folder = folder.path();
    host.names = names;
}

// A recording host that also puts its messages among the files' calls ("message"), so a test
// sees both in one order.
class InterleavedHost : public RecordingRenameHost
{
public:
    explicit InterleavedHost(RecordingFiles &files) : m_files(files) {}
    void showMessage(const QString &text) override
    {
        m_files.calls.append(QStringLiteral("message"));
        RecordingRenameHost::showMessage(text);
    }

private:
    RecordingFiles &m_files;
};
