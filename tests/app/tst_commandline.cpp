// The headless command line, through the real executable.

#include "fullfilesystem.h"
#include "languagerows.h"
#include "manyfiles.h"
#include "pane/filepattern.h"
#include "pane/folderpath.h"
#include "platform/files.h"
#include "programversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMap>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/terminal.h"

#include "systemfixtures.h"

#include <functional>
#include <utility>

#ifdef Q_OS_UNIX
#include <csignal>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#include <tlhelp32.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The option that makes this program the reader of closedOutputNeverStopsARun.
constexpr char firstLineOption[] = "--first-line-then-go";

struct Result
{
    int status = -1;
    QStringList out;      // standard output, one entry a line: the dry run's lines, the help
    QString err;          // standard error: messages and errors
    QStringList messages; // the same, one entry a line
};

// The program's output to a pipe, read back in the code page it writes there.
QString outputText(const QByteArray &bytes)
{
    return pipedTextCodePage().decode(bytes);
}

// The program run with arguments; where wrapper is given, through it (wrapper + program +
// arguments), as "setpriv" runs it as another user; prepare, when given, sets the process up
// further before it starts.
Result quillmark(const QStringList &arguments, const QString &workingFolder = QString(),
                 const QStringList &wrapper = QStringList(),
                 const std::function<void(QProcess &)> &prepare = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    process.setProcessEnvironment(env);
    if (prepare)
        prepare(process);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    const QString program = qEnvironmentVariable("QUILLMARK_EXECUTABLE");
    if (wrapper.isEmpty())
        process.start(program, arguments);
    else
        process.start(wrapper.first(), wrapper.mid(1) + QStringList{program} + arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    Result r;
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = outputText(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.err = outputText(process.readAllStandardError());
    r.messages = r.err.split(u'\n', Qt::SkipEmptyParts);
    return r;
}

// The program under locale (LC_ALL); LANGUAGE, the languages gettext and Qt prefer, set to
// language. An empty locale: none of LC_ALL, LC_MESSAGES and LANG is set.
Result quillmarkUnder(const QString &locale, const QStringList &arguments,
                      const QString &language = QString())
{
    return quillmark(arguments, QString(), QStringList(), [&](QProcess &process) {
        QProcessEnvironment env = process.processEnvironment();
        if (locale.isEmpty()) {
            for (const QString &name : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANG"_s})
                env.remove(name);
        } else {
            env.insert(u"LC_ALL"_s, locale);
        }
        env.insert(u"LANGUAGE"_s, language);
        process.setProcessEnvironment(env);
    });
}

// Whether a line of a Chinese text holds English words too: Latin words beside Chinese ones,
// leaving out what is typed as it stands (options, the program's and its commands' names).
bool mixesLanguages(const QString &line)
{
    static const QRegularExpression chinese(u"\\p{Han}"_s);
    static const QRegularExpression typed(
        u"--?[A-Za-z][A-Za-z-]*|\\bquillmark\\b|\\b(rename|undo|list|help|name|taken|modified)\\b|\\*\\.JPG|\\.txt"_s);
    static const QRegularExpression word(u"[A-Za-z]{2,}"_s);
    return line.contains(chinese) && QString(line).remove(typed).contains(word);
}

void makeFiles(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        QFile file(folder + u'/' + name);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
        file.write(name.toUtf8()); // content tells the files apart after renames
    }
}

// Every entry of a folder, hidden ones too, in plain code unit order.
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden
                                               | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// What a test file holds (makeFiles writes names in UTF-8).
QString contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of a file the program wrote, the log or a list: in the system code page.
QString writtenText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? CodePage::system().decode(file.readAll()) : QString();
}

// Entry lines of the log, the header lines left out.
QStringList logEntries(const QString &folder)
{
    QStringList lines = writtenText(folder + u"/QuillmarkLog.txt"_s).split(u"\r\n"_s,
                                                                       Qt::SkipEmptyParts);
    lines.removeIf([](const QString &l) { return l.endsWith(u" Quillmark Log:"_s); });
    return lines;
}

// Entry lines of the log's last block, an undo's marks left out.
QStringList lastBlockEntries(const QString &folder)
{
    const QString undoMark = u"QuillmarkLog.txt改名为QuillmarkLog.txt！"_s;
    const QStringList lines = writtenText(folder + u"/QuillmarkLog.txt"_s).split(u"\r\n"_s,
                                                                             Qt::SkipEmptyParts);
    QStringList entries;
    for (const QString &line : lines) {
        if (line.endsWith(u" Quillmark Log:"_s))
            entries.clear();
        else if (line != undoMark)
            entries.append(line);
    }
    return entries;
}

// 20 000 files (their names in names; fewer where the run asks for fewer), numbered by a run
// that is killed as soon as it has logged something; where it has finished by then, what the
// callers check holds all the same.
void numberAndKillHalfWay(const QString &folder, QStringList &names)
{
    const qsizetype count = manyFiles(20000);
    for (qsizetype i = 0; i < count; ++i)
        names.append(u"p%1.JPG"_s.arg(i));
    makeFiles(folder, names);
    QProcess process;
    process.start(qEnvironmentVariable("QUILLMARK_EXECUTABLE"),
                  {u"rename"_s, folder, u"--number"_s, u"img"_s});
    QVERIFY(process.waitForStarted());
    const QString logPath = folder + u"/QuillmarkLog.txt"_s;
    while (process.state() == QProcess::Running && QFileInfo(logPath).size() < 4096)
        QThread::yieldCurrentThread();
    process.kill();
    process.waitForFinished();
}

// The dry run's "A -> B" lines as the renamed entries they predict.
QStringList predictedEntries(const QStringList &out)
{
    QStringList entries;
    for (const QString &line : out) {
        const qsizetype arrow = line.indexOf(u" -> "_s);
        entries.append(line.left(arrow) + u"改名为"_s + line.mid(arrow + 4) + u"！"_s);
    }
    return entries;
}

// Runs args with --dry-run, then for real, and checks that the dry run touched nothing, that
// both end with status, that the messages agree in order and that every predicted line matches
// the log's entry.
void compareDryAndRealRun(const QString &folder, const QStringList &args, int status,
                          const QStringList &wrapper = QStringList())
{
    const QStringList before = entries(folder);
    const Result dry = quillmark(args + QStringList{u"--dry-run"_s}, QString(), wrapper);
    QCOMPARE(entries(folder), before);

    const Result real = quillmark(args, QString(), wrapper);
    QCOMPARE(dry.status, status);
    QCOMPARE(real.status, status);

    // Standard output holds the renames alone; the messages are on standard error.
    QStringList predictedEntries;
    for (const QString &line : dry.out) {
        const qsizetype arrow = line.indexOf(u" -> "_s);
        QVERIFY2(arrow > 0, qPrintable(line));
        const QString oldName = line.left(arrow);
        QString newName = line.mid(arrow + 4);
        QString ending = u"！"_s;
        for (const auto &[note, logged] :
             {std::pair{u" (would fail)"_s, u"，因出错未执行！"_s},
              std::pair{u" (hidden name, refused)"_s, u"，因非法未执行！"_s}}) {
            if (newName.endsWith(note)) {
                newName.chop(note.size());
                ending = logged;
            }
        }
        predictedEntries.append(oldName + u"改名为"_s + newName + ending);
    }
    // The refusals that show a message are predicted by the message alone: the collisions and
    // the empty names (whose new name is the extension alone).
    QStringList realEntries = logEntries(folder);
    realEntries.removeIf([](const QString &e) {
        if (e.endsWith(u"，因重名未执行！"_s))
            return true;
        const QString newName = e.section(u"改名为"_s, 1).section(u"，"_s, 0, 0);
        return e.endsWith(u"，因非法未执行！"_s) && newName.lastIndexOf(u'.') <= 0;
    });
    QVERIFY(real.out.isEmpty());
    QCOMPARE(real.messages, dry.messages);
    QCOMPARE(realEntries, predictedEntries);
}

// The lines a terminal shows after it was given text: a carriage return takes the cursor back
// to the line's start, where later characters overwrite it; blanks at a line's end do not show.
QStringList screenLines(const QString &text)
{
    QStringList lines;
    QString line;
    qsizetype column = 0;
    for (const QChar c : text) {
        if (c == u'\n') {
            lines.append(line.trimmed());
            line.clear();
            column = 0;
        } else if (c == u'\r') {
            column = 0;
        } else {
            if (column < line.size())
                line[column] = c;
            else
                line.append(c);
            ++column;
        }
    }
    if (!line.trimmed().isEmpty())
        lines.append(line.trimmed());
    return lines;
}

// The program under locale, given its arguments as the bytes themselves; its output read back in
// the locale's code page. (QProcess would pass them as UTF-8: bash's $'\xHH' quoting hands over
// the bytes themselves.) POSIX only: see argumentsAreBytes().
Result quillmarkWithBytes(const QList<QByteArray> &arguments, const QString &locale)
{
    QString script = u"exec \"$0\""_s;
    for (const QByteArray &argument : arguments) {
        script += u" $'"_s;
        for (const char byte : argument)
            script += u"\\x"_s + QString::number(uchar(byte), 16).rightJustified(2, u'0');
        script += u'\'';
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, locale);
    process.setProcessEnvironment(env);
    process.start(u"bash"_s, {u"-c"_s, script, qEnvironmentVariable("QUILLMARK_EXECUTABLE")});
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    const CodePage codePage(locale.section(u'.', 1).toLatin1());
    Result r;
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = codePage.decode(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.err = codePage.decode(process.readAllStandardError());
    r.messages = r.err.split(u'\n', Qt::SkipEmptyParts);
    return r;
}

// The program under zh_CN.GBK, given its arguments as the GBK bytes a terminal of that locale
// sends. Where arguments go as UTF-16 (Windows, its ANSI code page GBK) it is run as it is.
Result quillmarkInGbk(const QStringList &arguments)
{
    if (!argumentsAreBytes())
        return quillmark(arguments);
    const CodePage gbk("GBK");
    QList<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes.append(gbk.encode(argument));
    return quillmarkWithBytes(bytes, u"zh_CN.GBK"_s);
}

// How many columns of a terminal a text takes: the wide East Asian characters two each.
qsizetype columns(QStringView text)
{
    qsizetype width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF)
            || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF)
            || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
            || (u >= 0xFFE0 && u <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

// 20 000 files (fewer where the run asks for fewer), each holding its first name; their names.
QStringList makeManyFiles(const QString &folder)
{
    QStringList names;
    const qsizetype count = manyFiles(20000);
    for (qsizetype i = 0; i < count; ++i)
        names.append(u"p%1.JPG"_s.arg(i));
    makeFiles(folder, names);
    return names;
}

// The real executable on a folder, held still at the first change it makes there, wherever it
// is then (a rename made and its entry not yet written included): on POSIX by SIGSTOP, on
// Windows with every thread of it suspended. On Windows it runs in a console of its own, which
// the test attaches to only to send that console's events.
class HeldRun
{
public:
    // A run a failed check left held goes no further.
    ~HeldRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // True once it is held. prepare, when given, sets the process up further before it starts.
    bool start(const QString &folder, const QStringList &arguments,
               const std::function<void(QProcess &)> &prepare = {})
    {
        QFileSystemWatcher watcher({folder});
        QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_WIN
        m_process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
            args->flags = (args->flags & ~DWORD(CREATE_NO_WINDOW)) | CREATE_NEW_CONSOLE;
        });
#endif
        if (prepare)
            prepare(m_process);
        m_process.start(qEnvironmentVariable("QUILLMARK_EXECUTABLE"), arguments);
        return m_process.waitForStarted() && changed.wait(30000) && holdStill(true);
    }
#ifdef Q_OS_UNIX
    bool send(int signalNumber) { return ::kill(pid_t(m_process.processId()), signalNumber) == 0; }
#else
    // The console event (CTRL_C_EVENT, CTRL_BREAK_EVENT) sent to every process of the run's
    // console: 0, or the system's error. From then on this process ignores Ctrl+C itself: the
    // event may reach it after it has left that console again.
    DWORD sendConsoleEvent(DWORD event)
    {
        FreeConsole();
        if (!AttachConsole(DWORD(m_process.processId())))
            return GetLastError();
        SetConsoleCtrlHandler(nullptr, TRUE);
        const DWORD error = GenerateConsoleCtrlEvent(event, 0) ? 0 : GetLastError();
        FreeConsole();
        return error;
    }
    // The run's console window closed, as by its close button.
    bool closeConsole()
    {
        FreeConsole();
        if (!AttachConsole(DWORD(m_process.processId())))
            return false;
        const HWND window = GetConsoleWindow();
        FreeConsole();
        return window && PostMessageW(window, WM_CLOSE, 0, 0);
    }
#endif
    // Lets it go on to its end: its exit status (-1 when a signal ended it), its output lines.
    int finish(QStringList &output)
    {
        holdStill(false);
        if (!m_process.waitForFinished(60000) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        output = outputText(m_process.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return m_process.exitCode();
    }

private:
    bool holdStill(bool still)
    {
#ifdef Q_OS_UNIX
        return send(still ? SIGSTOP : SIGCONT);
#else
        const DWORD process = DWORD(m_process.processId());
        const HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (threads == INVALID_HANDLE_VALUE)
            return false;
        int held = 0;
        THREADENTRY32 thread{};
        thread.dwSize = sizeof thread;
        for (BOOL more = Thread32First(threads, &thread); more;
             more = Thread32Next(threads, &thread)) {
            if (thread.th32OwnerProcessID != process)
                continue;
            if (const HANDLE handle = OpenThread(THREAD_SUSPEND_RESUME, FALSE, thread.th32ThreadID)) {
                held += (still ? SuspendThread(handle) : ResumeThread(handle)) != DWORD(-1);
                CloseHandle(handle);
            }
        }
        CloseHandle(threads);
        return held > 0;
#endif
    }

    QProcess m_process;
};

// The entries of the log's last block, which a stopped run must have written whole: each a
// rename's, told done ("！" and no refusal), without its "！".
QSet<QString> loggedRenames(const QString &folder)
{
    QSet<QString> logged;
    for (const QString &entry : lastBlockEntries(folder)) {
        if (!entry.endsWith(u"！"_s) || entry.contains(u'，'))
            return {u"not a rename: "_s + entry};
        logged.insert(entry.chopped(1));
    }
    return logged;
}

// The renames a numbering run to "img" made in folder, as its entries would say them (each
// file holds its first name).
QSet<QString> numberedFiles(const QString &folder)
{
    QSet<QString> renamed;
    for (const QString &name : entries(folder))
        if (name.startsWith(u"img"_s))
            renamed.insert(contentOf(folder + u'/' + name) + u"改名为"_s + name);
    return renamed;
}

const QString interruptedMessage = u"改名已被中断，文件夹 %1 中已改名的文件都已记入改名日志 QuillmarkLog.txt，其余文件未改名。"_s;

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(qEnvironmentVariable("QUILLMARK_EXECUTABLE")),
                 "QUILLMARK_EXECUTABLE must name the built program");
    }

    // Windows' old limit for a path is 260 characters (MAX_PATH): a run, a list and an undo in
    // a folder whose path is longer work as in any other.
    void folderPathLongerThanMaxPath()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString folder = dir.path();
        while (folder.size() < 300)
            folder += u"/三亚的照片_"_s + QString(50, u'x');
        QVERIFY(QDir().mkpath(folder));
        makeFiles(folder, {u"b.JPG"_s, u"a.JPG"_s});

        Result r = quillmark({u"rename"_s, folder, u"--number"_s, u"三亚"_s});
        QCOMPARE(r.status, 0);
        QCOMPARE(logEntries(folder), (QStringList{u"a.JPG改名为三亚0.JPG！"_s,
                                                  u"b.JPG改名为三亚1.JPG！"_s}));
        r = quillmark({u"list"_s, folder, u"--name"_s, u"清单"_s});
        QCOMPARE(r.status, 0);
        QVERIFY(writtenText(folder + u"/清单.txt"_s).contains(u"三亚1.JPG"_s));
        r = quillmark({u"undo"_s, folder});
        QCOMPARE(r.status, 0);
        QCOMPARE(entries(folder), (QStringList{u"QuillmarkLog.txt"_s, u"a.JPG"_s, u"b.JPG"_s,
                                               u"清单.txt"_s}));
    }

    // The whole usage, or one command's; either way with the default pattern the window
    // starts with.
    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("shown");
        const QStringList both{u"rename"_s, u"list"_s};
        QTest::newRow("--help") << QStringList{u"--help"_s} << both;
        QTest::newRow("-h") << QStringList{u"-h"_s} << both;
        QTest::newRow("help") << QStringList{u"help"_s} << both;
        QTest::newRow("rename --help") << QStringList{u"rename"_s, u"--help"_s}
                                       << QStringList{u"rename"_s};
        QTest::newRow("list --help") << QStringList{u"list"_s, u"--help"_s}
                                     << QStringList{u"list"_s};
        QTest::newRow("help list") << QStringList{u"help"_s, u"list"_s} << QStringList{u"list"_s};
        QTest::newRow("--help after a whole command")
            << QStringList{u"rename"_s, u"."_s, u"--number"_s, u"x"_s, u"-h"_s}
            << QStringList{u"rename"_s};
    }
    void help()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.JPG"_s});
        const Result r = quillmark(arguments, dir.path());
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out.value(0), u"Usage:"_s);
        const QString text = r.out.join(u'\n');
        for (const QString &command : {u"rename"_s, u"list"_s}) {
            QCOMPARE(text.contains(u"  quillmark "_s + command + u" FOLDER"_s),
                     shown.contains(command));
        }
        QVERIFY(text.contains(u"PATTERN defaults to \""_s + startPattern.toString() + u'"'));
        for (const QString &line : r.out)
            QVERIFY2(columns(line) <= 80, qPrintable(line));
        QCOMPARE(entries(dir.path()), QStringList{u"a.JPG"_s});
    }

    // The command line's own texts follow the user's language: Chinese under a Chinese locale,
    // each line in one language and within 80 columns; English otherwise, under the C locale
    // whatever LANGUAGE asks for (as gettext); with no locale in the environment, POSIX is in
    // the C locale and Windows speaks the display language. The runs' messages are Chinese in
    // every locale.
    void ownTextsFollowTheLocale_data() { addOwnTextLanguageRows(); }
    void ownTextsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(bool, chinese);
        const Result help = quillmarkUnder(locale, {u"--help"_s}, language);
        QCOMPARE(help.status, 0);
        QCOMPARE(help.out.value(0), chinese ? u"用法："_s : u"Usage:"_s);
        for (const QString &line : help.out) {
            QVERIFY2(columns(line) <= 80, qPrintable(line));
            QVERIFY2(!mixesLanguages(line), qPrintable(line));
        }
        const QString text = help.out.join(u'\n');
        QVERIFY(text.contains(chinese ? u"模式默认为“*.JPG”"_s : u"PATTERN defaults to \"*.JPG\""_s));

        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.JPG"_s});
        const Result twice = quillmarkUnder(
            locale, {u"rename"_s, dir.path(), u"--pattern"_s, u"*"_s, u"--pattern=*.JPG"_s,
                     u"--number"_s, u"x"_s},
            language);
        QCOMPARE(twice.status, 2);
        const QStringList twiceSaid = chinese
            ? QStringList{u"quillmark: --pattern 给出了两次"_s, u"请执行“quillmark --help”查看用法。"_s}
            : QStringList{u"quillmark: --pattern given twice"_s, u"Try 'quillmark --help'."_s};
        QCOMPARE(twice.messages, twiceSaid);
        const QString absent = dir.path() + u"/absent"_s;
        const Result folder = quillmarkUnder(locale, {u"undo"_s, absent}, language);
        QCOMPARE(folder.status, 2);
        QCOMPARE(folder.messages,
                 QStringList{chinese ? u"quillmark: 文件夹 "_s + absent + u"：文件夹不存在"_s
                                     : u"quillmark: FOLDER "_s + absent + u": no such folder"_s});
        const Result run = quillmarkUnder(locale, {u"rename"_s, dir.path(), u"--fill"_s, u"00"_s},
                                          language);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.messages, QStringList{u"只能用单一字符补齐文件名！"_s});
        QCOMPARE(entries(dir.path()), QStringList{u"a.JPG"_s});
    }

    void version_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--version") << u"--version"_s;
        QTest::newRow("-V") << u"-V"_s;
    }
    void version()
    {
        QFETCH(QString, option);
        const Result r = quillmark({option});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringList{u"quillmark "_s + programVersion()});
        QCOMPARE(r.err, QString());
    }

    // One line naming what is wrong, one pointing at the help; nothing else, nothing touched.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named"); // what the problem line must name
        QTest::newRow("unknown command") << QStringList{u"move"_s, u"."_s} << u"move"_s;
        QTest::newRow("unknown option before the command")
            << QStringList{u"--verbose"_s} << u"--verbose"_s;
        QTest::newRow("help for an unknown command")
            << QStringList{u"help"_s, u"move"_s} << u"move"_s;
        QTest::newRow("version given an argument")
            << QStringList{u"--version"_s, u"x"_s} << u"--version"_s;
        QTest::newRow("no folder") << QStringList{u"rename"_s, u"--number"_s, u"x"_s}
                                   << u"FOLDER"_s;
        QTest::newRow("empty folder argument")
            << QStringList{u"rename"_s, u""_s, u"--number"_s, u"x"_s} << u"FOLDER"_s;
        QTest::newRow("no mode") << QStringList{u"rename"_s, u"."_s} << u"--number"_s;
        QTest::newRow("two modes")
            << QStringList{u"rename"_s, u"."_s, u"--number"_s, u"x"_s, u"--fill"_s, u"0"_s}
            << u"--fill"_s;
        QTest::newRow("replace lacks a value")
            << QStringList{u"rename"_s, u"."_s, u"--replace"_s, u"cad"_s} << u"--replace"_s;
        QTest::newRow("replace= lacks its second value")
            << QStringList{u"rename"_s, u"."_s, u"--replace=cad"_s} << u"--replace"_s;
        QTest::newRow("unknown option") << QStringList{u"rename"_s, u"."_s, u"--fill"_s, u"0"_s,
                                                       u"--force"_s}
                                        << u"--force"_s;
        QTest::newRow("dash folder before --")
            << QStringList{u"rename"_s, u"-photos"_s, u"--number"_s, u"x"_s} << u"-photos"_s;
        QTest::newRow("switch given a value")
            << QStringList{u"rename"_s, u"."_s, u"--number"_s, u"x"_s, u"--dry-run=yes"_s}
            << u"--dry-run"_s;
        QTest::newRow("list without name") << QStringList{u"list"_s, u"."_s} << u"--name"_s;
        QTest::newRow("name lacks its value at the end")
            << QStringList{u"list"_s, u"."_s, u"--name"_s} << u"--name"_s;
        QTest::newRow("two folders")
            << QStringList{u"list"_s, u"a"_s, u"b"_s, u"--name"_s, u"x"_s} << u"FOLDER"_s;
        QTest::newRow("an option twice")
            << QStringList{u"rename"_s, u"."_s, u"--pattern"_s, u"*.txt"_s, u"--number"_s, u"x"_s,
                           u"--pattern=*.JPG"_s}
            << u"--pattern"_s;
        QTest::newRow("a mode twice")
            << QStringList{u"rename"_s, u"."_s, u"--replace"_s, u"a"_s, u"b"_s, u"--replace"_s,
                           u"c"_s, u"d"_s}
            << u"--replace"_s;
        QTest::newRow("a switch in its long and short forms")
            << QStringList{u"undo"_s, u"."_s, u"-n"_s, u"--dry-run"_s} << u"--dry-run"_s;
        QTest::newRow("-V given an argument") << QStringList{u"-V"_s, u"x"_s} << u"-V"_s;
        QTest::newRow("rename option on list")
            << QStringList{u"list"_s, u"."_s, u"--name"_s, u"x"_s, u"--dry-run"_s}
            << u"--dry-run"_s;
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.JPG"_s});
        const Result r = quillmark(arguments, dir.path());
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(u"quillmark: "_s) && lines[0].contains(named),
                 qPrintable(lines[0]));
        QCOMPARE(lines[1], u"Try 'quillmark --help'."_s);
        QCOMPARE(entries(dir.path()), QStringList{u"a.JPG"_s});
    }

    // A command's name runs the command even where the working folder holds a folder of that
    // name (written as a path, "./list", it opens the window there); a bare word that names
    // nothing here is a mistyped command, not a folder for the window.
    void commandNamesStayCommands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("list, beside a folder list") << QStringList{u"list"_s} << u"FOLDER"_s;
        QTest::newRow("undo, beside a file undo") << QStringList{u"undo"_s} << u"FOLDER"_s;
        QTest::newRow("a word naming nothing") << QStringList{u"lsit"_s, u"list"_s} << u"lsit"_s;
    }
    void commandNamesStayCommands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        QVERIFY(QDir(dir.path()).mkdir(u"list"_s));
        makeFiles(dir.path(), {u"undo"_s});
        const Result r = quillmark(arguments, dir.path());
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith(u"quillmark: "_s) && r.err.contains(named), qPrintable(r.err));
    }

    // "--opt=value" beside "--opt value"; values and, after "--", a FOLDER starting with "-".
    void argumentForms_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("after"); // the folder's entries afterwards
        QTest::newRow("values after =")
            << QStringList{u"rename"_s, u"--pattern=*.txt"_s, u"--number=n"_s, u"--"_s,
                           u"-photos"_s}
            << QStringList{u"QuillmarkLog.txt"_s, u"n0.txt"_s, u"x-2.JPG"_s};
        QTest::newRow("values starting with a dash")
            << QStringList{u"rename"_s, u"--pattern"_s, u"*.txt"_s, u"--replace"_s, u"-"_s,
                           u"+"_s, u"--"_s, u"-photos"_s}
            << QStringList{u"QuillmarkLog.txt"_s, u"x+1.txt"_s, u"x-2.JPG"_s};
        QTest::newRow("only the first = splits")
            << QStringList{u"rename"_s, u"--replace=x-"_s, u"a=b"_s, u"--"_s, u"-photos"_s}
            << QStringList{u"QuillmarkLog.txt"_s, u"a=b2.JPG"_s, u"x-1.txt"_s};
        QTest::newRow("options after the folder")
            << QStringList{u"list"_s, u"./-photos"_s, u"--name=清单"_s, u"--pattern=*.*"_s}
            << QStringList{u"x-1.txt"_s, u"x-2.JPG"_s, u"清单.txt"_s};
        QTest::newRow("a name starting with a dash")
            << QStringList{u"list"_s, u"--name"_s, u"-l"_s, u"--"_s, u"-photos"_s}
            << QStringList{u"-l.txt"_s, u"x-1.txt"_s, u"x-2.JPG"_s};
    }
    void argumentForms()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QString folder = dir.path() + u"/-photos"_s;
        QVERIFY(QDir().mkdir(folder));
        makeFiles(folder, {u"x-1.txt"_s, u"x-2.JPG"_s});
        const Result r = quillmark(arguments, dir.path());
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        QCOMPARE(entries(folder), after);
    }

    // -n is --dry-run, as in the Linux renamers: the renames printed, nothing touched.
    void shortDryRun()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.JPG"_s});
        const Result rename = quillmark({u"rename"_s, dir.path(), u"-n"_s, u"--number"_s, u"x"_s});
        QCOMPARE(rename.status, 0);
        QCOMPARE(rename.out, QStringList{u"a.JPG -> x0.JPG"_s});
        QCOMPARE(rename.err, QString());
        QCOMPARE(entries(dir.path()), QStringList{u"a.JPG"_s});
        QCOMPARE(quillmark({u"rename"_s, dir.path(), u"--number"_s, u"x"_s}).status, 0);
        const Result undo = quillmark({u"undo"_s, u"-n"_s, dir.path()});
        QCOMPARE(undo.status, 0);
        QCOMPARE(undo.out, QStringList{u"x0.JPG -> a.JPG"_s});
        QCOMPARE(entries(dir.path()), (QStringList{u"QuillmarkLog.txt"_s, u"x0.JPG"_s}));
    }

    // Bytes that are not valid in the locale's character set (here UTF-8) would be read as
    // U+FFFD and would then match or make names that hold no such byte: every text given so is
    // refused with the forbidden-character message, and such a FOLDER is a usage error. The
    // folder holds a file and a folder of U+FFFD's own bytes, which nothing must touch.
    void unreadableArgumentBytesAreRefused_data()
    {
        QTest::addColumn<QList<QByteArray>>("options"); // after the command and FOLDER
        QTest::addColumn<int>("status");
        const QByteArray bad = "\xff";
        QTest::newRow("prefix") << QList<QByteArray>{"--number", "n" + bad} << 1;
        QTest::newRow("search text") << QList<QByteArray>{"--replace", bad, "x"} << 1;
        QTest::newRow("replacement") << QList<QByteArray>{"--replace", "a", bad} << 1;
        QTest::newRow("fill") << QList<QByteArray>{"--fill", bad} << 1;
        QTest::newRow("pattern") << QList<QByteArray>{"--pattern=" + bad + ".JPG", "--number",
                                                      "n"}
                                 << 1;
        QTest::newRow("list name") << QList<QByteArray>{"--name", bad} << 1;
    }
    void unreadableArgumentBytesAreRefused()
    {
        QFETCH(QList<QByteArray>, options);
        QFETCH(int, status);
        if (!argumentsAreBytes())
            QSKIP("arguments are UTF-16 here: none is bytes that fail to decode");
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.JPG"_s, u"\uFFFD.JPG"_s});
        QVERIFY(QDir(dir.path()).mkdir(u"\uFFFD"_s));
        const QStringList before = entries(dir.path());
        const QByteArray command = options[0] == "--name" ? "list" : "rename";
        const Result r = quillmarkWithBytes(QList<QByteArray>{command, QFile::encodeName(dir.path())}
                                                + options,
                                            u"C.UTF-8"_s);
        QCOMPARE(r.status, status);
        QCOMPARE(r.messages, QStringList{u"文件名不能包含下列任何字符 / \\ : * ? < > | \""_s});
        QVERIFY(r.out.isEmpty());
        QCOMPARE(entries(dir.path()), before);

        // FOLDER itself.
        const Result folder = quillmarkWithBytes(
            QList<QByteArray>{command, QFile::encodeName(dir.path()) + "/\xff"} + options,
            u"C.UTF-8"_s);
        QCOMPARE(folder.status, 2);
        QVERIFY2(folder.err.startsWith(u"quillmark: FOLDER "_s), qPrintable(folder.err));
        QCOMPARE(entries(dir.path()), before);
    }

    void emptyFolderStopsBeforeAnything()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.txt"_s});
        const Result rename = quillmark({u"rename"_s, dir.path(), u"--number"_s, u"x"_s});
        QCOMPARE(rename.status, 1);
        QCOMPARE(rename.messages, QStringList{u"文件夹内没有可执行文件！"_s});
        QVERIFY(rename.out.isEmpty());
        const Result list = quillmark({u"list"_s, dir.path(), u"--name"_s, u"l"_s});
        QCOMPARE(list.status, 1);
        QCOMPARE(list.messages, QStringList{u"文件夹内没有可执行文件！"_s});
        QCOMPARE(entries(dir.path()), QStringList{u"a.txt"_s});
    }

    void inputCheckStopsBeforeAnything()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.JPG"_s});
        const Result r = quillmark({u"rename"_s, dir.path(), u"--fill"_s, u"00"_s});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.messages, QStringList{u"只能用单一字符补齐文件名！"_s});
        QVERIFY(r.out.isEmpty());
        QCOMPARE(entries(dir.path()), QStringList{u"a.JPG"_s});
    }

    void replaceRunRenamesAndLogsSilently()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"autocad.JPG"_s, u"Imagecad.JPG"_s, u"cad.txt"_s});
        // A relative folder is taken from the working folder.
        const Result r = quillmark({u"rename"_s, u"."_s, u"--replace"_s, u"CAD"_s, u"nuv"_s},
                                   dir.path());
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err, QString());
        QCOMPARE(entries(dir.path()), (QStringList{u"Imagenuv.JPG"_s, u"QuillmarkLog.txt"_s,
                                                   u"autonuv.JPG"_s, u"cad.txt"_s}));
        QCOMPARE(logEntries(dir.path()), (QStringList{u"autocad.JPG改名为autonuv.JPG！"_s,
                                                      u"Imagecad.JPG改名为Imagenuv.JPG！"_s}));
    }

    void refusalsArePrintedAndGiveStatusThree()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"x1.txt"_s, u"x.txt"_s, u"1.txt"_s});
        const Result r = quillmark({u"rename"_s, dir.path(), u"--pattern"_s, u"*.txt"_s,
                                    u"--replace"_s, u"1"_s, u""_s});
        QCOMPARE(r.status, 3);
        // On standard error: "> /dev/null" hides none of them.
        QCOMPARE(r.messages, (QStringList{u"1.txt改名后为空名,故保留原名!"_s,
                                          u"x1.txt改名后与x.txt同名,故保留原名!"_s}));
        QVERIFY(r.out.isEmpty());
    }

    // On a terminal the progress figure and the lines share the screen: the figure is drawn
    // while the run works and erased before every line and at the end, so the screen holds the
    // lines alone; the dry run, whose lines are the output, draws none at all.
    void progressOnATerminalIsErased_data()
    {
        QTest::addColumn<bool>("dryRun");
        QTest::newRow("rename") << false;
        QTest::newRow("dry run") << true;
    }
    void progressOnATerminalIsErased()
    {
        QFETCH(bool, dryRun);
        QUILLMARK_NEED_TERMINAL();
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"x1.txt"_s, u"x.txt"_s, u"1.txt"_s, u"a1.txt"_s});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        QStringList args{u"rename"_s, dir.path(), u"--pattern"_s, u"*.txt"_s, u"--replace"_s,
                         u"1"_s, u""_s};
        if (dryRun)
            args.append(u"-n"_s);
        const TerminalRun run =
            runOnTerminal(qEnvironmentVariable("QUILLMARK_EXECUTABLE"), args, env);
        QCOMPARE(run.status, 3);
        const QString shown = QString::fromUtf8(run.shown);
        QStringList expected{u"1.txt改名后为空名,故保留原名!"_s,
                             u"x1.txt改名后与x.txt同名,故保留原名!"_s};
        if (dryRun)
            expected.insert(1, u"a1.txt -> a.txt"_s);
        QCOMPARE(screenLines(shown), expected);
        QCOMPARE(shown.contains(u'%'), !dryRun);
    }

    // A file whose name holds a line feed is left alone and said so on a line of its own, in the
    // dry run as in the real one; the log keeps one line per entry, so the undo takes back the
    // rest of the run.
    void nameHoldingALineFeedLeftAlone()
    {
        const QStringList names{u"a\nb.txt"_s, u"b.txt"_s};
        QUILLMARK_NEED_NAMES(names);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), names);
        const QStringList args{u"rename"_s, dir.path(), u"--pattern"_s, u"*.txt"_s,
                               u"--replace"_s, u"b"_s, u"x"_s};
        const QStringList said{u"a?b.txt的文件名含回车或换行符,故保留原名!"_s, u"b.txt -> x.txt"_s};

        const Result dry = quillmark(args + QStringList{u"--dry-run"_s});
        QCOMPARE(dry.status, 3);
        QCOMPARE(dry.messages, said.mid(0, 1));
        QCOMPARE(dry.out, said.mid(1));
        const Result real = quillmark(args);
        QCOMPARE(real.status, 3);
        QCOMPARE(real.messages, said.mid(0, 1));
        QCOMPARE(logEntries(dir.path()), (QStringList{u"a?b.txt改名为a?x.txt，因非法未执行！"_s,
                                                      u"b.txt改名为x.txt！"_s}));
        QCOMPARE(entries(dir.path()), (QStringList{u"QuillmarkLog.txt"_s, u"a\nb.txt"_s, u"x.txt"_s}));

        const Result undo = quillmark({u"undo"_s, dir.path()});
        QCOMPARE(undo.status, 0);
        QVERIFY(undo.out.isEmpty());
        QCOMPARE(undo.err, QString());
        QCOMPARE(entries(dir.path()), (QStringList{u"QuillmarkLog.txt"_s, u"a\nb.txt"_s, u"b.txt"_s}));
        QCOMPARE(contentOf(dir.path() + u"/a\nb.txt"_s), u"a\nb.txt"_s);

        // The runs' own messages name such a file on one line too.
        const Result emptied = quillmark({u"rename"_s, dir.path(), u"--pattern"_s, u"a*"_s,
                                          u"--replace"_s, u"a\nb"_s, u""_s});
        QCOMPARE(emptied.status, 3);
        QCOMPARE(emptied.messages, QStringList{u"a?b.txt改名后为空名,故保留原名!"_s});
        QCOMPARE(lastBlockEntries(dir.path()), QStringList{u"a?b.txt改名为.txt，因非法未执行！"_s});
    }

    // A Linux name is bytes: b"\xff.JPG" is shown as "\uFFFD.JPG", which is the name of
    // another entry (here a subfolder). Every run leaves such a file alone, with its message and
    // the failed entry, and acts on the entry of that text only where it is that entry.
    void nameThatCannotBeReadExactlyLeftAlone()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const EmptiedByBytes emptied(dir.path());
        const QByteArray at = QFile::encodeName(dir.path()) + '/';
        QUILLMARK_MAKE_FILE_OF_BYTES(at + "\xff.JPG");
        QVERIFY(QDir(dir.path()).mkdir(u"\uFFFD.JPG"_s));
        makeFiles(dir.path(), {u"b.JPG"_s, u"\uFFFD.JPG/inside.JPG"_s});
        const QStringList args{u"rename"_s, dir.path(), u"--number"_s, u"n"_s};
        const QString refused = u"\uFFFD.JPG的文件名含有无法识别的字符,故保留原名!"_s;

        const Result dry = quillmark(args + QStringList{u"--dry-run"_s});
        QCOMPARE(dry.status, 3);
        QCOMPARE(dry.out, QStringList{u"b.JPG -> n0.JPG"_s});
        // The failures' count ends the run, as for any file that failed.
        const QString failures = u"1 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"_s;
        QCOMPARE(dry.messages, (QStringList{refused, failures}));
        const Result real = quillmark(args);
        QCOMPARE(real.status, 3);
        QCOMPARE(real.messages, (QStringList{refused, failures}));
        QCOMPARE(entryBytes(dir.path()),
                 (QList<QByteArray>{"QuillmarkLog.txt", "n0.JPG", "\xef\xbf\xbd.JPG", "\xff.JPG"}));
        QCOMPARE(entries(dir.path() + u"/\uFFFD.JPG"_s), QStringList{u"inside.JPG"_s});
        QCOMPARE(logEntries(dir.path()), (QStringList{u"b.JPG改名为n0.JPG！"_s,
                                                      u"\uFFFD.JPG改名为n1.JPG，因出错未执行！"_s}));

        // An older version did rename the subfolder, and logged it: the undo finds no file of
        // that name to take back, and one named "\uFFFD.JPG" in a log never stands for \xff.JPG.
        QVERIFY(QDir(dir.path()).rename(u"\uFFFD.JPG"_s, u"n1.JPG"_s));
        QFile log(dir.filePath(u"QuillmarkLog.txt"_s));
        QVERIFY(log.open(QIODevice::Append));
        log.write(u"2024/5/6 7:08:09 Quillmark Log:\r\n\uFFFD.JPG改名为n1.JPG！\r\n"
                  "x.JPG改名为\uFFFD.JPG！\r\n"_s.toUtf8());
        log.close();
        const QStringList leftAlone{u"\uFFFD.JPG已不存在,无法恢复为x.JPG!"_s,
                                    u"n1.JPG已不存在,无法恢复为\uFFFD.JPG!"_s};
        const Result undoDry = quillmark({u"undo"_s, dir.path(), u"--dry-run"_s});
        QCOMPARE(undoDry.status, 3);
        QCOMPARE(undoDry.messages, leftAlone);
        const Result undo = quillmark({u"undo"_s, dir.path()});
        QCOMPARE(undo.status, 3);
        QCOMPARE(undo.messages, leftAlone);
        QCOMPARE(entryBytes(dir.path()),
                 (QList<QByteArray>{"QuillmarkLog.txt", "n0.JPG", "n1.JPG", "\xff.JPG"}));
    }

    // The dry run predicts line for line what the real run then does, and touches nothing.
    void dryRunAgreesWithRealRun_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("mode");
        QTest::addColumn<int>("status");
        QTest::newRow("numbering chain") << QStringList{u"a.txt"_s, u"img0.txt"_s, u"b.txt"_s}
                                         << QStringList{u"--number"_s, u"img"_s} << 3;
        QTest::newRow("numbering onto a name an earlier rename freed")
            << QStringList{u"img1.txt"_s, u"x.txt"_s} << QStringList{u"--number"_s, u"img"_s}
            << 0;
        QTest::newRow("fill collision")
            << QStringList{u"01.txt"_s, u"1.txt"_s, u"126.txt"_s, u"001.dat"_s}
            << QStringList{u"--fill"_s, u"0"_s} << 3;
        QTest::newRow("replace with unlisted and empty")
            << QStringList{u"cad.txt"_s, u"acad.txt"_s, u"anuv.dat"_s, u"bcad.txt"_s,
                           u"bnuv.txt"_s, u"文件cad.txt"_s}
            << QStringList{u"--replace"_s, u"cad"_s, u"nuv"_s} << 3;
        QTest::newRow("replace onto the log the run creates")
            << QStringList{u"QuillmarkLogX.txt"_s, u"aX.txt"_s}
            << QStringList{u"--replace"_s, u"X"_s, u""_s} << 3;
        QTest::newRow("name too long: a failed rename") << QStringList{u"a.txt"_s, u"b.txt"_s}
                                       << QStringList{u"--number"_s, QString(260, u'n')} << 3;
        QTest::newRow("second numbering run") << QStringList{u"img0.txt"_s, u"img1.txt"_s}
                                              << QStringList{u"--number"_s, u"img"_s} << 0;
        // Refused where the system hides such names (on POSIX); Windows hides by attribute.
        const int hiddenRefused = isHiddenName(u".0.txt"_s) ? 3 : 0;
        QTest::newRow("prefix giving hidden names")
            << QStringList{u"a.txt"_s, u"b.txt"_s} << QStringList{u"--number"_s, u"."_s}
            << hiddenRefused;
        QTest::newRow("replacement leaving a leading dot")
            << QStringList{u"x.y.txt"_s, u"xz.txt"_s} << QStringList{u"--replace"_s, u"x"_s, u""_s}
            << hiddenRefused;
    }
    void dryRunAgreesWithRealRun()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, mode);
        QFETCH(int, status);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), files);
        const QStringList args =
            QStringList{u"rename"_s, dir.path(), u"--pattern"_s, u"*.txt"_s} + mode;
        compareDryAndRealRun(dir.path(), args, status);
        if (QTest::currentTestFailed())
            return;
        // Every file is there under one name: nothing was lost or doubled.
        QCOMPARE(entries(dir.path()).size(), files.size() + 1);
    }

    // In a folder with the sticky bit a file of another user cannot be renamed, though the
    // folder is open to everyone: the dry run says so, and the real run fails and logs it.
    void dryRunPredictsStickyFolderRefusals()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner
                                          | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        const QString folder = dir.path() + u"/shared"_s;
        QVERIFY(QDir().mkdir(folder));
        QUILLMARK_MAKE_STICKY_FOLDER(folder);
        if (!runsAsRoot())
            QSKIP("needs root, to leave files of one user in another user's way");
        makeFiles(folder, {u"a.txt"_s, u"b.txt"_s}); // root's files
        const QStringList asNobody{u"setpriv"_s, u"--reuid=nobody"_s, u"--regid=nogroup"_s,
                                   u"--clear-groups"_s};
        const QStringList args{u"rename"_s, folder, u"--pattern"_s, u"*.txt"_s, u"--number"_s,
                               u"img"_s};
        compareDryAndRealRun(folder, args, 3, asNobody);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(logEntries(folder), (QStringList{u"a.txt改名为img0.txt，因出错未执行！"_s,
                                      u"b.txt改名为img1.txt，因出错未执行！"_s}));
        QCOMPARE(entries(folder), (QStringList{u"QuillmarkLog.txt"_s, u"a.txt"_s, u"b.txt"_s}));
    }

    void logThatCannotBeOpenedRenamesNothing()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.JPG"_s});
        QVERIFY(QDir(dir.path()).mkdir(u"QuillmarkLog.txt"_s));
        for (const bool dryRun : {true, false}) {
            QStringList args{u"rename"_s, dir.path(), u"--number"_s, u"img"_s};
            if (dryRun)
                args.append(u"--dry-run"_s);
            const Result r = quillmark(args);
            QCOMPARE(r.status, 3);
            QVERIFY(r.out.isEmpty());
            QCOMPARE(r.messages.size(), 1);
            // The folder named in the system's folder path form.
            QVERIFY2(r.messages[0].contains(toFolderPath(dir.path())), qPrintable(r.messages[0]));
            QCOMPARE(entries(dir.path()), (QStringList{u"QuillmarkLog.txt"_s, u"a.JPG"_s}));
        }
    }

    // The disk fills up under the log: the line that did not fit is taken back whole, the run
    // stops and says which file's record is missing, and the status is 3.
    void fullDiskStopsTheRun_data()
    {
        QTest::addColumn<qint64>("room"); // bytes the log may still grow by
        QTest::addColumn<int>("renamed");
        QTest::newRow("no room for the header") << qint64(5) << 0;
        // The header (under 100 bytes) fits, the first entry (over 200) does not.
        QTest::newRow("room for the header only") << qint64(100) << 1;
    }

    void fullDiskStopsTheRun()
    {
        QFETCH(qint64, room);
        QFETCH(int, renamed);
        QUILLMARK_NEED_FILE_SIZE_CAP();
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QStringList names{QString(100, u'a') + u".txt"_s, QString(100, u'b') + u".txt"_s};
        makeFiles(dir.path(), names);
        const QString logPath = dir.filePath(u"QuillmarkLog.txt"_s);
        const QByteArray earlier = "earlier\r\n";
        {
            QFile log(logPath);
            QVERIFY(log.open(QIODevice::WriteOnly));
            QCOMPARE(log.write(earlier), earlier.size());
        }
        const Result r = quillmark({u"rename"_s, dir.path(), u"--pattern"_s, u"*.txt"_s,
                                    u"--number"_s, u"n"_s},
                                   QString(), QStringList(), [&](QProcess &process) {
                                       capChildFileSize(process, earlier.size() + room);
                                   });
        QCOMPARE(r.status, 3);
        const QString start = u"无法在文件夹 "_s + toFolderPath(dir.path())
            + u" 中写入改名日志 QuillmarkLog.txt（文件太大），"_s;
        const QString end = renamed ? names[0] + u" 改名为 n0.txt 未记入日志，已停止改名。"_s
                                    : u"没有改名任何文件。"_s;
        QCOMPARE(r.messages, QStringList{start + end});
        const QString log = writtenText(logPath);
        QVERIFY2(log.startsWith(QString::fromUtf8(earlier)) && log.endsWith(u"\r\n"_s),
                 qPrintable(log));
        // Nothing but whole header lines after the earlier content.
        const QStringList added = log.mid(earlier.size()).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(added.size(), renamed);
        for (const QString &line : added)
            QVERIFY2(line.endsWith(u" Quillmark Log:"_s), qPrintable(line));
        const QStringList after = renamed
            ? QStringList{u"QuillmarkLog.txt"_s, names[1], u"n0.txt"_s}
            : QStringList{u"QuillmarkLog.txt"_s, names[0], names[1]};
        QCOMPARE(entries(dir.path()), after);
    }

    // While another run holds the folder's log, a rename or an undo on that folder refuses
    // before it touches anything, with status 1; once it is let go, they run.
    void secondRunAtOnceIsRefused()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.JPG"_s, u"b.JPG"_s});
        const Result first = quillmark({u"rename"_s, dir.path(), u"--number"_s, u"n"_s});
        QCOMPARE(first.status, 0);
        const QString logPath = dir.filePath(u"QuillmarkLog.txt"_s);
        const QString logBefore = writtenText(logPath);
        {
            auto otherRun = AppendFile::open(dir.path(), u"QuillmarkLog.txt"_s);
            QVERIFY(otherRun.has_value());
            QCOMPARE(otherRun->tryLock(), LockResult::Locked);
            // The dry runs answer as the runs would.
            for (const QStringList &command :
                 {QStringList{u"rename"_s, dir.path(), u"--number"_s, u"x"_s},
                  QStringList{u"rename"_s, dir.path(), u"--number"_s, u"x"_s, u"--dry-run"_s},
                  QStringList{u"undo"_s, dir.path()},
                  QStringList{u"undo"_s, dir.path(), u"--dry-run"_s}}) {
                const Result r = quillmark(command);
                QCOMPARE(r.status, 1);
                QVERIFY(r.out.isEmpty());
                QCOMPARE(r.messages, QStringList{u"另一个改名正在此文件夹中进行，请稍后再试。"_s});
                QCOMPARE(entries(dir.path()),
                         (QStringList{u"QuillmarkLog.txt"_s, u"n0.JPG"_s, u"n1.JPG"_s}));
                QCOMPARE(writtenText(logPath), logBefore);
            }
        }
        const Result afterwards = quillmark({u"undo"_s, dir.path()});
        QCOMPARE(afterwards.status, 0);
        QCOMPARE(entries(dir.path()), (QStringList{u"QuillmarkLog.txt"_s, u"a.JPG"_s, u"b.JPG"_s}));
    }

    // Files that failed for a reason of the system are told of in one message at the end, for
    // the run and its dry run alike; the status says the run is incomplete.
    // Each failed file is told on standard error with the system's reason as it fails, and
    // the count ends the run; the log keeps its failed entries as they were.
    void failuresToldAtTheEnd()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a1.JPG"_s, u"a2.JPG"_s, u"b.JPG"_s});
        // A name longer than any file system takes: both "a" files fail; b.JPG is left alone.
        const QString tooLong(300, u'x');
        const QStringList args{u"rename"_s, dir.path(), u"--replace"_s, u"a"_s, tooLong};
        const QStringList told{
            u"a1.JPG 改名为 "_s + tooLong + u"1.JPG 未执行（文件名太长）。"_s,
            u"a2.JPG 改名为 "_s + tooLong + u"2.JPG 未执行（文件名太长）。"_s,
            u"2 个文件因出错未改名，详见改名日志 QuillmarkLog.txt。"_s};
        for (const bool dry : {true, false}) {
            const Result r = quillmark(dry ? args + QStringList{u"--dry-run"_s} : args);
            QCOMPARE(r.status, 3);
            QCOMPARE(r.messages, told);
        }
        QCOMPARE(lastBlockEntries(dir.path()),
                 (QStringList{u"a1.JPG改名为"_s + tooLong + u"1.JPG，因出错未执行！"_s,
                              u"a2.JPG改名为"_s + tooLong + u"2.JPG，因出错未执行！"_s}));
    }

    // Under zh_CN.GBK a file whose name the log cannot write (an emoji) is asked about before
    // anything is touched: without --yes the answer is No, nothing renamed and no log; with it,
    // the run renames. The question is printed in GBK too, the emoji as "?" for each half.
    void namesTheLogCannotHoldAsked()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.JPG"_s, u"b😀.JPG"_s});
        const QString question
            = u"有 1 个文件的原名无法写入改名日志（例如 b??.JPG），改名后将无法撤销。仍要改名吗？"_s;
        const Result no = quillmarkInGbk({u"rename"_s, dir.path(), u"--number"_s, u"n"_s});
        QCOMPARE(no.status, 1);
        QCOMPARE(no.err.split(u'\n', Qt::SkipEmptyParts), QStringList{question});
        QCOMPARE(entries(dir.path()), (QStringList{u"a.JPG"_s, u"b😀.JPG"_s}));

        const Result yes
            = quillmarkInGbk({u"rename"_s, dir.path(), u"--number"_s, u"n"_s, u"--yes"_s});
        QCOMPARE(yes.status, 0);
        QCOMPARE(yes.err.split(u'\n', Qt::SkipEmptyParts), QStringList{question});
        QCOMPARE(entries(dir.path()),
                 (QStringList{u"QuillmarkLog.txt"_s, u"n0.JPG"_s, u"n1.JPG"_s}));
    }

    // A run killed half-way has logged every rename it finished: at most the one file it was
    // busy with can have its new name without its entry yet.
    void killedRunLeavesEveryFinishedRenameLogged()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        QStringList names;
        numberAndKillHalfWay(dir.path(), names);

        QSet<QString> logged;
        for (const QString &entry : logEntries(dir.path())) {
            QVERIFY2(entry.endsWith(u"！"_s), qPrintable(entry));
            logged.insert(entry.section(u"改名为"_s, 1).chopped(1));
        }
        QStringList renamed = entries(dir.path());
        renamed.removeIf([](const QString &name) { return !name.startsWith(u"img"_s); });
        QVERIFY(!renamed.isEmpty());
        const QSet<QString> onDisk(renamed.begin(), renamed.end());
        QVERIFY(onDisk.contains(logged));
        QVERIFY2(onDisk.size() - logged.size() <= 1,
                 qPrintable(u"%1 renamed, %2 logged"_s.arg(onDisk.size()).arg(logged.size())));
    }

