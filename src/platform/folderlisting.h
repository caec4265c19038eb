#pragma once
// One pass over a folder that gives both what the file list and what the folder list need.

#include "platform/files.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <expected>

// The entries of one folder as one read found them, hidden ones left out (on POSIX the names
// starting with "."). The files' names are kept as their UTF-8 bytes, each followed by a NUL,
// in one block: a folder of a hundred thousand files costs one allocation, not one per name.
// On POSIX they are the system's own bytes, which need not be valid UTF-8 (isExactUtf8 tells).
// A subfolder whose name cannot be read exactly is left out: its text would open another
// folder, or none.
struct FolderListing
{
    QByteArray fileNames;
    qsizetype fileCount = 0;
    QStringList subfolders;

    // Calls visit(QByteArrayView name) for each file name, in the order read.
    template <typename Visit>
    void forEachFile(Visit &&visit) const
    {
        const char *at = fileNames.constData();
        const char *end = at + fileNames.size();
        while (at < end) {
            const qsizetype length = qsizetype(std::char_traits<char>::length(at));
            visit(QByteArrayView(at, length));
            at += length + 1;
        }
    }
};

// Reads the folder once: its files (a symbolic link counts when it leads to a file) and its
// subfolders, unsorted.
std::expected<FolderListing, SystemError> readFolder(const QString &folder);
