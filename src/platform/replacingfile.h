#pragma once
// Writing a file whole, then moving it into place.

#include "platform/files.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <functional>

// A file written whole beside its final name and moved into place only by commit(): until then
// an existing file of that name stays as it was, and a file never committed leaves nothing
// behind. The move replaces a symbolic link of that name itself, never what it points to. A
// process ended before commit() leaves its hidden temporary file (".quillmark-<n>.tmp"), which
// the next create() in that folder removes; one that another process is writing stays.
class ReplacingFile
{
public:
    static std::expected<ReplacingFile, SystemError> create(const QString &folder,
                                                            const QString &name);
    ReplacingFile(ReplacingFile &&other) noexcept;
    ReplacingFile &operator=(ReplacingFile &&other) noexcept;
    ~ReplacingFile();

    // Buffered; the first error is kept and reported again by every later call and by commit().
    std::expected<void, SystemError> write(const QByteArray &bytes);
    std::expected<void, SystemError> commit();

private:
    // The temporary files are ".quillmark-<n>.tmp", n the first number free; a writer holds its
    // file from the moment it makes it until it has moved or removed it, so one no one holds is
    // a killed writer's. The first free name, made by make (true: made and held; false: another
    // writer took it just now); on the way, and for a few names past it, freeIfStale tells
    // whether a name is free (absent, or a killed writer's and removed now). The error of make,
    // or EEXIST when no name could be had.
    static std::expected<QByteArray, SystemError>
    takeSlot(const std::function<bool(const QByteArray &)> &freeIfStale,
             const std::function<std::expected<bool, SystemError>(const QByteArray &)> &make);
    ReplacingFile(NativeHandle dirFd, NativeHandle fd, QByteArray tempName, QByteArray finalName);
    std::expected<void, SystemError> flush();
    // The system's own parts: the raw write of the bytes to the open file, and the clean-up.
    std::expected<void, SystemError> writeOut(const QByteArray &bytes);
    void discard();
    NativeHandle m_dirFd = -1;
    NativeHandle m_fd = -1;
    QByteArray m_tempName;
    QByteArray m_finalName;
    QByteArray m_buffer;
    SystemError m_error = 0;
};