#ifdef Q_OS_UNIX
    // A signal that asks the program to end never falls between a rename and its entry: the
    // run (a rename run or an undo) finishes the file at hand, records it, says once that it was
    // interrupted and exits with 128 + the signal's number; every file under a new name has its
    // entry, and no entry more.
    void signalStopsTheRunAfterTheFileAtHand_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("rename, SIGINT (Ctrl+C)") << false << int(SIGINT);
        QTest::newRow("rename, SIGTERM") << false << int(SIGTERM);
        QTest::newRow("rename, SIGHUP") << false << int(SIGHUP);
        QTest::newRow("rename, SIGQUIT") << false << int(SIGQUIT);
        QTest::newRow("undo, SIGTERM") << true << int(SIGTERM);
    }

    void signalStopsTheRunAfterTheFileAtHand()
    {
        QFETCH(bool, undo);
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QStringList names = makeManyFiles(dir.path());
        const QStringList numbering{u"rename"_s, dir.path(), u"--number"_s, u"img"_s};
        // The new name each first name had, from the numbering run (for the undo).
        QMap<QString, QString> numbered;
        if (undo) {
            QCOMPARE(quillmark(numbering).status, 0);
            for (const QString &entry : logEntries(dir.path()))
                numbered.insert(entry.section(u"改名为"_s, 0, 0),
                                entry.section(u"改名为"_s, 1).chopped(1));
        }

        HeldRun run;
        QVERIFY(run.start(dir.path(), undo ? QStringList{u"undo"_s, dir.path()} : numbering));
        const qsizetype loggedWhenHeld = lastBlockEntries(dir.path()).size();
        run.send(signalNumber);
        QStringList output;
        QCOMPARE(run.finish(output), 128 + signalNumber);

        QCOMPARE(output, QStringList{interruptedMessage.arg(dir.path())});
        QSet<QString> renamed; // by this run, as its entries would say
        if (!undo)
            renamed = numberedFiles(dir.path());
        for (const QString &name : entries(dir.path())) {
            if (undo && name.startsWith(u"p"_s) && name == contentOf(dir.path() + u'/' + name))
                renamed.insert(numbered.value(name) + u"改名为"_s + name);
        }
        QCOMPARE(loggedRenames(dir.path()), renamed);
        QVERIFY2(renamed.size() >= loggedWhenHeld && renamed.size() < names.size(),
                 qPrintable(u"%1 of %2 renamed"_s.arg(renamed.size()).arg(names.size())));
    }

    // A signal the program was started with ignored (nohup for SIGHUP; a shell's background job
    // for SIGINT and SIGQUIT) stays ignored during a run: the run goes on to its end.
    void ignoredSignalLeavesTheRunAlone_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGHUP, as under nohup") << int(SIGHUP);
        QTest::newRow("SIGINT, as in a background job") << int(SIGINT);
    }

    void ignoredSignalLeavesTheRunAlone()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QStringList names = makeManyFiles(dir.path());

        HeldRun run;
        QVERIFY(run.start(dir.path(), {u"rename"_s, dir.path(), u"--number"_s, u"img"_s},
                          [signalNumber](QProcess &process) {
                              process.setChildProcessModifier(
                                  [signalNumber] { std::signal(signalNumber, SIG_IGN); });
                          }));
        QVERIFY(run.send(signalNumber));
        QStringList output;
        QCOMPARE(run.finish(output), 0);

        QCOMPARE(output, QStringList());
        const QSet<QString> renamed = numberedFiles(dir.path());
        QCOMPARE(renamed.size(), names.size());
        QCOMPARE(loggedRenames(dir.path()), renamed);
    }

    // The log deleted or replaced while a run goes on: the run notices at its next entry,
    // writes nothing into the file that took the log's place, and stops as for an entry that
    // cannot be written, the message naming what became of the log.
    void logDeletedOrReplacedStopsTheRun_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("reason");
        QTest::newRow("deleted") << false << u"已被删除"_s;
        QTest::newRow("replaced") << true << u"已被另一个文件替换"_s;
    }

    void logDeletedOrReplacedStopsTheRun()
    {
        QFETCH(bool, replaced);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QStringList names = makeManyFiles(dir.path());
        const QString logPath = dir.path() + u"/QuillmarkLog.txt"_s;
        // The log is there before the run: the folder's first change is the first rename.
        makeFiles(dir.path(), {u"QuillmarkLog.txt"_s});

        HeldRun run;
        QVERIFY(run.start(dir.path(), {u"rename"_s, dir.path(), u"--number"_s, u"img"_s}));
        QVERIFY(QFile::remove(logPath));
        const QByteArray other = "another file\r\n";
        if (replaced) {
            QFile file(logPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(other), other.size());
        }
        QStringList output;
        QCOMPARE(run.finish(output), 3);

        QCOMPARE(output.size(), 1);
        const QRegularExpression stop(u"^无法在文件夹 "_s + QRegularExpression::escape(dir.path())
                                      + u" 中写入改名日志 QuillmarkLog.txt（"_s + reason
                                      + u"），p\\d+\\.JPG 改名为 img\\d+\\.JPG 未记入日志，已停止改名。$"_s);
        QVERIFY2(stop.match(output[0]).hasMatch(), qPrintable(output[0]));
        QCOMPARE(QFile::exists(logPath), replaced);
        if (replaced) {
            QFile file(logPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), other);
        }
        QStringList renamed = entries(dir.path());
        renamed.removeIf([](const QString &name) { return !name.startsWith(u"img"_s); });
        QVERIFY2(!renamed.isEmpty() && renamed.size() < names.size(),
                 qPrintable(QString::number(renamed.size())));
    }
