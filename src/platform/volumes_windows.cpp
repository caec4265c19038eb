#include "platform/volumes.h"
#include "platform/win32_windows.h"

#include <vector>

namespace {

// The volume label, or empty: none is asked of network drives, which may hang while their
// server is away, and a drive without a medium answers at once with an error.
QString labelOf(const QString &root)
{
    const UINT type = GetDriveTypeW(wide(root));
    if (type == DRIVE_REMOTE || type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN)
        return QString();
    wchar_t label[MAX_PATH + 1] = {};
    // No "insert a disk" box for an empty drive.
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    const bool known = GetVolumeInformationW(wide(root), label, MAX_PATH + 1, nullptr, nullptr,
                                             nullptr, nullptr, 0);
    SetThreadErrorMode(oldMode, nullptr);
    return known ? fromWide(label) : QString();
}

} // namespace

QList<Volume> mountedVolumes()
{
    QList<Volume> volumes;
    DWORD size = GetLogicalDriveStringsW(0, nullptr);
    if (size == 0)
        return volumes;
    std::vector<wchar_t> buffer(size + 1, L'\0');
    size = GetLogicalDriveStringsW(DWORD(buffer.size()), buffer.data());
    // "A:\", NUL, "C:\", NUL, ..., NUL: in letter order.
    for (const wchar_t *entry = buffer.data(); *entry; entry += wcslen(entry) + 1) {
        const QString root = fromWide(entry);
        volumes.append({root, labelOf(root)});
    }
    return volumes;
}

QString driveWorkingFolder(const QString &root)
{
    // "C:" alone names the folder the system keeps for drive C: the process's working folder
    // on its own drive, the root or the last folder set there on any other. A volume mounted
    // on a folder ("C:\mnt\usb") keeps none of its own: that of drive C may lie outside it.
    if (root.size() == 3 && root[0].isLetter() && root[1] == u':' && root[2] == u'\\') {
        const QString folder = win32FullPath(root.left(2));
        if (!folder.isEmpty())
            return folder;
    }
    return root;
}
