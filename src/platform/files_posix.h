#pragma once
// What the POSIX sources of the platform layer share with files_posix.cpp.

#include "platform/files.h"

#include <QStringView>

// A bare name that can stand in a folder. Anything else must not reach a system call: a "/"
// would move the file elsewhere, and a NUL would cut the name short.
bool isBareName(QStringView name);

// Writes every byte to fd, or tells the error and, in written, how many bytes went out before it.
std::expected<void, SystemError> writeAll(int fd, const char *data, qsizetype size,
                                          qsizetype *written = nullptr);
