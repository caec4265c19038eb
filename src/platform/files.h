#pragma once
// What the program asks of the file system, by folder and bare name.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <expected>
#include <functional>

// An error of the system: an errno value (EACCES, ENOSPC, ...); Windows codes are mapped to
// the nearest of them.
using SystemError = int;

// The errors that are no errno value. The entry is there, but it is neither a file nor a
// folder (a FIFO, a device, a socket):
inline constexpr SystemError notRegularFileError = -1000;
// Windows: another program holds the file open and keeps others out (a sharing violation).
inline constexpr SystemError fileInUseError = -1001;
// Windows: the drive holds no medium or does not answer (ERROR_NOT_READY).
inline constexpr SystemError deviceNotReadyError = -1002;
// Windows: the share or the connection to it went away.
inline constexpr SystemError networkPathGoneError = -1003;
// An entry whose name the system holds as bytes that no text stands for exactly (on Linux, a
// name that is not valid UTF-8): the text shown for it would name another entry, or none, so
// nothing is done to it by that text.
inline constexpr SystemError undecodableNameError = -1004;

// What became of an open file's name while it was open (NameWatch): the file was deleted, moved
// away, or another entry took its name.
inline constexpr SystemError fileDeletedError = -1101;
inline constexpr SystemError fileMovedError = -1102;
inline constexpr SystemError fileReplacedError = -1103;

// An open file or folder: a descriptor on POSIX, a HANDLE on Windows; -1 for none.
using NativeHandle = std::intptr_t;

// The names of every entry of a folder, of any kind, hidden ones included, unsorted: all a new
// name could collide with; and which of them are no regular file (a folder, a symbolic link, a
// FIFO, ...). A name that cannot be read exactly (undecodableNameError) is left out: no text
// names it, so no new name can be it.
struct FolderEntries
{
    QStringList names;
    QStringList notRegularFiles;
};
std::expected<FolderEntries, SystemError> listAllEntries(const QString &folder);
// listAllEntries' notRegularFiles alone: no regular file's name is made, for a run that asks
// the folder name by name (most folders hold none or a few such entries).
std::expected<QStringList, SystemError> listNotRegularFiles(const QString &folder);
// listAllEntries' entries handed to visit one at a time (the name, whether it is a regular
// file), none kept: for a caller that keeps them its own way.
std::expected<void, SystemError>
visitAllEntries(const QString &folder, const std::function<void(const QString &, bool)> &visit);

// Part of a file: its bytes from start, and the file's size when they were read.
struct FilePart
{
    QByteArray bytes;
    qint64 start = 0;
    qint64 size = 0;
};

// The at most maxBytes bytes of folder/name before the offset end (end < 0 or past the file's
// end: its end), never read through a symbolic link: ENOENT when the folder holds no such
// entry, ELOOP for a link, EISDIR for a folder, notRegularFileError for another kind of entry,
// EINVAL for a name that cannot stand in a folder.
std::expected<FilePart, SystemError> readFilePart(const QString &folder, const QString &name,
                                                  qint64 end, qint64 maxBytes);

// Whether the folder can be opened and read.
bool canReadFolder(const QString &folder);

// The folder a path names, as the system resolves it: relative to the working folder, each
// symbolic link replaced by its target before a ".." after it is taken ("a/link/.." is the
// parent of the link's target). ENOENT when nothing is there, ENOTDIR when it is not a folder,
// undecodableNameError when the resolved path cannot be read exactly, or the reason it cannot
// be read (EACCES, ...).
std::expected<QString, SystemError> resolveFolder(const QString &path);

// Whether a file of that name is one the system hides (on POSIX, a name starting with "."):
// such a file would drop out of every folder listing, this program's included.
bool isHiddenName(QStringView name);

// Whether folder holds an entry of that name, of any kind (a dangling link counts).
bool entryExists(const QString &folder, const QString &name);

// Whether the two names stand for one and the same entry of folder: a name and itself, and on a
// file system that ignores letter case (FAT, exFAT, NTFS) "IMG0.JPG" and "img0.JPG". Two hard
// links of one file are two entries. False when either is absent or cannot stand in a folder.
// Touches nothing.
bool isSameEntry(const QString &folder, const QString &first, const QString &second);

enum class RenameResult { Renamed, Exists, Failed };

// What OpenFolder::rename(from, to) would answer in a folder, for the many renames of one run
// (a dry run that keeps track of its own renames): what the folder itself tells (its file
// system's name length, whether it lets this process change it) is asked once, when the
// predictor is made, and stands for the whole run. Touches nothing.
class RenamePredictor
{
public:
    explicit RenamePredictor(const QString &folder);

    // With whether from and to are present given by the caller, checked in the order the
    // system checks them: Failed for a name that is not a bare name or is longer than the
    // folder's file system allows, or for an absent from; Exists for a present to; Failed when
    // the folder does not let this process make the change (no write or search permission, a
    // read-only file system, or a folder with the sticky bit whose owner is not this process
    // and whose file is not either); else Renamed.
    // why, when given, takes the reason of a Failed as the rename would tell it (EINVAL,
    // ENAMETOOLONG, ENOENT, EACCES, EPERM).
    RenameResult predict(const QString &from, const QString &to, bool fromPresent,
                         bool toPresent, SystemError *why = nullptr) const;

    // Whether the folder's file system tells names apart by every character, case included,
    // so that a name a listing of the folder lacks is a name it does not hold. False where it
    // folds case (FAT, exFAT, NTFS, SMB shares, case-folding folders) or cannot tell.
    bool comparesNamesExactly() const { return m_exactNames; }

private:
    QString m_folder;
    long m_nameMax = -1;     // bytes; -1 when the file system sets no limit
    bool m_changeable = false; // write and search permission, and the folder could be read
    bool m_sticky = false;
    unsigned m_owner = 0;
    bool m_exactNames = false;
};

