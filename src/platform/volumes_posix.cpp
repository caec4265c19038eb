/*
 * Turns the kernel's mount table into a sorted list of volumes, in two stages.
 * volumesFromMountTable works on the text alone: it splits lines into fields, undoes the octal
 * escapes in the mount point, drops system trees and pseudo types, and keeps one entry per root.
 * mountedVolumes feeds it /proc/self/mounts, then asks the file system which of the roots are
 * folders.
 */
#include "platform/volumes.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QSet<QByteArray> &pseudoTypes()
{
    static const QSet<QByteArray> types = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "mqueue", "debugfs",
        "tracefs", "securityfs", "pstore", "bpf", "autofs", "hugetlbfs", "configfs", "fusectl",
        "binfmt_misc", "efivarfs", "nsfs", "rpc_pipefs", "ramfs", "selinuxfs", "squashfs",
        "fuse.gvfsd-fuse", "fuse.portal", "devfs", "tmpfs"};
    return types;
}

// Mount tables write a space as \040, a tab as \011, a backslash as \134.
QByteArray unescape(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash, so an escape cut short is copied as it
        // stands. For \040, toInt reads 040 in base 8 as 32, a space, and i skips the three
        // digits.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '7') {
            out.append(char(field.mid(i + 1, 3).toInt(nullptr, 8)));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return out;
}

bool underSystemTree(const QString &root)
{
    // The added slash keeps a sibling such as /devel from matching /dev.
    for (const QString &top : {u"/proc"_s, u"/sys"_s, u"/dev"_s, u"/run"_s}) {
        if (root == top || root.startsWith(top + u'/')) {
            // Removable media appear under /run/media/<user>.
            return !root.startsWith(u"/run/media/"_s);
        }
    }
    return false;
}

} // namespace

QList<Volume> volumesFromMountTable(const QByteArray &table)
{
    // Seeded so that even an empty table yields "/"; a kept line for "/" only fills in its type.
    QList<Volume> volumes{{u"/"_s, QString()}};
    for (const QByteArray &line : table.split('\n')) {
        // Fields are split before unescape runs, or a space inside a mount point would divide it.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        const QString root = QFile::decodeName(unescape(fields[1]));
        const QByteArray type = fields[2];
        if (!root.startsWith(u'/') || underSystemTree(root))
            continue;
        if (pseudoTypes().contains(type) && !(type == "tmpfs" && root == u"/tmp"))
            continue;
        auto same = std::find_if(volumes.begin(), volumes.end(),
                                 [&](const Volume &v) { return v.root == root; });
        if (same != volumes.end())
            same->type = QString::fromLatin1(type); // a later mount hides the earlier one
        else
            volumes.append({root, QString::fromLatin1(type)});
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume &a, const Volume &b) { return a.root < b.root; });
    return volumes;
}

QString driveWorkingFolder(const QString &root) { return root; }

QList<Volume> mountedVolumes()
{
    QFile mounts(u"/proc/self/mounts"_s);
    QByteArray table;
    // If the open fails the table stays empty, which leaves "/" alone.
    if (mounts.open(QIODevice::ReadOnly))
        table = mounts.readAll();
    QList<Volume> volumes = volumesFromMountTable(table);
    // Bind mounts of single files (containers mount /etc/hosts so) are no drives.
    volumes.removeIf([](const Volume &v) { return v.root != u"/" && !QFileInfo(v.root).isDir(); });
    return volumes;
}
