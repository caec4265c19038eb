#include "platform/files.h"

// Built on each system's visitAllEntries, so the two systems list a folder one way.
std::expected<FolderEntries, SystemError> listAllEntries(const QString &folder)
{
    FolderEntries entries;
    const auto read = visitAllEntries(folder, [&](const QString &name, bool regular) {
        entries.names.append(name);
        if (!regular)
            entries.notRegularFiles.append(name);
    });
    if (!read)
        return std::unexpected(read.error());
    return entries;
}
