/*
 * Builds the Chinese texts shown to the user out of fixed wording, names, counts and error codes.
 * describeSystemError turns a code into a short reason, which most callers set in full-width
 * parentheses inside a longer sentence, so a reason has no full stop of its own. Small helpers
 * hold the openings that several log messages share, and each message adds what became of the
 * files. Nothing here keeps state, so the functions can be called in any order.
 */
#include "engine/errortext.h"

#include "engine/namehelpers.h"
#include "engine/renamelog.h"
#include "platform/errorwords.h"

#include <cerrno>

namespace {

// "系统错误 N：WORDS", the system's own words after its number, without their full stop (they
// stand in parentheses inside a message).
QString otherSystemError(SystemError error)
{
    const SystemErrorWords system = systemErrorWords(error);
    QString text = QStringLiteral("系统错误 ") + QString::number(system.number);
    QString words = system.words;
    // A loop, since the words may end in several stops: "Failure..." becomes "Failure". Both the
    // Chinese and the ASCII full stop are taken off.
    while (words.endsWith(u'。') || words.endsWith(u'.'))
        words.chop(1);
    // Without words the text ends at the number, with no colon left hanging.
    if (!words.isEmpty())
        text += QStringLiteral("：") + words;
    return text;
}

} // namespace

// Codes that mean the same to the user share one text. Every label needs a value of its own on
// each platform, as two equal case values do not compile, and an errno that some platform lacks
// needs an #ifdef around it.
QString describeSystemError(SystemError error)
{
    switch (error) {
    case notRegularFileError:
        return QStringLiteral("不是普通文件");
    case fileDeletedError:
        return QStringLiteral("已被删除");
    case fileMovedError:
        return QStringLiteral("已被移走");
    case fileReplacedError:
        return QStringLiteral("已被另一个文件替换");
    case undecodableNameError:
        return QStringLiteral("文件名含有无法识别的字符");
    case fileInUseError:
        return QStringLiteral("文件正被其他程序使用");
    case deviceNotReadyError:
#ifdef ENOMEDIUM // Linux: no medium in the drive
    case ENOMEDIUM:
#endif
        return QStringLiteral("设备未就绪");
    case networkPathGoneError:
    // A network file system whose server went away, or a FUSE mount whose program ended.
#ifdef ESTALE // POSIX: a file of a network file system the server no longer knows
    case ESTALE:
#endif
    case ENOTCONN:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ECONNABORTED:
    case ECONNRESET:
    case ETIMEDOUT:
        return QStringLiteral("网络路径不可用");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case EROFS:
        return QStringLiteral("磁盘只读");
    case ENOSPC:
#ifdef EDQUOT // POSIX only: a disk quota
    case EDQUOT:
#endif
        return QStringLiteral("磁盘空间不足");
    case EFBIG:
        return QStringLiteral("文件太大");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case ELOOP:
        return QStringLiteral("是符号链接");
    case EINVAL:
    case EILSEQ:
        return QStringLiteral("文件名不合法");
    // Read here as the folder being gone. A rename that meets ENOENT means the file instead, which
    // failedRenameReason settles before it asks here.
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case EISDIR:
        return QStringLiteral("是文件夹");
    case ENOTDIR:
        return QStringLiteral("路径中有一项不是文件夹");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正在使用");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    // 0 has no case and would come out as a numbered system error, so failureMessage and
    // logUnreadablePartWayMessage test for it first and leave the reason out.
    default:
        return otherSystemError(error);
    }
}

QString emptyListMessage() { return QStringLiteral("文件夹内没有可执行文件！"); }

QString noSearchTextMessage() { return QStringLiteral("没有输入替换内容！"); }

QString noFillTextMessage() { return QStringLiteral("没有输入补齐所用字符！"); }

QString singleFillCharacterMessage() { return QStringLiteral("只能用单一字符补齐文件名！"); }

QString forbiddenCharactersMessage()
{
    return QStringLiteral("文件名不能包含下列任何字符 / \\ : * ? < > | \"");
}

QString emptyNameMessage(const QString &name)
{
    return name + QStringLiteral("改名后为空名,故保留原名!");
}

QString collisionMessage(const QString &oldName, const QString &newName)
{
    return oldName + QStringLiteral("改名后与") + newName + QStringLiteral("同名,故保留原名!");
}

QString lineBreakMessage(const QString &name)
{
    // The name is known to hold a line end, so it is made one line before it goes into the
    // sentence.
    return asOneLine(name) + QStringLiteral("的文件名含回车或换行符,故保留原名!");
}

QString undecodableNameMessage(const QString &name)
{
    // The reason serves as the middle of the sentence here, without parentheses:
    // NAME的文件名含有无法识别的字符,故保留原名! A change to that reason's wording must still read well after 的.
    return asOneLine(name) + u'的' + describeSystemError(undecodableNameError)
        + QStringLiteral(",故保留原名!");
}

QString unloggableNamesQuestion(qsizetype count, const QString &firstName)
{
    // With 3 files and a.txt the first, it starts "有 3 个文件的原名无法写入改名日志（例如 a.txt）". The question
    // ends on whether to rename all the same, so yes means going on without an undo.
    return QStringLiteral("有 ") + QString::number(count)
        + QStringLiteral(" 个文件的原名无法写入改名日志（例如 ") + asOneLine(firstName)
        + QStringLiteral("），改名后将无法撤销。仍要改名吗？");
}

QString runInProgressMessage()
{
    return QStringLiteral("另一个改名正在此文件夹中进行，请稍后再试。");
}