#endif

#ifdef Q_OS_WIN
    // Ctrl+C, Ctrl+Break and the console closed never fall between a rename and its entry: the
    // run finishes the file at hand, records it, says once that it was interrupted and exits
    // with 128 + the number the event counts as; every file under a new name has its entry.
    void consoleEventStopsTheRunAfterTheFileAtHand_data()
    {
        QTest::addColumn<int>("event"); // CTRL_CLOSE_EVENT: the console window closed
        QTest::addColumn<int>("status");
        QTest::newRow("Ctrl+C") << int(CTRL_C_EVENT) << 130;
        QTest::newRow("Ctrl+Break") << int(CTRL_BREAK_EVENT) << 149;
        QTest::newRow("console closed") << int(CTRL_CLOSE_EVENT) << 129;
    }

    void consoleEventStopsTheRunAfterTheFileAtHand()
    {
        QFETCH(int, event);
        QFETCH(int, status);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QStringList names = makeManyFiles(dir.path());

        HeldRun run;
        QVERIFY(run.start(dir.path(), {u"rename"_s, dir.path(), u"--number"_s, u"img"_s}));
        const qsizetype loggedWhenHeld = lastBlockEntries(dir.path()).size();
        if (event == CTRL_CLOSE_EVENT) {
            QVERIFY(run.closeConsole());
        } else {
            const DWORD error = run.sendConsoleEvent(DWORD(event));
            QVERIFY2(error == 0, qPrintable(u"GenerateConsoleCtrlEvent: error %1"_s.arg(error)));
        }
        QStringList output;
        QCOMPARE(run.finish(output), status);

        QCOMPARE(output, QStringList{interruptedMessage.arg(toFolderPath(dir.path()))});
        const QSet<QString> renamed = numberedFiles(dir.path());
        QCOMPARE(loggedRenames(dir.path()), renamed);
        QVERIFY2(renamed.size() >= loggedWhenHeld && renamed.size() < names.size(),
                 qPrintable(u"%1 of %2 renamed"_s.arg(renamed.size()).arg(names.size())));
    }

    // While a run writes its log, no other program can delete it, move it away or put another
    // file in its place (it is open to others for reading and writing only): each is refused,
    // and the run goes on to its end with every rename in the log.
    void logStaysInPlaceWhileARunWrites_data()
    {
        QTest::addColumn<QString>("attempt");
        QTest::newRow("deleted") << u"delete"_s;
        QTest::newRow("moved away") << u"move"_s;
        QTest::newRow("replaced by a move") << u"replace"_s;
    }

    void logStaysInPlaceWhileARunWrites()
    {
        QFETCH(QString, attempt);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QStringList names = makeManyFiles(dir.path());
        // The log is there before the run: the folder's first change is the first rename.
        makeFiles(dir.path(), {u"QuillmarkLog.txt"_s, u"other.txt"_s});
        const QString log = QDir::toNativeSeparators(dir.path() + u"/QuillmarkLog.txt"_s);
        const QString other = QDir::toNativeSeparators(dir.path() + u"/other.txt"_s);
        const QString away = QDir::toNativeSeparators(dir.path() + u"/away.txt"_s);
        const auto wide = [](const QString &path) {
            return reinterpret_cast<const wchar_t *>(path.utf16());
        };

        HeldRun run;
        QVERIFY(run.start(dir.path(), {u"rename"_s, dir.path(), u"--number"_s, u"img"_s}));
        const BOOL done = attempt == u"delete"_s ? DeleteFileW(wide(log))
            : attempt == u"move"_s             ? MoveFileExW(wide(log), wide(away), 0)
                                               : MoveFileExW(wide(other), wide(log),
                                                             MOVEFILE_REPLACE_EXISTING);
        const DWORD error = GetLastError();
        QStringList output;
        const int status = run.finish(output);
        QVERIFY2(!done, "the log left its place while the run held it");
        QVERIFY2(error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED,
                 qPrintable(QString::number(error)));

        QCOMPARE(status, 0);
        QCOMPARE(output, QStringList());
        QCOMPARE(contentOf(dir.path() + u"/other.txt"_s), u"other.txt"_s);
        QVERIFY(!QFile::exists(dir.path() + u"/away.txt"_s));
        const QSet<QString> renamed = numberedFiles(dir.path());
        QCOMPARE(renamed.size(), names.size());
        QCOMPARE(loggedRenames(dir.path()), renamed);
    }
