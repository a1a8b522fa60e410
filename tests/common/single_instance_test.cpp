// The single-instance guard with real terminal processes: a second copy ends
// at once, and a killed first copy does not block the next start.
#include "common/single_instance.h"

#include "common/file_io.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// True while some process holds the lock on the file.
bool lockHeld(const QString& path)
{
    // Opens an existing file only; a missing lock file counts as not held.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A non-blocking exclusive flock fails while another open file holds it. When it succeeds,
    // close releases it at once, so the probe never keeps the lock.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Polls every 20 ms until the deadline, then checks once more, so a condition that turns true at
// the last moment still counts.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 15000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(20);
    }
    return condition();
}

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A program folder of its own, so the terminal's files stay out of the build tree.
        binary = programFolder.filePath(QStringLiteral("order-terminal"));
        // The copy runs in its own temporary folder, which is also its working directory.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TERMINAL_BINARY), binary));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the GUI start without a display. The private runtime folder
        // puts the lock file there, so runs do not collide with each other or with a terminal
        // already running.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder.path());
        environment = env;
        lockPath = runtimeFolder.filePath(QLatin1String(SingleInstanceName));
    }

    void start(QProcess& process)
    {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(programFolder.path());
        process.start(binary, {});
        ASSERT_TRUE(process.waitForStarted());
    }

    QTemporaryDir programFolder;
    QTemporaryDir runtimeFolder;
    QString binary;
    QString lockPath;
    QProcessEnvironment environment;
};

} // namespace

TEST_F(SingleInstance, SecondCopyEndsAtOnceAndAKilledFirstCopyBlocksNothing)
{
    QProcess first;
    start(first);
    // Waiting for the lock ensures the first copy has passed the guard before the second starts;
    // otherwise both could race for it.
    ASSERT_TRUE(waitUntil([&] { return lockHeld(lockPath); }));

    QProcess second;
    start(second);
    // The second copy ends normally with code 0, not as an error, and the first keeps running.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // A kill gives the process no chance to clean up. The flock is still released when the kernel
    // closes its files, even though the lock file remains.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));

    QProcess third;
    start(third);
    EXPECT_TRUE(waitUntil([&] { return lockHeld(lockPath); }));
    EXPECT_EQ(third.state(), QProcess::Running);
    third.kill();
    third.waitForFinished(10000);
}

TEST(SingleInstanceGuard, HoldsTheLockUntilDestroyed)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("guard"));
    {
        // Two guards in one process on one path: the second is refused, so the lock works per
        // guard, not per process. Leaving the block destroys both guards and frees the path for
        // again.
        SingleInstanceGuard first(path);
        EXPECT_TRUE(first.isFirst());
        SingleInstanceGuard second(path);
        EXPECT_FALSE(second.isFirst());
    }
    SingleInstanceGuard again(path);
    EXPECT_TRUE(again.isFirst());
}

TEST(SingleInstanceGuard, ALockThatIsALinkOrAnotherUsersFileIsNotTaken)
{
    QTemporaryDir folder;
    const QString planted = folder.filePath(QStringLiteral("planted"));
    SingleInstanceGuard holder(planted);
    ASSERT_TRUE(holder.isFirst());
    // A link to a file whose lock is held: not followed, so it keeps nothing from starting.
    const QString link = folder.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(planted, link));
    EXPECT_TRUE(SingleInstanceGuard(link).isFirst());

    if (::geteuid() != 0)
        GTEST_SKIP() << "Giving a file to another user takes root";
    // Another user's file, locked by its owner: not taken either.
    const QString foreign = folder.filePath(QStringLiteral("foreign"));
    writeWholeFile(foreign, QByteArray());
    ASSERT_EQ(::chown(foreign.toLocal8Bit().constData(), 65534, 65534), 0);
    const int held = ::open(foreign.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // The lock is taken through a separate descriptor opened here and held until the close below.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(SingleInstanceGuard(foreign).isFirst());
    ::close(held);
}

TEST(SingleInstanceGuard, WithoutARuntimeFolderTheLockLiesInAFolderOfTheUsersOwn)
{
    // The variable is removed only for the defaultLockPath call and restored right after, so later
    // tests see it unchanged; if it was unset before, it stays unset.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString path = SingleInstanceGuard::defaultLockPath();
    if (!saved.isNull())
        qputenv("XDG_RUNTIME_DIR", saved);
    const QString folder = QFileInfo(path).absolutePath();
    // The fallback folder lies in the temporary folder and is named with the user's uid.
    EXPECT_EQ(folder, QDir::tempPath() + QStringLiteral("/order-terminal-%1").arg(::getuid()));
    {
        SingleInstanceGuard guard(path);
        EXPECT_TRUE(guard.isFirst());
    }
    // The mask leaves out Qt's separate user bits, so after a guard has run the folder's owner,
    // group and other bits must be exactly owner read, write and execute.
    EXPECT_EQ(QFileInfo(folder).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
