/*
 * Makes Windows paths absolute and uniform by splitting each at its root, whose length rootLength
 * finds for drives and shares alike. The system's full path is first stripped of its "\\?\"
 * prefix, since rootLength would take that for a server name.
 */
#include "platform/paths.h"
#include "platform/win32_windows.h"

namespace {

// Length of the root at the start of a full path: 3 for "C:\", up to and with the "\" after
// the share for "\\server\share\"; 0 when there is none.
qsizetype rootLength(const QString &path)
{
    if (path.size() >= 3 && path[0].isLetter() && path[1] == u':' && path[2] == u'\\')
        return 3;
    if (path.startsWith(u"\\\\")) {
        const qsizetype server = path.indexOf(u'\\', 2);
        if (server < 0)
            return path.size();
        // For "\\server\share\docs" the separators found are at 8 and 14, so the root is 15 long.
        const qsizetype share = path.indexOf(u'\\', server + 1);
        return share < 0 ? path.size() : share + 1;
    }
    return 0;
}

} // namespace

QChar folderSeparator() { return u'\\'; }

QString absoluteCleanPath(const QString &path)
{
    QString full = win32FullPath(path.isEmpty() ? QStringLiteral(".") : path);
    if (full.isEmpty())
        full = win32FullPath(QStringLiteral("."));
    if (full.startsWith(u"\\\\?\\UNC\\"))
        full = QStringLiteral("\\\\") + full.mid(8);
    else if (full.startsWith(u"\\\\?\\"))
        full = full.mid(4);
    if (full.size() >= 2 && full[1] == u':')
        full[0] = full[0].toUpper();
    const qsizetype root = rootLength(full);
    QString rest = full.mid(root);
    // Only the part after the root loses its trailing separators: "C:\docs\" becomes "C:\docs",
    // while "C:\" stays whole.
    while (rest.endsWith(u'\\'))
        rest.chop(1);
    QString rootPart = full.left(root);
    if (!rootPart.endsWith(u'\\'))
        rootPart += u'\\';
    return rootPart + rest;
}

QString pathRoot(const QString &absolutePath)
{
    const qsizetype root = rootLength(absolutePath);
    QString part = absolutePath.left(root);
    if (!part.isEmpty() && !part.endsWith(u'\\'))
        part += u'\\';
    return part;
}

QString systemRoot()
{
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    // On success n is the length without the NUL; for too small a buffer it is the size needed,
    // hence the upper bound.
    const QString root = n > 0 && n < MAX_PATH ? pathRoot(fromWide(folder, n)) : QString();
    return root.isEmpty() ? QStringLiteral("C:\\") : root;
}
