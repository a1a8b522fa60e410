/*
 * Owns the single POSIX descriptor of a local table file. The constructor opens it in the chosen
 * mode and refuses anything that is not a regular file. readAll and writeAt work by absolute
 * offset with pread and pwrite, so the descriptor's file position never matters between calls.
 * Each failure becomes a FileError that carries the errno and the path.
 */
#include "localtable/dbf_file.h"

#include "common/terminal_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openFlags(DbfFile::Mode mode)
{
    switch (mode) {
    case DbfFile::Mode::ReadOnly:
        return O_RDONLY;
    case DbfFile::Mode::ReadWrite:
        return O_RDWR;
    case DbfFile::Mode::Replace:
        return O_WRONLY | O_CREAT | O_TRUNC;
    }
    // Reached only by a Mode value outside the listed cases; it then falls back to read-only.
    return O_RDONLY;
}

} // namespace

DbfFile::DbfFile(const QString& path, Mode mode)
    : path_(path)
{
    int fd = -1;
    // Retried while a signal interrupts the open. The 0666 permissions apply only when Replace
    // creates the file.
    do
        fd = ::open(path.toLocal8Bit().constData(), openFlags(mode) | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw FileError::fromErrno(errno, path);
    file_ = FileDescriptor(fd);
    // Only a plain file can hold a table; a folder or device is refused.
    struct stat info {};
    int error = 0;
    if (::fstat(file_.get(), &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    if (error != 0) {
        // The descriptor is dropped before throwing, so a refused folder or device is not left
        // open.
        file_.reset();
        throw FileError::fromErrno(error, path);
    }
}

QByteArray DbfFile::readAll() const
{
    struct stat info {};
    if (::fstat(file_.get(), &info) != 0)
        throw FileError::fromErrno(errno, path_);
    // Read what the size promises and no further, so a file that grows
    // meanwhile cannot make the read unbounded.
    QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        // pread at offset got picks up after a short read without moving the file position.
        const ssize_t piece = ::pread(file_.get(), bytes.data() + got, bytes.size() - got, got);
        if (piece < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::fromErrno(errno, path_);
        }
        if (piece == 0)
            break;
        got += piece;
    }
    // Cuts the buffer to what was actually read, in case the file shrank.
    bytes.truncate(got);
    return bytes;
}

void DbfFile::writeAt(qint64 offset, QByteArrayView bytes)
{
    qsizetype put = 0;
    while (put < bytes.size()) {
        // A short write is followed by another pwrite at offset plus put until every byte is
        // written. An interrupted write is simply retried.
        const ssize_t piece = ::pwrite(file_.get(), bytes.data() + put, bytes.size() - put, offset + put);
        if (piece < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::fromErrno(errno, path_);
        }
        put += piece;
    }
}

void DbfFile::close()
{
    // An error that close reports is thrown instead of being lost.
    if (file_.close() != 0)
        throw FileError::fromErrno(errno, path_);
}