// A folder opened once: every name given to it is taken in that same folder for as long as it
// stays open, even when its path comes to name another folder meanwhile (the folder moved or
// replaced, a link on the way switched). A run opens its folder once and acts only through it.
class OpenFolder
{
public:
    // The folder that path names now: ENOENT when nothing stands there, ENOTDIR when it is not
    // a folder, the system's reason for any other refusal (EACCES, ...).
    static std::expected<OpenFolder, SystemError> open(const QString &path);

    OpenFolder(OpenFolder &&other) noexcept;
    OpenFolder &operator=(OpenFolder &&other) noexcept;
    ~OpenFolder();

    // Renames from to to within this folder and never replaces an existing entry: Exists when
    // the folder already holds an entry named to (as the file system compares names), Failed
    // for every other failure. A name that cannot stand in a folder (empty, ".", "..", holding
    // "/" or NUL; on Windows also "\", ":", a character the system refuses, a trailing "." or
    // space, which the system would trim, or a device name such as CON) fails without touching
    // anything. why, when given, takes the system's reason of a Failed (EINVAL or ENAMETOOLONG
    // for such a name).
    RenameResult rename(const QString &from, const QString &to, SystemError *why = nullptr) const;
    // isSameEntry's contract, within this folder.
    bool isSameEntry(const QString &first, const QString &second) const;
    // Whether the folder holds a regular file of that name (not through a link), as its file
    // system compares names.
    bool holdsFile(const QString &name) const;

    NativeHandle handle() const { return m_handle; }

private:
    explicit OpenFolder(NativeHandle handle, QString path = {})
        : m_handle(handle), m_path(std::move(path))
    {
    }
    friend class AppendFile; // opens the log within the folder
    friend bool listsOneSpellingOnly(const OpenFolder &, const QString &, const QString &);
    NativeHandle m_handle = -1;
    // Windows: the folder's full path, worked out once when it is opened (the open folder can be
    // neither moved nor renamed, so it stays right); every name of the run is taken under it.
    QString m_path;
};

// How isSameEntry tells two spellings of a name to be one entry where the file system gives
// each an inode number of its own (one that ignores case, through FUSE): the folder lists one of
// the two and not the other. Exposed for the tests, since such a mount is seldom at hand.
bool listsOneSpellingOnly(const OpenFolder &folder, const QString &first, const QString &second);

// The ways OpenFolder::rename can keep from replacing, tried in this order where a file system
// refuses the one before; Windows has the one way, which every file system it writes to takes.
// Exposed for the tests, so that each way is tried on a file system that has them all.
enum class NoReplaceMethod { Atomic, HardLink, Placeholder };
RenameResult renameInFolderBy(NoReplaceMethod method, const OpenFolder &folder, const QString &from,
                              const QString &to);

// What tryLock found.
enum class LockResult {
    Locked,        // this open holds the lock now, until it is closed
    HeldElsewhere, // another open of the file holds it (another run, here or in another process)
    Unsupported,   // the file system keeps no locks, or cannot take one now: go on without
};

// Whether another open of folder/name holds the lock AppendFile::tryLock takes: the lock is
// tried and let go at once, nothing is created, and a link is not followed. False where there
// is no such file, or where it cannot be told (a file system that keeps no locks).
bool isLockHeldElsewhere(const QString &folder, const QString &name);

// A file opened for appending, created when absent, never through a symbolic link.
// Every append goes to the file at once (no buffer of its own), whole or not at all.
class AppendFile
{
public:
    // folder/name, and the same within an open folder: ELOOP when name is a symbolic link
    // (dangling or not), EISDIR when it is a folder, notRegularFileError for another kind of
    // entry (a FIFO, ...), EINVAL for a name that cannot stand in a folder, the system's reason
    // for any other refusal.
    static std::expected<AppendFile, SystemError> open(const QString &folder, const QString &name);
    static std::expected<AppendFile, SystemError> open(const OpenFolder &folder,
                                                       const QString &name);
    // Whether appending to folder/name could start: the entry is a file that can be opened, or
    // absent in a folder that takes new files. Touches nothing. The errors of open.
    static std::expected<void, SystemError> probe(const QString &folder, const QString &name);

    AppendFile(AppendFile &&other) noexcept;
    AppendFile &operator=(AppendFile &&other) noexcept;
    ~AppendFile();

    // Appends the bytes at the file's end. On an error (a full disk, a size limit) the bytes
    // that did go out are taken back, so the file ends where it ended before the call.
    std::expected<void, SystemError> append(const QByteArray &bytes);

    // Whether the file is empty or its last byte is a line feed; true also where that cannot be
    // told (a file that grants writing but not reading).
    bool endsAtLineEnd() const;

    // Takes an exclusive lock on the whole file without waiting. The lock is advisory: it keeps
    // out only those who ask for it too (every run of this program). It lasts until close.
    LockResult tryLock();

    void close();
    // Closes the file, and removes folder/name too when this open created it, nothing has been
    // written to it and the name still names it: a run that could not write its first line
    // leaves no empty file behind.
    void closeRemovingIfUnused(const OpenFolder &folder, const QString &name);

    NativeHandle handle() const { return m_fd; }

private:
    explicit AppendFile(NativeHandle fd, bool created = false) : m_fd(fd), m_created(created) {}
    NativeHandle m_fd = -1;
    bool m_created = false; // this open made the file
};

