#include "common/single_instance.h"

#include "common/file_descriptor.h"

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
    FileDescriptor file(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file.isValid())
        return;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid())
        return;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        anotherRuns_ = errno == EWOULDBLOCK;
        return;
    }
    file_ = std::move(file);
}

QString SingleInstanceGuard::defaultLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + u'/' + QLatin1String(SingleInstanceName);
    // The temporary folder is everyone's: the lock goes into a folder of the user's own there.
    return QDir::tempPath() + QStringLiteral("/order-terminal-%1/").arg(::getuid()) + QLatin1String(SingleInstanceName);
}
