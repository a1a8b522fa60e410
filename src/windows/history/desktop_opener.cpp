/*
 * Checks that the desktop has a usable default application for a MIME type, then hands a file to
 * the desktop to open. The check takes a desktop file id from the query in use (xdg-mime unless
 * another query was set), finds that desktop file in the XDG application folders, reads the
 * program its Exec key starts and looks for that program. Each failing step throws a
 * TerminalError. The query set in place of xdg-mime sits in one static shared by every later
 * check.
 */
#include "windows/history/desktop_opener.h"

#include "common/terminal_error.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace {
// How long xdg-mime may run, in milliseconds, before it is killed and counted as giving no answer.
constexpr int QueryTimeoutMs = 10000;

DefaultApplicationQuery& queryInUse()
{
    // Starts empty, which makes requireDesktopApplication fall back to xdgDefaultApplication.
    static DefaultApplicationQuery query;
    return query;
}

// The desktop file with the id in the XDG data folders, the first one the
// desktop would take; empty when there is none. An id like "kde-calc.desktop"
// also names kde/calc.desktop.
QString desktopFilePath(const QString& id)
{
    // Folders come in Qt's order of preference and their subfolders are searched too, so the first
    // folder holding a match decides.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QDir applications(folder);
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (applications.relativeFilePath(path).replace(u'/', u'-') == id)
                return path;
        }
    }
    return {};
}

// The program the Exec key of the desktop file's [Desktop Entry] starts;
// empty when it has none.
QString execProgram(const QString& desktopFile)
{
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Anchored at the line start, so keys such as TryExec do not match.
    static const QRegularExpression exec(QStringLiteral("^Exec\\s*=\\s*(.*)$"));
    QTextStream in(&file);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header ends the entry, so an Exec in a desktop action group is not
            // taken.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const QRegularExpressionMatch match = exec.match(line);
        // Only the first word of the command is kept, with its quoting removed: Exec=calc --new %U
        // gives calc.
        if (inEntry && match.hasMatch())
            return QProcess::splitCommand(match.captured(1)).value(0);
    }
    return {};
}

bool isInstalled(const QString& program)
{
    if (program.isEmpty())
        return false;
    // An absolute path must point at an executable file; a bare name is searched for in PATH.
    if (QFileInfo(program).isAbsolute())
        return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}
} // namespace

QString xdgDefaultApplication(const QString& mimeType)
{
    QProcess process;
    process.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // On timeout the process is killed and waited for again, so it is reaped before QProcess goes
    // out of scope.
    if (!process.waitForFinished(QueryTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    // trimmed drops the newline that follows the id.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

void setDefaultApplicationQuery(DefaultApplicationQuery query)
{
    // Replaces the query for every later requireDesktopApplication call in the process.
    queryInUse() = std::move(query);
}

void requireDesktopApplication(const QString& mimeType)
{
    const DefaultApplicationQuery& query = queryInUse();
    const QString application = query ? query(mimeType) : xdgDefaultApplication(mimeType);
    if (application.isEmpty())
        throw TerminalError(QStringLiteral("Печать заказа невозможна: не установлена программа для электронных таблиц."));
    // The desktop names its choice even after that program was removed.
    const QString desktopFile = desktopFilePath(application);
    if (desktopFile.isEmpty())
        throw TerminalError(QStringLiteral("Печать заказа невозможна: выбранная программа для электронных таблиц (%1) "
                                           "не установлена.")
                                .arg(application));
    // An empty program, from a file with no Exec or one that cannot be read, fails isInstalled
    // too.
    const QString program = execProgram(desktopFile);
    if (!isInstalled(program))
        throw TerminalError(QStringLiteral("Печать заказа невозможна: программа для электронных таблиц «%1» из %2 "
                                           "не найдена.")
                                .arg(program, desktopFile));
}

void openInDesktopApplication(const QString& path)
{
    // The local path becomes a file URL; a false return from the opener is the only failure seen
    // here.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw TerminalError(QStringLiteral("Печать заказа невозможна: программа для электронных таблиц не открыла файл %1.").arg(path));
}
