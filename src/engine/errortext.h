#pragma once
// Why a file operation failed, in the words the user reads.

#include "platform/files.h"

#include <QString>

// A short Chinese reason for a system error ("没有写入权限", "磁盘空间不足", ...).
QString describeSystemError(SystemError error);

// A second run on a folder while another one holds its log renames nothing.
QString runInProgressMessage();

// A run that cannot write the folder's rename log renames nothing and says so.
QString logUnavailableMessage(const QString &folder, SystemError error);

// A run that could not write a file's entry to the rename log stops there and says which.
QString lostEntryMessage(const QString &folder, const QString &oldName, const QString &newName,
                         SystemError error);

// An undo that cannot read the folder's rename log, or the folder itself, restores nothing and
// says so.
QString logUnreadableMessage(const QString &folder, SystemError error);
QString folderUnreadableMessage(const QString &folder, SystemError error);
