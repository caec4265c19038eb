// The per-user installer, run as an administrator or a script runs it (/S): it puts the folder
// the zip holds under %LOCALAPPDATA%\Programs\Quillmark, adds the Start-menu shortcut, the
// Explorer menu on a folder and on a folder's background (whose command hands the folder over
// whole, a drive root too) and the Apps & features entry; the installed program runs, exiv2 and
// all, from its own folder; its uninstaller takes every file and key away again.
//
// QUILLMARK_INSTALLER names the installer and QUILLMARK_WINDOWS_FOLDER the folder it was made
// from (the wine test run gives both). The test installs for the user running it, so it leaves
// alone a machine where Quillmark is installed already.

#include "photofiles.h"
#include "programversion.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

using namespace Qt::StringLiterals;

namespace {

const QString uninstallKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmark"_s;
const QString folderVerb = u"Software\\Classes\\Directory\\shell\\Quillmark"_s;
const QString backgroundVerb = u"Software\\Classes\\Directory\\Background\\shell\\Quillmark"_s;

const wchar_t *wide(const QString &text) { return reinterpret_cast<const wchar_t *>(text.utf16()); }

QString knownFolder(REFKNOWNFOLDERID id)
{
    wchar_t *path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    return folder;
}

bool keyExists(const QString &key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(key), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// A string value of a key of the user's registry; nullopt when it is not there.
std::optional<QString> registryText(const QString &key, const QString &name = {})
{
    DWORD size = 0;
    const wchar_t *value = name.isEmpty() ? nullptr : wide(name);
    if (RegGetValueW(HKEY_CURRENT_USER, wide(key), value, RRF_RT_REG_SZ, nullptr, nullptr, &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, wide(key), value, RRF_RT_REG_SZ, nullptr, text.data(), &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    return QString::fromWCharArray(text.c_str());
}

// A command line as every program started with it reads it (the C runtime's rules).
QStringList argumentsOf(const QString &commandLine)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(wide(commandLine), &count);
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QString::fromWCharArray(arguments[i]));
    LocalFree(arguments);
    return list;
}

QString fullPath(const QString &path)
{
    wchar_t full[4096];
    const DWORD n = GetFullPathNameW(wide(path), 4096, full, nullptr);
    return n > 0 && n < 4096 ? QString::fromWCharArray(full, n) : QString();
}

// Runs a command line as the system runs it and waits for it; its exit status, or -1.
int runCommandLine(const QString &commandLine)
{
    std::wstring line = commandLine.toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, 120000);
    DWORD status = DWORD(-1);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(status);
}

// The target of a shell link (.lnk), as Explorer follows it.
QString shortcutTarget(const QString &link)
{
    QString target;
    IShellLinkW *shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void **>(&shellLink))))
        return target;
    IPersistFile *file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))) {
        wchar_t path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(wide(QDir::toNativeSeparators(link)), STGM_READ))
            && SUCCEEDED(shellLink->GetPath(path, MAX_PATH, nullptr, 0)))
            target = QString::fromWCharArray(path);
        file->Release();
    }
    shellLink->Release();
    return target;
}

