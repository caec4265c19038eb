// The installed program: "cmake --install" into a temporary prefix puts every file where the
// desktop looks for it, the validators accept the desktop entry and the metainfo, the files say
// what the program says of itself, the bash completion offers what the usage names, and the
// Debian package holds the same files and declares what the program needs.

#include "pane/filepattern.h"
#include "photofiles.h"
#include "programversion.h"
#include "ui/apptitle.h"
#include "ui/windowapp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.closeWriteChannel();
    Run r;
    if (!process.waitForFinished(240000)) {
        r.err = program + u": "_s + process.errorString();
        return r;
    }
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

QByteArray contentOfBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The "Key=value" lines of a desktop entry's main group.
QMap<QString, QString> desktopKeys(const QString &path)
{
    QMap<QString, QString> keys;
    for (const QString &line : contentOf(path).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !line.startsWith(u'#'))
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// Every option a usage text names, "--help" and "-h" among them.
QSet<QString> optionsIn(const QString &usage)
{
    QSet<QString> options;
    static const QRegularExpression option(u"--[a-z][a-z-]*|(?<![\\w-])-[a-zA-Z]\\b"_s);
    for (const auto &match : option.globalMatch(usage))
        options.insert(match.captured());
    return options;
}

// The commands a usage text names ("  quillmark rename FOLDER ...").
QStringList commandsIn(const QString &usage)
{
    QStringList commands;
    static const QRegularExpression command(u"^  quillmark ([a-z]+) "_s,
                                            QRegularExpression::MultilineOption);
    for (const auto &match : command.globalMatch(usage))
        commands.append(match.captured(1));
    commands.sort();
    return commands;
}

// Every file below folder, as paths relative to it.
QSet<QString> filesBelow(const QString &folder)
{
    QSet<QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(folder).relativeFilePath(it.next()));
    return files;
}