namespace {

// "无法在文件夹 FOLDER 中写入改名日志 QuillmarkLog.txt（REASON）", how each message about a log
// that cannot be written starts.
QString logUnwritable(const QString &folder, SystemError error)
{
    // Ends at the closing parenthesis with no full stop, because both callers go on with a comma
    // and what happened to the files.
    return QStringLiteral("无法在文件夹 ") + folder + QStringLiteral(" 中写入改名日志 ")
        + renameLogName.toString() + QStringLiteral("（") + describeSystemError(error)
        + QStringLiteral("）");
}

} // namespace

QString logUnavailableMessage(const QString &folder, SystemError error)
{
    return logUnwritable(folder, error) + QStringLiteral("，没有改名任何文件。");
}

QString lostEntryMessage(const QString &folder, const QString &oldName, const QString &newName,
                         SystemError error)
{
    // Names the one rename that is missing from the log, so that the user can still take it back
    // by hand.
    return logUnwritable(folder, error) + QStringLiteral("，") + oldName
        + QStringLiteral(" 改名为 ") + newName + QStringLiteral(" 未记入日志，已停止改名。");
}

namespace {

// Why a file was not renamed. The rename is made in the folder the run holds open, so a name it
// cannot find is the file's, gone since it was listed, not the folder's.
QString failedRenameReason(SystemError error)
{
    return error == ENOENT ? QStringLiteral("文件已不存在") : describeSystemError(error);
}

} // namespace

QString failureMessage(const QString &oldName, const QString &newName, SystemError error)
{
    QString text = oldName + QStringLiteral(" 改名为 ") + newName + QStringLiteral(" 未执行");
    // With error 0 the parentheses go too, not just the reason: "a 改名为 b 未执行。"
    if (error != 0)
        text += QStringLiteral("（") + failedRenameReason(error) + QStringLiteral("）");
    return text + QStringLiteral("。");
}

QString failuresMessage(qsizetype failed)
{
    return QString::number(failed) + QStringLiteral(" 个文件因出错未改名，详见改名日志 ")
        + renameLogName.toString() + QStringLiteral("。");
}

QString failuresDetails(const QStringList &lines, qsizetype failed)
{
    QString text = lines.join(u'\n');
    // With 20 lines kept of 23 failures, a last line tells of the other 3. When every failure has
    // its line, nothing is added.
    if (failed > lines.size())
        text += QStringLiteral("\n另有 ") + QString::number(failed - lines.size())
            + QStringLiteral(" 个文件因出错未改名。");
    return text;
}

QString interruptedMessage(const QString &folder)
{
    return QStringLiteral("改名已被中断，文件夹 ") + folder + QStringLiteral(" 中已改名的文件都已记入改名日志 ")
        + renameLogName.toString() + QStringLiteral("，其余文件未改名。");
}

namespace {

QString logUnreadable(const QString &folder)
{
    // Stops after the log's name, so that a caller can add a reason in parentheses or go straight
    // on.
    return QStringLiteral("无法读取文件夹 ") + folder + QStringLiteral(" 中的改名日志 ")
        + renameLogName.toString();
}

// For an undo that has restored nothing yet, as its ending says so. One that stopped later needs
// logUnreadablePartWayMessage.
QString logUnreadableBecause(const QString &folder, const QString &reason)
{
    return logUnreadable(folder) + QStringLiteral("（") + reason
        + QStringLiteral("），没有恢复任何文件。");
}

} // namespace

QString logUnreadableMessage(const QString &folder, SystemError error)
{
    return logUnreadableBecause(folder, describeSystemError(error));
}

QString logUnreadablePartWayMessage(const QString &folder, SystemError error)
{
    // Does not use logUnreadableBecause: files may already have been restored by now, so only the
    // remaining ones are said to be left.
    QString text = logUnreadable(folder);
    if (error != 0)
        text += QStringLiteral("（") + describeSystemError(error) + QStringLiteral("）");
    return text + QStringLiteral("，已停止撤销，其余文件未恢复。");
}

QString logUndecodableMessage(const QString &folder)
{
    // The reason is given in words, as a failure to decode has no system error to describe.
    return logUnreadableBecause(folder, QStringLiteral("无法识别上次改名记录的编码"));
}

QString folderUnreadableMessage(const QString &folder, SystemError error)
{
    return QStringLiteral("无法读取文件夹 ") + folder + QStringLiteral("（")
        + describeSystemError(error) + QStringLiteral("），没有恢复任何文件。");
}

QString undoQuestion(const QString &dateAndTime, qsizetype files)
{
    // The date and time are set in as they come, without being parsed. For 3 files the end reads "
    // 的改名（3 个文件）？".
    return QStringLiteral("撤销 ") + dateAndTime + QStringLiteral(" 的改名（")
        + QString::number(files) + QStringLiteral(" 个文件）？");
}

QString nothingToUndoMessage() { return QStringLiteral("没有可以撤销的改名！"); }

QString missingFileMessage(const QString &current, const QString &original)
{
    // The name the file was looked for under comes first, the one it would have got back second;
    // swapped arguments would still read as a sentence.
    return current + QStringLiteral("已不存在,无法恢复为") + original + u'!';
}

QString unclearEntryMessage(const QString &line)
{
    return QStringLiteral("无法从日志确定") + asOneLine(line) + QStringLiteral("的原名,未恢复!");
}

QString damagedLineMessage(const QString &start)
{
    // The "…" shows that start is only the beginning of the line.
    return QStringLiteral("改名日志中的一行过长，已损坏（") + asOneLine(start)
        + QStringLiteral("…）,未恢复!");
}
