#include "windows/history/printout_desktop.h"

#include "windows/history/desktop_opener.h"
#include "windows/history/spreadsheet.h"

#include <QDesktopServices>
#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Parent folders are made first. The permissions are applied after closing, so the file is written
// with default rights and then narrowed. A failed open ends the helper through ASSERT_TRUE, which
// needs a void function.
void writeFile(const QString& path, const QByteArray& text, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
    file.close();
    file.setPermissions(permissions);
}

// A minimal application entry claiming the .xlsx MIME type; %U is the desktop-entry field code for
// the URLs to open.
QByteArray desktopEntry(const QByteArray& program)
{
    return "[Desktop Entry]\nType=Application\nName=Spreadsheet\n"
           "MimeType=application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;\n"
           "Exec="
        + program + " %U\n";
}
} // namespace

PrintoutDesktop::PrintoutDesktop()
{
    setEnvironment("TMPDIR", QFile::encodeName(folder_.path()));
    // The desktop's applications: only those of the test, the installed one
    // in a subfolder, as desktop file ids allow.
    const QString data = desktopData_.path();
    setEnvironment("XDG_DATA_HOME", QFile::encodeName(data + QStringLiteral("/home")));
    setEnvironment("XDG_DATA_DIRS", QFile::encodeName(data));
    // Placed under applications/office/, the entry's desktop file id becomes
    // "office-spreadsheet.desktop", which is what the query returns for Installed.
    writeFile(data + QStringLiteral("/applications/office/spreadsheet.desktop"), desktopEntry("order-test-spreadsheet"));
    // Exec names a quoted program that is on no PATH folder, so ProgramMissing finds a desktop
    // file whose program cannot start.
    writeFile(data + QStringLiteral("/applications/gone-program.desktop"), desktopEntry("\"no-such-spreadsheet\" --calc"));
    // The script only has to exist and be executable for a PATH lookup of order-test-spreadsheet
    // to succeed.
    writeFile(data + QStringLiteral("/bin/order-test-spreadsheet"), "#!/bin/sh\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The test's bin comes first, so its script wins over any program of the same name.
    setEnvironment("PATH", QFile::encodeName(data + QStringLiteral("/bin:")) + qgetenv("PATH"));

    // DesktopFileMissing answers with an id for which no desktop file was written. The return
    // after the switch covers values outside the enum.
    setDefaultApplicationQuery([this](const QString&) {
        switch (application_) {
        case Application::Installed:
            return QStringLiteral("office-spreadsheet.desktop");
        case Application::None:
            return QString();
        case Application::DesktopFileMissing:
            return QStringLiteral("removed-spreadsheet.desktop");
        case Application::ProgramMissing:
            return QStringLiteral("gone-program.desktop");
        }
        return QString();
    });
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
}

PrintoutDesktop::~PrintoutDesktop()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    setDefaultApplicationQuery({});
    setSpreadsheetFactory({});
    for (const auto& [name, value] : savedEnvironment_) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

void PrintoutDesktop::setEnvironment(const QByteArray& name, const QByteArray& value)
{
    // Only the first call for a name records the old value. When removeFolder sets TMPDIR again,
    // the destructor still restores the value from before the desktop. nullopt marks a variable
    // that was unset, so it gets unset again rather than set empty.
    if (!savedEnvironment_.contains(name))
        savedEnvironment_[name] = qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData())) : std::nullopt;
    qputenv(name.constData(), value);
}

void PrintoutDesktop::removeFolder()
{
    // folder_ itself stays; only TMPDIR moves to a path beneath it that is never created.
    setEnvironment("TMPDIR", QFile::encodeName(folder_.filePath(QStringLiteral("missing/folder"))));
}

QStringList PrintoutDesktop::files() const
{
    return QDir(folder_.path()).entryList(QDir::Files, QDir::Name);
}

QJsonObject readXlsx(const QString& path)
{
    // Debian's interpreter, which python3-openpyxl is installed for, whatever
    // other python3 comes first on the PATH.
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SOURCE_DIR "/tests/windows/history/read_xlsx.py"), path});
    // Waits at most 60 seconds. A timeout or a nonzero exit records a test failure and yields an
    // empty object, so later lookups compare against empty values.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "read_xlsx.py failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}