// Every file under folder, by its path relative to it.
QSet<QString> filesUnder(const QString &folder)
{
    QSet<QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(folder).relativeFilePath(it.next()));
    return files;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestInstaller : public QObject
{
    Q_OBJECT

    QString m_installer;
    QString m_folder;
    QString m_installed;
    QString m_shortcut;

private slots:
    void initTestCase()
    {
        QVERIFY(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        m_installer = qEnvironmentVariable("QUILLMARK_INSTALLER");
        m_folder = qEnvironmentVariable("QUILLMARK_WINDOWS_FOLDER");
        if (m_installer.isEmpty() || m_folder.isEmpty())
            QSKIP("QUILLMARK_INSTALLER and QUILLMARK_WINDOWS_FOLDER name no installer (the wine "
                  "test run gives them)");
        QVERIFY2(QFileInfo(m_installer).isFile(), qPrintable(m_installer));
        if (keyExists(uninstallKey))
            QSKIP("Quillmark is installed for this user: the test would replace and remove it");
        m_installed = knownFolder(FOLDERID_LocalAppData) + u"\\Programs\\Quillmark"_s;
        m_shortcut = knownFolder(FOLDERID_Programs) + u"\\Quillmark 批量改名.lnk"_s;
        QVERIFY(!QFileInfo::exists(m_installed));
    }

    void cleanupTestCase() { CoUninitialize(); }

    // In order: each step finds what the one before it left.
    void silentInstall()
    {
        QCOMPARE(runCommandLine(u"\""_s + QDir::toNativeSeparators(m_installer) + u"\" /S"_s), 0);

        // The zip's folder, file for file, and the uninstaller.
        QSet<QString> expected = filesUnder(m_folder);
        QVERIFY(expected.contains(u"quillmark.exe"_s));
        QVERIFY(expected.contains(u"licenses/README.txt"_s));
        expected.insert(u"uninstall.exe"_s);
        QCOMPARE(filesUnder(m_installed), expected);
        for (const QString &file : expected) {
            if (file != u"uninstall.exe")
                QVERIFY2(contentOf(m_installed + u'/' + file) == contentOf(m_folder + u'/' + file),
                         qPrintable(file));
        }

        const QString window = m_installed + u"\\quillmark.exe"_s;
        QCOMPARE(QFileInfo(shortcutTarget(m_shortcut)), QFileInfo(window));

        QCOMPARE(registryText(uninstallKey, u"DisplayName"_s), u"Quillmark 批量改名"_s);
        QCOMPARE(registryText(uninstallKey, u"DisplayVersion"_s), programVersion());
        QCOMPARE(registryText(uninstallKey, u"InstallLocation"_s), m_installed);
        const QStringList uninstall = argumentsOf(registryText(uninstallKey, u"UninstallString"_s)
                                                      .value_or(QString()));
        QCOMPARE(uninstall.size(), 1);
        QCOMPARE(QFileInfo(uninstall[0]), QFileInfo(m_installed + u"\\uninstall.exe"_s));
        QCOMPARE(argumentsOf(registryText(uninstallKey, u"QuietUninstallString"_s)
                                 .value_or(QString()))
                     .value(1),
                 u"/S"_s);
    }

    void explorerMenu_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("folder");
        QTest::newRow("on a folder") << folderVerb << u"%1"_s << u"C:\\照片 2026\\三亚"_s;
        QTest::newRow("on a folder's background") << backgroundVerb << u"%V"_s
                                                  << u"C:\\照片 2026\\三亚"_s;
        // A root ends in "\": before a closing quote that would be read as a quote.
        QTest::newRow("on a drive's background") << backgroundVerb << u"%V"_s << u"C:\\"_s;
        QTest::newRow("on a share") << folderVerb << u"%1"_s << u"\\\\server\\照片\\2026"_s;
    }

    void explorerMenu()
    {
        QFETCH(QString, key);
        QFETCH(QString, placeholder);
        QFETCH(QString, folder);
        QCOMPARE(registryText(key), u"用 Quillmark 批量改名"_s);
        const QString command = registryText(key + u"\\command"_s).value_or(QString());
        QVERIFY2(command.contains(placeholder), qPrintable(command));
        const QStringList arguments = argumentsOf(QString(command).replace(placeholder, folder));
        QCOMPARE(arguments.size(), 2);
        QCOMPARE(QFileInfo(arguments[0]), QFileInfo(m_installed + u"\\quillmark.exe"_s));
        QCOMPARE(fullPath(arguments[1]), folder);
    }

    void installedProgramRuns()
    {
        QProcess console;
        console.start(m_installed + u"\\quillmark.com"_s, {u"--version"_s});
        QVERIFY(console.waitForFinished(60000));
        QCOMPARE(console.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(console.readAllStandardOutput()).trimmed(),
                 u"quillmark "_s + programVersion());

        // The folder as the Explorer menu hands it over is one the program takes, and the
        // installed exiv2 reads the photos' capture times: taken in the reverse of name order.
        QTemporaryDir photos(QDir::tempPath() + u"/照片 XXXXXX"_s);
        QVERIFY(photos.isValid());
        QVERIFY(writeBytes(photos.filePath(u"IMG_0001.JPG"_s),
                           jpegWithExif({"2026:07:01 10:02:00", {}, {}})));
        QVERIFY(writeBytes(photos.filePath(u"IMG_0002.JPG"_s),
                           jpegWithExif({"2026:07:01 10:00:00", {}, {}})));
        const QString command = registryText(folderVerb + u"\\command"_s).value_or(QString());
        const QString handedOver =
            argumentsOf(QString(command).replace(u"%1"_s, QDir::toNativeSeparators(photos.path())))
                .value(1);
        console.start(m_installed + u"\\quillmark.com"_s,
                      {u"rename"_s, handedOver, u"--number"_s, u"三亚"_s, u"--order"_s,
                       u"taken"_s, u"--dry-run"_s});
        QVERIFY(console.waitForFinished(60000));
        QCOMPARE(console.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(console.readAllStandardOutput())
                     .remove(u'\r')
                     .split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{u"IMG_0002.JPG -> 三亚0.JPG"_s, u"IMG_0001.JPG -> 三亚1.JPG"_s}));
    }

    void silentUninstallLeavesNothing()
    {
        const QString quiet = registryText(uninstallKey, u"QuietUninstallString"_s).value_or(QString());
        QCOMPARE(runCommandLine(quiet), 0);
        // The uninstaller goes on from a copy of itself in the temporary folder, so that it can
        // remove its own file: its end is when its work is done.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_installed) && !keyExists(uninstallKey), 60000);
        QVERIFY(!QFileInfo::exists(m_shortcut));
        QVERIFY(!keyExists(folderVerb));
        QVERIFY(!keyExists(backgroundVerb));
    }
};

QTEST_GUILESS_MAIN(TestInstaller)
#include "tst_installer.moc"
