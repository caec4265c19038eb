// What Explorer and the loader read from the Windows files, read back as they read them: each of
// the two executables and the window module carries the program's icon (every size of the
// committed quillmark.ico, image for image), a version resource naming the product, its version
// and what the file is; the executables carry the application manifest.

#include "programversion.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QVersionNumber>
#include <QXmlStreamReader>

#include <map>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// The program's files sit beside the executable the tests are given.
QString programFile(const QString &name)
{
    return QFileInfo(qEnvironmentVariable("QUILLMARK_EXECUTABLE")).dir().filePath(name);
}

const wchar_t *wide(const QString &text) { return reinterpret_cast<const wchar_t *>(text.utf16()); }

// A file loaded for its resources only: nothing of it runs.
class ResourceFile
{
public:
    explicit ResourceFile(const QString &path)
        : m_module(LoadLibraryExW(wide(QDir::toNativeSeparators(path)), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~ResourceFile()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    bool isLoaded() const { return m_module != nullptr; }

    // The resource's bytes; null when the file has none of that type and name.
    QByteArray resource(const wchar_t *type, const wchar_t *name) const
    {
        HRSRC found = FindResourceW(m_module, name, type);
        if (!found)
            return {};
        HGLOBAL loaded = LoadResource(m_module, found);
        const auto *data = static_cast<const char *>(LockResource(loaded));
        return QByteArray(data, qsizetype(SizeofResource(m_module, found)));
    }

    // The name of the first icon group (the one Explorer shows).
    const wchar_t *firstIconGroup() const
    {
        const wchar_t *first = nullptr;
        EnumResourceNamesW(
            m_module, RT_GROUP_ICON,
            [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
                *reinterpret_cast<const wchar_t **>(found) = name;
                return FALSE;
            },
            reinterpret_cast<LONG_PTR>(&first));
        return first;
    }

private:
    HMODULE m_module;
};

quint16 word(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1])) << 8;
}

quint32 dword(const QByteArray &bytes, qsizetype at)
{
    return quint32(word(bytes, at)) | quint32(word(bytes, at + 2)) << 16;
}

// An icon's images by their size in pixels (a stored 0 is 256).
using IconImages = std::map<int, QByteArray>;

// The images of an .ico file: its directory, then each image at its offset.
IconImages imagesOfIconFile(const QByteArray &file)
{
    IconImages images;
    const int count = word(file, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * i;
        const int size = quint8(file[entry]) == 0 ? 256 : quint8(file[entry]);
        images[size] = file.mid(dword(file, entry + 12), dword(file, entry + 8));
    }
    return images;
}

// The images of an executable's icon group: its directory names each image's RT_ICON resource.
IconImages imagesOfIconGroup(const ResourceFile &file)
{
    IconImages images;
    const wchar_t *group = file.firstIconGroup();
    if (!group)
        return images;
    const QByteArray directory = file.resource(RT_GROUP_ICON, group);
    const int count = word(directory, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 14 * i;
        const int size = quint8(directory[entry]) == 0 ? 256 : quint8(directory[entry]);
        images[size] = file.resource(RT_ICON, MAKEINTRESOURCEW(word(directory, entry + 12)));
    }
    return images;
}

// What the version resource holds: the fixed file version and the strings of its one language.
struct VersionInfo
{
    QVersionNumber fileVersion;
    QVersionNumber productVersion;
    std::map<QString, QString> strings;
    QStringList languages; // "080404b0", as the Translation value lists them
};

VersionInfo versionOf(const QString &path)
{
    VersionInfo info;
    const QString native = QDir::toNativeSeparators(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(wide(native), &ignored);
    if (size == 0)
        return info;
    QByteArray block(qsizetype(size), '\0');
    if (!GetFileVersionInfoW(wide(native), 0, size, block.data()))
        return info;
    void *value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
        info.fileVersion = QVersionNumber(HIWORD(fixed->dwFileVersionMS),
                                          LOWORD(fixed->dwFileVersionMS),
                                          HIWORD(fixed->dwFileVersionLS));
        info.productVersion = QVersionNumber(HIWORD(fixed->dwProductVersionMS),
                                             LOWORD(fixed->dwProductVersionMS),
                                             HIWORD(fixed->dwProductVersionLS));
    }
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length)) {
        const auto *pairs = static_cast<const WORD *>(value);
        for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2)
            info.languages.append(QString::number(pairs[i], 16).rightJustified(4, u'0')
                                  + QString::number(pairs[i + 1], 16).rightJustified(4, u'0'));
    }
    for (const QString &language : std::as_const(info.languages)) {
        for (const QString &key : {u"ProductName"_s, u"ProductVersion"_s, u"FileDescription"_s,
                                  u"FileVersion"_s, u"OriginalFilename"_s, u"LegalCopyright"_s}) {
            const QString query = u"\\StringFileInfo\\"_s + language + u'\\' + key;
            if (VerQueryValueW(block.data(), wide(query), &value, &length) && length > 0)
                info.strings[key] = QString::fromWCharArray(static_cast<const wchar_t *>(value),
                                                            qsizetype(length) - 1);
        }
    }
    return info;
}

