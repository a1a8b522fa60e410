#include "common/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLatin1String>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of the user's own that nobody else may write in: made if
// missing, refused when it is a link or another's.
bool privateFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 0077) == 0;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& lockPath)
{
    const QByteArray path = lockPath.toLocal8Bit();
    const QByteArray folder = QFileInfo(lockPath).absolutePath().toLocal8Bit();
    if (folder.startsWith(QDir::tempPath().toLocal8Bit() + "/order-terminal-") && !privateFolder(folder))
        return;
    // A link is never followed, and a file another user made is not taken:
    // either could let someone else hold the lock and keep every start silent.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        anotherRuns_ = errno == EWOULDBLOCK;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString SingleInstanceGuard::defaultLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + u'/' + QLatin1String(SingleInstanceName);
    // The temporary folder is everyone's: the lock goes into a folder of the user's own there.
    return QDir::tempPath() + QStringLiteral("/order-terminal-%1/").arg(::getuid()) + QLatin1String(SingleInstanceName);
}
