/*
 * Small-file I/O over raw POSIX calls: reads loop until end of file, and writes go to
 * "<path>.tmp", which is synced, closed and renamed over the target. Every failure becomes a
 * FileError carrying the caller's path.
 */
#include "common/file_io.h"

#include "common/file_descriptor.h"
#include "common/terminal_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Paths reach the system in the local 8-bit encoding.
QByteArray nativePath(const QString& path) { return path.toLocal8Bit(); }

} // namespace

bool fileExists(const QString& path)
{
    struct stat info {};
    // False for a directory, a device, or anything stat cannot reach.
    return ::stat(nativePath(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QByteArray readWholeFile(const QString& path)
{
    FileDescriptor file(::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.isValid())
        throw FileError::fromErrno(errno, path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        throw FileError::fromErrno(errno, path);
    // Opening a directory read-only succeeds, so it is refused here as EISDIR.
    if (S_ISDIR(info.st_mode))
        throw FileError::fromErrno(EISDIR, path);
    QByteArray bytes;
    char buffer[65536];
    // Reads 64 KiB at a time, retrying a read a signal interrupted, until read returns 0 at end of
    // file.
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::fromErrno(errno, path);
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

void writeWholeFile(const QString& path, const QByteArray& bytes, FileAccess access)
{
    const QByteArray target = nativePath(path);
    const QByteArray temporary = target + ".tmp";
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
    // O_TRUNC empties a temporary file left by an earlier failure; the mode only applies when the
    // file is created.
    FileDescriptor file(::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
    if (!file.isValid())
        throw FileError::fromErrno(errno, path);
    // Each failure after the temporary file exists removes it before reporting, so only the
    // untouched target remains.
    auto fail = [&](int error) {
        ::unlink(temporary.constData());
        return FileError::fromErrno(error, path);
    };
    // A temporary file left by an earlier failure keeps its own mode.
    if (access == FileAccess::OwnerOnly && ::fchmod(file.get(), mode) != 0)
        throw fail(errno);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(file.get(), bytes.constData() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw fail(errno);
        }
        written += put;
    }
    // fsync comes before rename so the renamed file holds its bytes on disk; close is checked
    // because it can report a late write error.
    if (::fsync(file.get()) != 0 || file.close() != 0)
        throw fail(errno);
    // On one file system rename replaces the target in a single step, so a reader sees the old
    // file or the new one.
    if (::rename(temporary.constData(), target.constData()) != 0)
        throw fail(errno);
}