// What the manifest sets: each element's text by its name, and the supported systems' ids.
struct Manifest
{
    std::map<QString, QString> texts;
    QStringList supportedOs;
    QString executionLevel;
    bool wellFormed = false;
};

Manifest readManifest(const QByteArray &xml)
{
    Manifest manifest;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = reader.name().toString();
        if (name == u"supportedOS")
            manifest.supportedOs.append(reader.attributes().value(u"Id"_s).toString().toLower());
        else if (name == u"requestedExecutionLevel")
            manifest.executionLevel = reader.attributes().value(u"level"_s).toString();
        else if (name == u"dpiAware" || name == u"dpiAwareness" || name == u"longPathAware"
                 || name == u"activeCodePage")
            manifest.texts[name] = reader.readElementText().trimmed();
    }
    manifest.wellFormed = !reader.hasError();
    return manifest;
}

} // namespace

class TestWindowsResources : public QObject
{
    Q_OBJECT

private slots:
    void versionAndIcon_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("description");
        QTest::newRow("the window") << u"quillmark.exe"_s << u"Quillmark 批量改名"_s;
        QTest::newRow("the console twin") << u"quillmark.com"_s << u"Quillmark 命令行"_s;
        QTest::newRow("the window module") << u"quillmark-window.dll"_s
                                           << u"Quillmark 批量改名窗口"_s;
    }

    void versionAndIcon()
    {
        QFETCH(QString, file);
        QFETCH(QString, description);
        const QString path = programFile(file);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        VersionInfo version = versionOf(path);
        const QVersionNumber expected = QVersionNumber::fromString(programVersion());
        QCOMPARE(version.fileVersion, expected);
        QCOMPARE(version.productVersion, expected);
        QCOMPARE(version.languages, QStringList{u"080404b0"_s}); // Chinese (PRC), Unicode
        QCOMPARE(version.strings[u"ProductName"_s], u"Quillmark"_s);
        QCOMPARE(version.strings[u"ProductVersion"_s], programVersion());
        QCOMPARE(version.strings[u"FileVersion"_s], programVersion());
        QCOMPARE(version.strings[u"FileDescription"_s], description);
        QCOMPARE(version.strings[u"OriginalFilename"_s], file);
        QVERIFY(version.strings[u"LegalCopyright"_s].contains(u"GPL 3.0"));

        QFile icon(u":/quillmark.ico"_s);
        QVERIFY(icon.open(QIODevice::ReadOnly));
        const IconImages drawn = imagesOfIconFile(icon.readAll());
        QCOMPARE(drawn.begin()->first, 16);
        QCOMPARE(drawn.rbegin()->first, 256);
        const ResourceFile resources(path);
        QVERIFY(resources.isLoaded());
        const IconImages carried = imagesOfIconGroup(resources);
        QCOMPARE(carried.size(), drawn.size());
        for (const auto &[size, image] : drawn) {
            QVERIFY2(carried.count(size), qPrintable(u"no %1 px image"_s.arg(size)));
            QVERIFY2(carried.at(size) == image, qPrintable(u"%1 px differs"_s.arg(size)));
        }
    }

    void executablesCarryTheManifest_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("the window") << u"quillmark.exe"_s;
        QTest::newRow("the console twin") << u"quillmark.com"_s;
    }

    void executablesCarryTheManifest()
    {
        QFETCH(QString, file);
        const ResourceFile resources(programFile(file));
        QVERIFY(resources.isLoaded());
        // The loader reads an executable's manifest from RT_MANIFEST resource 1.
        const QByteArray xml =
            resources.resource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
        QVERIFY(!xml.isEmpty());
        Manifest manifest = readManifest(xml);
        QVERIFY(manifest.wellFormed);
        QCOMPARE(manifest.executionLevel, u"asInvoker"_s);
        QCOMPARE(manifest.texts[u"dpiAwareness"_s], u"PerMonitorV2"_s);
        QCOMPARE(manifest.texts[u"dpiAware"_s], u"true/pm"_s); // before Windows 10 1607
        QCOMPARE(manifest.texts[u"longPathAware"_s], u"true"_s);
        // Windows 10 and 11 share one id.
        QCOMPARE(manifest.supportedOs, QStringList{u"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"_s});
        // The ANSI code page stays the user's: no UTF-8 active code page.
        QVERIFY(!manifest.texts.count(u"activeCodePage"_s));
    }
};

QTEST_GUILESS_MAIN(TestWindowsResources)
#include "tst_windowsresources.moc"