#endif

    // Undo after each mode: the dry run predicts the undo line for line and touches nothing;
    // the undo brings every file the run renamed back under its first name.
    void undoAfterEachMode_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("mode");
        QTest::newRow("replace") << QStringList{u"cad.txt"_s, u"acad.txt"_s, u"文件cad.txt"_s}
                                 << QStringList{u"--replace"_s, u"cad"_s, u"nuv"_s};
        QTest::newRow("numbering chain")
            << QStringList{u"img1.txt"_s, u"img2.txt"_s, u"img3.txt"_s, u"a.txt"_s}
            << QStringList{u"--number"_s, u"img"_s};
        QTest::newRow("fill") << QStringList{u"1.txt"_s, u"22.txt"_s, u"333.txt"_s}
                              << QStringList{u"--fill"_s, u"0"_s};
    }
    void undoAfterEachMode()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, mode);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), files);
        const QStringList before = entries(dir.path());
        QCOMPARE(quillmark(QStringList{u"rename"_s, dir.path(), u"--pattern"_s, u"*.txt"_s} + mode)
                     .status,
                 0);
        const QStringList afterRun = entries(dir.path());
        QVERIFY(afterRun != before);

        const Result dry = quillmark({u"undo"_s, dir.path(), u"--dry-run"_s});
        QCOMPARE(entries(dir.path()), afterRun);
        const Result real = quillmark({u"undo"_s, dir.path()});
        QCOMPARE(real.status, 0);
        QCOMPARE(dry.status, real.status);
        QCOMPARE(real.messages, dry.messages);
        QVERIFY(real.out.isEmpty());
        QCOMPARE(lastBlockEntries(dir.path()), predictedEntries(dry.out));

        QStringList restored = entries(dir.path());
        restored.removeAll(u"QuillmarkLog.txt"_s);
        for (const QString &name : restored)
            QCOMPARE(contentOf(dir.path() + u'/' + name), name);
        QCOMPARE(restored.size(), files.size());
    }

    // What an undo cannot take back it reports, and the dry run says the same; the status
    // tells that something was left alone.
    void undoReportsWhatItLeavesAlone()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
        QCOMPARE(quillmark({u"rename"_s, dir.path(), u"--pattern"_s, u"*.txt"_s, u"--number"_s,
                            u"n"_s})
                     .status,
                 0);
        QVERIFY(QFile::remove(dir.path() + u"/n0.txt"_s));
        makeFiles(dir.path(), {u"b.txt"_s});
        const QStringList expected{u"n1.txt改名后与b.txt同名,故保留原名!"_s,
                                   u"n0.txt已不存在,无法恢复为a.txt!"_s};
        const Result dry = quillmark({u"undo"_s, dir.path(), u"--dry-run"_s});
        QCOMPARE(dry.status, 3);
        QCOMPARE(dry.out, QStringList{u"n2.txt -> c.txt"_s});
        QCOMPARE(dry.messages, expected);
        const Result real = quillmark({u"undo"_s, dir.path()});
        QCOMPARE(real.status, 3);
        QCOMPARE(real.messages, expected);
        QVERIFY(real.out.isEmpty());
        QCOMPARE(entries(dir.path()),
                 (QStringList{u"QuillmarkLog.txt"_s, u"b.txt"_s, u"c.txt"_s, u"n1.txt"_s}));
    }

    void undoWithNothingToUndo_data()
    {
        QTest::addColumn<bool>("withLog");
        QTest::newRow("no log") << false;
        QTest::newRow("last run renamed nothing") << true;
    }
    void undoWithNothingToUndo()
    {
        QFETCH(bool, withLog);
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"a.txt"_s});
        if (withLog)
            QCOMPARE(quillmark({u"rename"_s, dir.path(), u"--pattern"_s, u"*.txt"_s,
                                u"--replace"_s, u"zz"_s, u"y"_s})
                         .status,
                     0);
        const QStringList before = entries(dir.path());
        const QString log = writtenText(dir.path() + u"/QuillmarkLog.txt"_s);
        for (const bool dryRun : {true, false}) {
            QStringList args{u"undo"_s, dir.path()};
            if (dryRun)
                args.append(u"--dry-run"_s);
            const Result r = quillmark(args);
            QCOMPARE(r.status, 1);
            QCOMPARE(r.messages, QStringList{u"没有可以撤销的改名！"_s});
            QCOMPARE(entries(dir.path()), before);
            QCOMPARE(writtenText(dir.path() + u"/QuillmarkLog.txt"_s), log);
        }
    }

    void undoOfAFolderThatIsNotThere()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const Result r = quillmark({u"undo"_s, dir.path() + u"/absent"_s});
        // A FOLDER that is not there is the caller's mistake, for the undo as for the others.
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err, u"quillmark: FOLDER "_s + dir.path() + u"/absent: no such folder\n"_s);
    }

    // A run killed half-way: the undo takes back every rename it logged.
    void undoAfterAKilledRun()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        QStringList names;
        numberAndKillHalfWay(dir.path(), names);
        const qsizetype logged = lastBlockEntries(dir.path()).size();
        QVERIFY(logged > 0);

        const Result r = quillmark({u"undo"_s, dir.path()});
        QCOMPARE(r.status, 0);
        QCOMPARE(lastBlockEntries(dir.path()).size(), logged);
        // At most the one file the run was renaming when it was killed keeps a new name.
        QStringList kept = entries(dir.path());
        kept.removeIf([](const QString &name) { return !name.startsWith(u"img"_s); });
        QVERIFY2(kept.size() <= 1, qPrintable(kept.join(u' ')));
        QStringList all = entries(dir.path());
        all.removeAll(u"QuillmarkLog.txt"_s);
        QCOMPARE(all.size(), names.size());
        for (const QString &name : all) {
            if (!kept.contains(name))
                QCOMPARE(contentOf(dir.path() + u'/' + name), name);
        }
    }

    // An undo killed half-way is gone on with by the next: every file ends under its first
    // name, but for the one the killed undo may have renamed without its line.
    void undoKilledHalfWayIsFinishedByTheNext()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        QStringList names;
        const qsizetype count = manyFiles(20000);
        for (qsizetype i = 0; i < count; ++i)
            names.append(u"p%1.JPG"_s.arg(i));
        makeFiles(dir.path(), names);
        QCOMPARE(quillmark({u"rename"_s, dir.path(), u"--number"_s, u"img"_s}).status, 0);
        const QString logPath = dir.path() + u"/QuillmarkLog.txt"_s;
        const qint64 logged = QFileInfo(logPath).size();
        QProcess process;
        process.start(qEnvironmentVariable("QUILLMARK_EXECUTABLE"), {u"undo"_s, dir.path()});
        QVERIFY(process.waitForStarted());
        while (process.state() == QProcess::Running && QFileInfo(logPath).size() < logged + 4096)
            QThread::yieldCurrentThread();
        process.kill();
        process.waitForFinished();
        if (writtenText(logPath).endsWith(u"QuillmarkLog.txt改名为QuillmarkLog.txt！\r\n"_s))
            QSKIP("the undo went through every file before it could be killed");

        const Result r = quillmark({u"undo"_s, dir.path()});
        QVERIFY2(r.status == 0 || r.status == 3, qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.messages.size() <= 1, qPrintable(r.err));
        QStringList all = entries(dir.path());
        all.removeAll(u"QuillmarkLog.txt"_s);
        QCOMPARE(all.size(), names.size());
        qsizetype elsewhere = 0;
        for (const QString &name : all)
            elsewhere += contentOf(dir.path() + u'/' + name) == name ? 0 : 1;
        QVERIFY(elsewhere <= 1);
        QVERIFY(writtenText(logPath).endsWith(u"QuillmarkLog.txt改名为QuillmarkLog.txt！\r\n"_s));
    }

    // A run under one locale's code page is undone under another's: each block is read in the
    // code page it was written in.
    void undoUnderAnotherLocale_data()
    {
        QTest::addColumn<bool>("runInGbk");
        QTest::newRow("run under zh_CN.GBK, undone under C.UTF-8") << true;
        QTest::newRow("run under C.UTF-8, undone under zh_CN.GBK") << false;
    }
    void undoUnderAnotherLocale()
    {
        QFETCH(bool, runInGbk);
        QUILLMARK_NEED_GBK_LOCALE();
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QStringList names{u"照片一.JPG"_s, u"照片二.JPG"_s};
        makeFiles(dir.path(), names);
        const QStringList rename{u"rename"_s, dir.path(), u"--replace"_s, u"照片"_s, u"相片"_s};
        QCOMPARE((runInGbk ? quillmarkInGbk(rename) : quillmark(rename)).status, 0);
        QCOMPARE(entries(dir.path()),
                 (QStringList{u"QuillmarkLog.txt"_s, u"相片一.JPG"_s, u"相片二.JPG"_s}));

        const QStringList undo{u"undo"_s, dir.path()};
        for (const bool dryRun : {true, false}) {
            const Result r = runInGbk ? quillmark(undo + QStringList(dryRun ? 1 : 0, u"--dry-run"_s))
                                      : quillmarkInGbk(undo + QStringList(dryRun ? 1 : 0, u"--dry-run"_s));
            QCOMPARE(r.status, 0);
            QStringList predicted = r.out;
            predicted.sort(); // the run's order is its locale's
            if (dryRun)
                QCOMPARE(predicted, (QStringList{u"相片一.JPG -> 照片一.JPG"_s, u"相片二.JPG -> 照片二.JPG"_s}));
        }
        QCOMPARE(entries(dir.path()), (QStringList{u"QuillmarkLog.txt"_s} + names));
        for (const QString &name : names)
            QCOMPARE(contentOf(dir.path() + u'/' + name), name);
    }

    // FOLDER is the folder the system means: a link is followed before the ".." after it, as
    // by cd and ls, for the rename, its dry run and the list alike.
    void folderAsTheSystemResolvesIt()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QString here = dir.path() + u"/here"_s, there = dir.path() + u"/there"_s;
        QVERIFY(QDir().mkpath(here) && QDir().mkpath(there + u"/inner"_s));
        makeFiles(here, {u"h.JPG"_s});
        makeFiles(there, {u"t.JPG"_s});
        QUILLMARK_MAKE_SYMLINK(there + u"/inner"_s, here + u"/link"_s);
        const QString path = u"here/link/.."_s; // relative, from the temporary folder

        const Result dry = quillmark({u"rename"_s, path, u"--number"_s, u"x"_s, u"--dry-run"_s},
                                     dir.path());
        QCOMPARE(dry.status, 0);
        QCOMPARE(dry.out, QStringList{u"t.JPG -> x0.JPG"_s});

        const Result list = quillmark({u"list"_s, path, u"--name"_s, u"清单"_s}, dir.path());
        QCOMPARE(list.status, 0);
        QCOMPARE(writtenText(there + u"/清单.txt"_s),
                 joinPath(toFolderPath(there), u"*.JPG文件清单：\r\n1.t.JPG\r\n"_s));

        const Result real = quillmark({u"rename"_s, path, u"--number"_s, u"x"_s}, dir.path());
        QCOMPARE(real.status, 0);
        QCOMPARE(entries(there),
                 (QStringList{u"QuillmarkLog.txt"_s, u"inner"_s, u"x0.JPG"_s, u"清单.txt"_s}));
        QCOMPARE(entries(here), (QStringList{u"h.JPG"_s, u"link"_s}));
    }

    // A FOLDER that names no folder that can be read: one line naming it and why, exit 2,
    // nothing touched; never taken for an empty folder.
    void folderThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("path"); // under the temporary folder
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("asNobody");
        QTest::newRow("not there") << u"absent"_s << u"no such folder"_s << false;
        QTest::newRow("a file") << u"a.JPG"_s << u"a part of the path is not a folder"_s << false;
        QTest::newRow("through a file")
            << u"a.JPG/.."_s << u"a part of the path is not a folder"_s << false;
        QTest::newRow("a dangling link") << u"dangling"_s << u"no such folder"_s << false;
        QTest::newRow("a folder this user cannot read")
            << u"closed"_s << u"permission denied"_s << true;
    }
    void folderThatCannotBeUsed()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QFETCH(bool, asNobody);
        if (asNobody && !runsAsRoot())
            QSKIP("needs root, to run the program as a user the folder is closed to");
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner
                                          | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        makeFiles(dir.path(), {u"a.JPG"_s});
        if (path == u"dangling"_s)
            QUILLMARK_MAKE_SYMLINK(dir.path() + u"/nowhere"_s, dir.path() + u"/dangling"_s);
        QVERIFY(QDir().mkdir(dir.path() + u"/closed"_s));
        QVERIFY(QFile::setPermissions(dir.path() + u"/closed"_s, QFile::ReadOwner
                                          | QFile::WriteOwner | QFile::ExeOwner));
        const QStringList wrapper = asNobody
            ? QStringList{u"setpriv"_s, u"--reuid=nobody"_s, u"--regid=nogroup"_s,
                          u"--clear-groups"_s}
            : QStringList();
        const QStringList before = entries(dir.path());
        const QString folder = dir.path() + u'/' + path;
        // Windows takes ".." by the path's text, so a file on the way stands in no folder's way.
        if (resolveFolder(folder).has_value())
            QSKIP("this system takes the path to a folder that can be used");
        for (const QStringList &args :
             {QStringList{u"rename"_s, folder, u"--number"_s, u"x"_s},
              QStringList{u"rename"_s, folder, u"--number"_s, u"x"_s, u"--dry-run"_s},
              QStringList{u"list"_s, folder, u"--name"_s, u"l"_s},
              QStringList{u"undo"_s, folder}}) {
            const Result r = quillmark(args, QString(), wrapper);
            QCOMPARE(r.status, 2);
            QVERIFY(r.out.isEmpty());
            QCOMPARE(r.err, u"quillmark: FOLDER "_s + folder + u": "_s + reason + u'\n');
        }
        QCOMPARE(entries(dir.path()), before);
    }

    // A reader that takes the first line and goes ("| head -1") stops no run half-way: every
    // file is renamed and logged, and the run keeps the status it earned.
    void closedOutputNeverStopsARun()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        // 5 collisions in 11 files print far more lines than a pipe holds, among the renames
        // (11 000 files; fewer where the run asks for fewer).
        const qsizetype count = manyFiles(11000), collisions = count * 5 / 11;
        QStringList names;
        for (qsizetype i = 0; i < count - collisions; ++i)
            names.append(u"a%1.JPG"_s.arg(i));
        for (qsizetype i = 0; i < collisions; ++i)
            names.append(u"b%1.JPG"_s.arg(i));
        makeFiles(dir.path(), names);
        // The program's output goes into a reader that takes the first line and goes.
        // Both streams, as "2>&1 | head -1": the messages are on standard error.
        QProcess program, reader;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setStandardOutputProcess(&reader);
        const QString firstLine = dir.filePath(u"first line"_s); // no JPG, not in the run
        reader.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(firstLineOption), firstLine});
        program.start(qEnvironmentVariable("QUILLMARK_EXECUTABLE"),
                      {u"rename"_s, dir.path(), u"--replace"_s, u"a"_s, u"b"_s});
        program.closeWriteChannel();
        QVERIFY(reader.waitForFinished(120000));
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 3);
        QFile kept(firstLine);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(outputText(kept.readAll()), u"a0.JPG改名后与b0.JPG同名,故保留原名!\n"_s);
        kept.close();
        QVERIFY(kept.remove());
        const QStringList logged = logEntries(dir.path());
        QCOMPARE(logged.size(), count - collisions);
        QCOMPARE(logged.filter(u"，因重名未执行！"_s).size(), collisions);
        QStringList after = entries(dir.path());
        QCOMPARE(after.size(), count + 1);
        after.removeIf([](const QString &name) { return !name.startsWith(u'b'); });
        QCOMPARE(after.size(), count - collisions); // b0 on, one for each a
    }

    // Under zh_CN.GBK the arguments are read in the code page the output and the files are
    // written in (on Windows they come as UTF-16, the files in the ANSI code page, GBK): Chinese
    // works in every text and in FOLDER.
    void chineseArgumentsUnderGbk_data()
    {
        QTest::addColumn<QStringList>("options"); // after the command and FOLDER
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("after"); // the folder's entries, the log aside
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("written"); // a line of the log or the list file, read as GBK
        const QStringList ab{u"a.JPG"_s, u"b.JPG"_s};
        QTest::newRow("prefix") << QStringList{u"rename"_s, u"--number"_s, u"照片"_s} << ab
                                << QStringList{u"照片0.JPG"_s, u"照片1.JPG"_s} << QStringList()
                                << 0 << u"\r\nb.JPG改名为照片1.JPG！\r\n"_s;
        QTest::newRow("search and replacement")
            << QStringList{u"rename"_s, u"--replace"_s, u"照"_s, u"相"_s}
            << QStringList{u"照a.JPG"_s, u"b.JPG"_s} << QStringList{u"b.JPG"_s, u"相a.JPG"_s}
            << QStringList() << 0 << u"\r\n照a.JPG改名为相a.JPG！\r\n"_s;
        QTest::newRow("fill") << QStringList{u"rename"_s, u"--fill"_s, u"零"_s}
                              << QStringList{u"a.JPG"_s, u"bb.JPG"_s}
                              << QStringList{u"bb.JPG"_s, u"零a.JPG"_s} << QStringList() << 0
                              << u"\r\na.JPG改名为零a.JPG！\r\n"_s;
        QTest::newRow("pattern") << QStringList{u"rename"_s, u"--pattern"_s, u"*.文"_s,
                                                u"--number"_s, u"n"_s}
                                 << QStringList{u"a.文"_s, u"b.JPG"_s}
                                 << QStringList{u"b.JPG"_s, u"n0.文"_s} << QStringList() << 0
                                 << u"\r\na.文改名为n0.文！\r\n"_s;
        const QString listHeader =
            QString(folderSeparator()) + joinPath(u"照片夹"_s, u"*.JPG文件清单：\r\n"_s);
        QTest::newRow("list name") << QStringList{u"list"_s, u"--name"_s, u"清单"_s} << ab
                                   << QStringList{u"a.JPG"_s, u"b.JPG"_s, u"清单.txt"_s}
                                   << QStringList() << 0 << listHeader;
        QTest::newRow("a message in GBK")
            << QStringList{u"rename"_s, u"--number"_s, u"照片?"_s} << ab << ab
            << QStringList{u"文件名不能包含下列任何字符 / \\ : * ? < > | \""_s} << 1 << QString();
    }
    void chineseArgumentsUnderGbk()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, files);
        QFETCH(QStringList, after);
        QFETCH(QStringList, out);
        QFETCH(int, status);
        QFETCH(QString, written);
        QUILLMARK_NEED_GBK_LOCALE();
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QString folder = dir.path() + u"/照片夹"_s; // FOLDER itself in Chinese
        QVERIFY(QDir().mkdir(folder));
        makeFiles(folder, files);

        QStringList arguments = options;
        arguments.insert(1, folder);
        const Result r = quillmarkInGbk(arguments);
        QCOMPARE(r.messages, out);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.status, status);
        QStringList left = entries(folder);
        left.removeAll(u"QuillmarkLog.txt"_s);
        QCOMPARE(left, after);
        if (written.isEmpty())
            return;
        QFile file(folder + (options[0] == u"list"_s ? u"/清单.txt"_s : u"/QuillmarkLog.txt"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = CodePage("GBK").decode(file.readAll());
        QVERIFY2(text.contains(written), qPrintable(text));
    }

    void listWritesAsksAndOverwrites()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        makeFiles(dir.path(), {u"B.JPG"_s, u"a.b.JPG"_s});
        const QStringList args{u"list"_s, dir.path(), u"--name"_s, u"清单"_s, u"--no-extension"_s};
        const QString listPath = dir.path() + u"/清单.txt"_s;

        const Result first = quillmark(args);
        QCOMPARE(first.status, 0);
        QVERIFY(first.out.isEmpty());
        QCOMPARE(first.err, QString());
        const QString written = writtenText(listPath);
        // The header names the folder in the system's folder path form.
        QCOMPARE(written,
                 joinPath(toFolderPath(dir.path()), u"*.JPG文件清单：\r\n1.a.b\r\n2.B\r\n"_s));

        makeFiles(dir.path(), {u"c.JPG"_s});
        const Result declined = quillmark(args);
        QCOMPARE(declined.status, 1);
        QCOMPARE(declined.messages, QStringList{u"清单.txt 已存在，是否覆盖？"_s});
        QCOMPARE(writtenText(listPath), written);

        const Result replaced = quillmark(args + QStringList{u"--overwrite"_s});
        QCOMPARE(replaced.status, 0);
        QCOMPARE(replaced.messages, QStringList{u"清单.txt 已存在，是否覆盖？"_s});
        QVERIFY(writtenText(listPath).endsWith(u"3.c\r\n"_s));
    }

    void listChecksAndFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::newRow("empty name") << QString() << 1;
        QTest::newRow("name too long") << QString(300, u'l') << 3;
        QTest::newRow("name with a separator") << u"a/../escape"_s << 3;
        // A hidden name where the system hides by name (POSIX), refused at the check; elsewhere
        // a name with a separator.
        QTest::newRow("name climbing out first")
            << u"../escape"_s << (isHiddenName(u"../escape"_s) ? 1 : 3);
    }
    void listChecksAndFailures()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QTemporaryDir parent;
        QVERIFY2(parent.isValid(), qPrintable(parent.errorString()));
        const QString folder = parent.path() + u"/photos"_s;
        QVERIFY(QDir().mkdir(folder));
        makeFiles(folder, {u"a.JPG"_s});
        const Result r = quillmark({u"list"_s, folder, u"--name"_s, name});
        QCOMPARE(r.status, status);
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(entries(folder), QStringList{u"a.JPG"_s});
        QCOMPARE(entries(parent.path()), QStringList{u"photos"_s});
    }
};

// Started with firstLineOption and a file, this program is the reader that takes the first line
// of its input and goes, as "| head -n 1" does, on every system; it keeps the line in the file
// (a file, not its own output, which Windows would write in text mode).
int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], firstLineOption) == 0) {
        QFile in, kept(QString::fromLocal8Bit(argv[2]));
        if (!in.open(stdin, QIODevice::ReadOnly) || !kept.open(QIODevice::WriteOnly))
            return 1;
        kept.write(in.readLine());
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestCommandLine test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_commandline.moc"