const QString desktopEntry = u"share/applications/"_s + programDesktopId() + u".desktop"_s;
const QString metainfo = u"share/metainfo/"_s + programDesktopId() + u".metainfo.xml"_s;
const QString manPage = u"share/man/man1/quillmark.1.gz"_s;
const QString chineseManPage = u"share/man/zh_CN/man1/quillmark.1.gz"_s;
const QString chineseTranslation = u"share/quillmark/translations/quillmark_zh_CN.qm"_s;
const QString completionScript = u"share/bash-completion/completions/quillmark"_s;
const QString copyright = u"share/doc/quillmark/copyright"_s;

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_prefix;
    QString installed(const QString &relative) const { return m_prefix->filePath(relative); }
    QString executable() const { return installed(u"bin/quillmark"_s); }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        m_prefix = std::make_unique<QTemporaryDir>();
        QVERIFY2(m_prefix->isValid(), qPrintable(m_prefix->errorString()));
        const Run r = run(QStringLiteral(CMAKE_COMMAND),
                          {u"--install"_s, QStringLiteral(QUILLMARK_BUILD_DIR), u"--prefix"_s,
                           m_prefix->path()});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
    }

    void installsEveryFile_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList paths{
            u"bin/quillmark"_s, QStringLiteral(QUILLMARK_INSTALLED_MODULE),
            QStringLiteral(QUILLMARK_INSTALLED_CAPTURE_MODULE), desktopEntry, metainfo,
            manPage, chineseManPage, chineseTranslation, completionScript, copyright,
            u"share/icons/hicolor/scalable/apps/%1.svg"_s.arg(programDesktopId())};
        for (const QString &path : paths)
            QTest::newRow(qPrintable(path)) << path;
    }
    void installsEveryFile()
    {
        QFETCH(QString, path);
        const QFileInfo file(installed(path));
        QVERIFY2(file.isFile(), qPrintable(path));
        QVERIFY(file.size() > 0);
        QCOMPARE(file.isExecutable(), path.startsWith(u"bin/"_s));
    }

    // The installed program finds its installed window module: without a display it is the
    // window's own answer that comes, not the word that the module is missing.
    void windowStartsFromTheInstalledModule()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.start(executable(), {});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), noDisplayStatus);
        const QByteArray error = process.readAllStandardError();
        QVERIFY2(error.startsWith("quillmark: no display found"), error.constData());
    }

    // The installed program finds its installed capture-time module: a PNG's capture time
    // (read by exiv2) places it, and no word says the module is missing.
    void captureTimesFromTheInstalledModule()
    {
        QTemporaryDir folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        const QDateTime noon(QDate(2026, 7, 1), QTime(12, 0));
        QVERIFY(writePhoto(folder.filePath(u"a.png"_s),
                           pngWithExif({"2026:07:01 10:00:00", {}, {}}), noon));
        QVERIFY(writePhoto(folder.filePath(u"b.JPG"_s),
                           jpegWithExif({"2026:07:01 11:00:00", {}, {}}), noon.addSecs(-3 * 3600)));
        const Run r = run(executable(), {u"list"_s, folder.path(), u"--pattern"_s, u"*"_s,
                                         u"--order"_s, u"taken"_s, u"--name"_s, u"list"_s});
        QVERIFY2(r.status == 0 && r.err.isEmpty(), qPrintable(r.err));
        QFile list(folder.filePath(u"list.txt"_s));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QVERIFY2(list.readAll().endsWith("\r\n1.a.png\r\n2.b.JPG\r\n"), "not in capture order");
    }

    // The desktop's icon at every size is the very image the window shows at that size.
    void iconsAreTheWindowsAtEverySize_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%d px", size) << size;
    }
    void iconsAreTheWindowsAtEverySize()
    {
        QFETCH(int, size);
        const QString path = u"share/icons/hicolor/%1x%1/apps/%2.png"_s.arg(size).arg(
            programDesktopId());
        const QImage desktop(installed(path));
        QVERIFY2(!desktop.isNull(), qPrintable(path));
        QCOMPARE(desktop.size(), QSize(size, size));
        const QImage window(u":/icons/quillmark-%1.png"_s.arg(size));
        QCOMPARE(desktop, window);
    }

    void validatorsAccept_data()
    {
        QTest::addColumn<QString>("validator");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop-file-validate") << u"desktop-file-validate"_s
                                               << QStringList{desktopEntry};
        QTest::newRow("appstreamcli validate")
            << u"appstreamcli"_s << QStringList{u"validate"_s, u"--no-net"_s, metainfo};
    }
    void validatorsAccept()
    {
        QFETCH(QString, validator);
        QFETCH(QStringList, arguments);
        QVERIFY2(!QStandardPaths::findExecutable(validator).isEmpty(),
                 qPrintable(validator + u" is not installed (./build.sh installs it)"_s));
        for (QString &a : arguments) {
            if (a.startsWith(u"share/"_s))
                a = installed(a);
        }
        const Run r = run(validator, arguments);
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
    }

    // The entry starts the installed program, on the folder a file manager hands it ("Open
    // with" on a folder), and names the icon and the window class the program gives itself.
    // It offers itself for folders, never makes itself their default: that is the user's
    // choice and the desktop's (mimeapps.list), which no package sets.
    void desktopEntryNamesTheProgram()
    {
        const QMap<QString, QString> keys = desktopKeys(installed(desktopEntry));
        QCOMPARE(keys.value(u"Exec"_s), u"quillmark %f"_s);
        QCOMPARE(keys.value(u"MimeType"_s), u"inode/directory;"_s);
        QVERIFY(!keys.contains(u"NoDisplay"_s));
        QCOMPARE(keys.value(u"Icon"_s), programDesktopId());
        QCOMPARE(keys.value(u"StartupWMClass"_s), applicationTitle());
        QCOMPARE(keys.value(u"Name"_s), applicationTitle());
        QCOMPARE(keys.value(u"Categories"_s), u"Utility;FileTools;"_s);
        for (const QString &key : {u"Name"_s, u"GenericName"_s, u"Comment"_s}) {
            QVERIFY2(!keys.value(key).isEmpty(), qPrintable(key));
            QVERIFY2(!keys.value(key + u"[zh_CN]"_s).isEmpty(), qPrintable(key));
        }
    }

    void metainfoNamesThisRelease()
    {
        QFile file(installed(metainfo));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList releases, launchables, screenshots, licences, homepages;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"release")
                releases.append(xml.attributes().value(u"version"_s).toString());
            else if (xml.name() == u"launchable")
                launchables.append(xml.readElementText());
            else if (xml.name() == u"image")
                screenshots.append(xml.readElementText());
            else if (xml.name() == u"url")
                homepages.append(xml.readElementText());
            else if (xml.name() == u"project_license")
                licences.append(xml.readElementText());
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(releases.value(0), programVersion());
        QCOMPARE(licences, QStringList{u"GPL-3.0-or-later"_s});
        QCOMPARE(launchables, QStringList{programDesktopId() + u".desktop"_s});
        // A screenshot only on a real homepage (none is made up), and then the one in the tree.
        const QString homepage = QStringLiteral(QUILLMARK_HOMEPAGE);
        QCOMPARE(homepages, homepage.isEmpty() ? QStringList() : QStringList{homepage});
        QCOMPARE(screenshots.size(), homepage.isEmpty() ? 0 : 1);
        for (const QString &screenshot : screenshots)
            QCOMPARE(screenshot, homepage + u"/docs/screenshot.png"_s);
        QVERIFY(QFile::exists(QStringLiteral(QUILLMARK_SOURCE_DIR) + u"/docs/screenshot.png"_s));
    }

    // The man page documents every option the usage names, this version, the default pattern
    // and the status of a window without a display.
    void manPageAgreesWithTheUsage()
    {
        const Run page = run(u"gzip"_s, {u"-dc"_s, installed(manPage)});
        QCOMPARE(page.status, 0);
        const QString text = QString(page.out).replace(u"\\-"_s, u"-"_s);
        const Run usage = run(executable(), {u"--help"_s});
        QCOMPARE(usage.status, 0);
        const QSet<QString> options = optionsIn(usage.out);
        QVERIFY(options.contains(u"--dry-run"_s));
        for (const QString &option : options)
            QVERIFY2(text.contains(option), qPrintable(option));
        const QStringList commands = commandsIn(usage.out);
        QVERIFY(commands.contains(u"rename"_s));
        for (const QString &command : commands)
            QVERIFY2(text.contains(u".B quillmark "_s + command + u'\n'), qPrintable(command));
        QVERIFY(text.contains(u"\"Quillmark "_s + programVersion() + u'"'));
        QVERIFY(text.contains(u"\\(dq"_s + startPattern.toString() + u"\\(dq"_s));
        QVERIFY(text.contains(u".B %1\n"_s.arg(noDisplayStatus)));
    }

    // The Chinese page documents every option the Chinese usage names, and the installed
    // program finds its installed translation: its help is Chinese under a Chinese locale.
    void chineseManPageAgreesWithTheChineseUsage()
    {
        const Run page = run(u"gzip"_s, {u"-dc"_s, installed(chineseManPage)});
        QCOMPARE(page.status, 0);
        const QString text = QString(page.out).replace(u"\\-"_s, u"-"_s);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LC_ALL"_s, u"zh_CN.UTF-8"_s);
        program.setProcessEnvironment(env);
        program.start(executable(), {u"--help"_s});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        const QString usage = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(usage.startsWith(u"用法："_s), qPrintable(usage));
        for (const QString &option : optionsIn(usage))
            QVERIFY2(text.contains(option), qPrintable(option));
        for (const QString &command : commandsIn(usage))
            QVERIFY2(text.contains(u".B quillmark "_s + command + u'\n'), qPrintable(command));
        QVERIFY(text.contains(u".SH 用法"_s));
        QVERIFY(text.contains(u"\\(dq"_s + startPattern.toString() + u"\\(dq"_s));
    }

    void completion_data()
    {
        QTest::addColumn<QStringList>("words"); // the last one is being typed
        // "commands": every command the usage names; "options": every option the usage of
        // words[0] names.
        QTest::addColumn<QStringList>("offered");
        // The first word is a command, or a folder or file the window opens.
        QTest::newRow("a command") << QStringList{u""_s}
                                   << QStringList{u"commands"_s, u"-h"_s, u"--help"_s, u"-V"_s,
                                                  u"--version"_s, u"help"_s, u"-dash"_s,
                                                  u"my photos"_s, u"photos"_s, u"plain.txt"_s,
                                                  u"照片 2026"_s};
        QTest::newRow("a folder to open") << QStringList{u"ph"_s} << QStringList{u"photos"_s};
        QTest::newRow("a file to open") << QStringList{u"pl"_s} << QStringList{u"plain.txt"_s};
        QTest::newRow("a spaced folder to open") << QStringList{u"my"_s}
                                                 << QStringList{u"my photos"_s};
        QTest::newRow("an option first") << QStringList{u"--"_s}
                                         << QStringList{u"--help"_s, u"--version"_s};
        QTest::newRow("rename options") << QStringList{u"rename"_s, u"--"_s}
                                        << QStringList{u"options"_s};
        QTest::newRow("undo options") << QStringList{u"undo"_s, u"photos"_s, u"-"_s}
                                      << QStringList{u"options"_s};
        QTest::newRow("list options") << QStringList{u"list"_s, u"photos"_s, u"--"_s}
                                      << QStringList{u"options"_s};
        QTest::newRow("help topics") << QStringList{u"help"_s, u""_s}
                                     << QStringList{u"commands"_s};
        QTest::newRow("a folder") << QStringList{u"rename"_s, u"p"_s}
                                  << QStringList{u"photos"_s};
        QTest::newRow("a folder after its options")
            << QStringList{u"list"_s, u"--name"_s, u"l"_s, u"--overwrite"_s, u""_s}
            << QStringList{u"-dash"_s, u"my photos"_s, u"photos"_s, u"照片 2026"_s};
        QTest::newRow("a dash folder after --")
            << QStringList{u"rename"_s, u"--number"_s, u"x"_s, u"--"_s, u"-"_s}
            << QStringList{u"-dash"_s};
        // A folder name with blanks or Chinese characters is one word, as typed or quoted.
        QTest::newRow("a spaced folder") << QStringList{u"rename"_s, u"my"_s}
                                         << QStringList{u"my photos"_s};
        QTest::newRow("a spaced folder, its blank typed")
            << QStringList{u"undo"_s, u"my\\ p"_s} << QStringList{u"my photos"_s};
        QTest::newRow("a spaced folder in quotes")
            << QStringList{u"undo"_s, u"\"my"_s} << QStringList{u"my photos"_s};
        QTest::newRow("a Chinese folder") << QStringList{u"rename"_s, u"照"_s}
                                          << QStringList{u"照片 2026"_s};
        QTest::newRow("no offer for a value")
            << QStringList{u"rename"_s, u"--number"_s, u""_s} << QStringList{};
        QTest::newRow("no offer for the second value of --replace")
            << QStringList{u"rename"_s, u"--replace"_s, u"cad"_s, u""_s} << QStringList{};
        QTest::newRow("no offer after --replace=")
            << QStringList{u"rename"_s, u"--replace"_s, u"="_s, u"cad"_s, u""_s}
            << QStringList{};
        QTest::newRow("the orders")
            << QStringList{u"rename"_s, u"--order"_s, u""_s}
            << QStringList{u"modified"_s, u"name"_s, u"taken"_s};
        QTest::newRow("an order after --order=")
            << QStringList{u"list"_s, u"photos"_s, u"--order"_s, u"="_s, u"t"_s}
            << QStringList{u"taken"_s};
        QTest::newRow("a folder after --order's value")
            << QStringList{u"rename"_s, u"--order"_s, u"taken"_s, u"ph"_s}
            << QStringList{u"photos"_s};
        QTest::newRow("a folder after --pattern=")
            << QStringList{u"rename"_s, u"--pattern"_s, u"="_s, u"*.txt"_s, u"ph"_s}
            << QStringList{u"photos"_s};
    }
    void completion()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, offered);
        if (offered.removeOne(u"commands"_s)) {
            const Run usage = run(executable(), {u"--help"_s});
            QCOMPARE(usage.status, 0);
            offered += commandsIn(usage.out);
        }
        if (offered.removeOne(u"options"_s)) {
            const Run usage = run(executable(), {words[0], u"--help"_s});
            QCOMPARE(usage.status, 0);
            // Those that the word typed so far begins.
            for (const QString &option : optionsIn(usage.out)) {
                if (option.startsWith(words.last()))
                    offered.append(option);
            }
        }
        offered.sort();
        QTemporaryDir folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        QVERIFY(QDir(folder.path()).mkdir(u"photos"_s));
        QVERIFY(QDir(folder.path()).mkdir(u"-dash"_s));
        QVERIFY(QDir(folder.path()).mkdir(u"my photos"_s));
        QVERIFY(QDir(folder.path()).mkdir(u"照片 2026"_s));
        QFile file(folder.filePath(u"plain.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // The words go through the environment, so no quoting of them is needed.
        QStringList commandWords{u"quillmark"_s};
        commandWords += words;
        QString script = u"source \"$COMPLETION\"; COMP_WORDS=("_s;
        for (qsizetype i = 0; i < commandWords.size(); ++i)
            script += u"\"$W%1\" "_s.arg(i);
        script += u"); COMP_CWORD=%1; _quillmark; printf '%s\\n' \"${COMPREPLY[@]}\""_s.arg(
            commandWords.size() - 1);
        QProcess bash;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"COMPLETION"_s, installed(completionScript));
        for (qsizetype i = 0; i < commandWords.size(); ++i)
            env.insert(u"W%1"_s.arg(i), commandWords[i]);
        bash.setProcessEnvironment(env);
        bash.setWorkingDirectory(folder.path());
        bash.start(u"bash"_s, {u"--norc"_s, u"-c"_s, script});
        QVERIFY(bash.waitForFinished(30000));
        QCOMPARE(bash.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(bash.readAllStandardError()), QString());
        QStringList got = QString::fromUtf8(bash.readAllStandardOutput())
                              .split(u'\n', Qt::SkipEmptyParts);
        for (QString &g : got) {
            if (g.endsWith(u'/'))
                g.chop(1);
        }
        got.sort();
        QCOMPARE(got, offered);
    }

    // The package as "./build.sh package" makes it, from two clones of this commit in two
    // different folders: the same bytes both times; lintian finds no error or warning;
    // hardening-check passes both of its programs; it holds what the install puts under /usr
    // and declares what the program needs, and no made-up address.
    void debianPackage()
    {
#ifdef QUILLMARK_SANITIZED_BUILD
        QSKIP("the package is built apart from this build; the plain build's test makes it");
#endif
        for (const QString &tool : {u"git"_s, u"lintian"_s, u"hardening-check"_s, u"dpkg-deb"_s})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     qPrintable(tool + u" is not installed (./build.sh installs it)"_s));
        if (!QFileInfo::exists(QStringLiteral(QUILLMARK_SOURCE_DIR "/.git")))
            QSKIP("the sources are not a git clone: the package is made from a commit");
        QTemporaryDir root;
        QVERIFY2(root.isValid(), qPrintable(root.errorString()));
        const QStringList sources{root.filePath(u"one/quillmark"_s),
                                  root.filePath(u"two/somewhere else/src"_s)};
        std::array<QProcess, 2> makers;
        for (int i = 0; i < 2; ++i) {
            const Run clone = run(u"git"_s, {u"clone"_s, u"--quiet"_s,
                                             QStringLiteral(QUILLMARK_SOURCE_DIR), sources[i]});
            QVERIFY2(clone.status == 0, qPrintable(clone.err));
            // Both at once, four compilers each, beside the other tests.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"CMAKE_BUILD_PARALLEL_LEVEL"_s, u"4"_s);
            makers[i].setProcessEnvironment(env);
            // The build's lines go to a file: a pipe nobody reads while the other is awaited
            // would fill up and stop that build.
            makers[i].setStandardErrorFile(root.filePath(u"make-%1.log"_s.arg(i)));
            makers[i].start(sources[i] + u"/dist/debian/make-package.sh"_s,
                            {sources[i] + u"/out"_s});
        }
        QStringList debs;
        for (QProcess &maker : makers) {
            QVERIFY(maker.waitForFinished(1200000));
            QVERIFY2(maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0,
                     contentOfBytes(root.filePath(u"make-%1.log"_s.arg(&maker - makers.data())))
                         .right(4000)
                         .constData());
            // The package's path is the script's last line.
            const QString path = QString::fromUtf8(maker.readAllStandardOutput()).trimmed();
            debs.append(path.section(u'\n', -1));
            QVERIFY2(QFileInfo(debs.last()).isFile(), qPrintable(path));
        }
        const QString deb = debs[0];
        QVERIFY2(QFileInfo(deb).fileName().startsWith(u"quillmark_"_s + programVersion() + u'-'),
                 qPrintable(deb));
        const QByteArray bytes = contentOfBytes(deb);
        QVERIFY(!bytes.isEmpty());
        QVERIFY2(contentOfBytes(debs[1]) == bytes, "two clones made different packages");

        const Run lintian = run(u"lintian"_s, {u"--fail-on"_s, u"error,warning"_s, deb});
        QVERIFY2(lintian.status == 0, qPrintable(lintian.out + lintian.err));

        const QString unpacked = root.filePath(u"unpacked"_s);
        const Run extract = run(u"dpkg-deb"_s, {u"--extract"_s, deb, unpacked});
        QVERIFY2(extract.status == 0, qPrintable(extract.err));
        QCOMPARE(filesBelow(unpacked + u"/usr"_s), filesBelow(m_prefix->path()));
        // Debian 12's C library start files carry no control flow protection note, so no
        // program linked there can have it: that one check is left out.
        const Run hardening = run(u"hardening-check"_s,
                                  {u"--nocfprotection"_s, unpacked + u"/usr/bin/quillmark"_s,
                                   unpacked + u"/usr/"_s + QStringLiteral(QUILLMARK_INSTALLED_MODULE)});
        QVERIFY2(hardening.status == 0, qPrintable(hardening.out + hardening.err));
        // The capture-time module's own code copies only into buffers whose size is known at
        // run time, which no fortified call can check: hardening-check counts its plain memcpy
        // as unprotected. Every other check holds for it.
        const Run captureHardening = run(u"hardening-check"_s,
                                         {u"--nocfprotection"_s, u"--nofortify"_s,
                                          unpacked + u"/usr/"_s + QStringLiteral(QUILLMARK_INSTALLED_CAPTURE_MODULE)});
        QVERIFY2(captureHardening.status == 0, qPrintable(captureHardening.out + captureHardening.err));

        const auto field = [&](const QString &name) {
            return run(u"dpkg-deb"_s, {u"--field"_s, deb, name}).out.trimmed();
        };
        const QString depends = field(u"Depends"_s);
        for (const QString &package : {u"libqt6core6 "_s, u"libqt6gui6 "_s, u"libqt6widgets6 "_s,
                                       u"fonts-noto-cjk | fonts-wqy-microhei,"_s,
                                       u"qt6-translations-l10n,"_s})
            QVERIFY2(depends.contains(package), qPrintable(depends));
        QVERIFY2(!depends.contains(u"qt6-qpa-plugins"_s), qPrintable(depends));
        QCOMPARE(field(u"Recommends"_s), u"qt6-wayland"_s);
        const QString control = run(u"dpkg-deb"_s, {u"--info"_s, deb}).out;
        QVERIFY2(!control.contains(u"example.org"_s), qPrintable(control));
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
