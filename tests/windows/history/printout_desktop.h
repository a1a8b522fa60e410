// A stand-in desktop for printout tests: printouts go to a folder of the
// test's own, the default-application query answers as the test says from
// desktop files and programs of the test's own, and a file the desktop is
// asked to open is recorded instead of opened. Reading a written .xlsx back
// goes through openpyxl.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <map>
#include <optional>

class OpenedFiles : public QObject {
    Q_OBJECT

public:
    QStringList paths;

public Q_SLOTS:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

class PrintoutDesktop {
public:
    PrintoutDesktop();
    ~PrintoutDesktop();
    PrintoutDesktop(const PrintoutDesktop&) = delete;
    PrintoutDesktop& operator=(const PrintoutDesktop&) = delete;

    // What the desktop has set up for spreadsheets; Installed at first.
    enum class Application {
        Installed,
        None,
        // Set up, but its desktop file is gone.
        DesktopFileMissing,
        // Its desktop file starts a program that is not there.
        ProgramMissing,
    };
    void setApplication(Application application) { application_ = application; }
    // Points the temporary folder at a path that does not exist.
    void removeFolder();

    // The files in the printout folder.
    QStringList files() const;
    QString folder() const { return folder_.path(); }
    // The folder of the desktop's applications/ and bin/.
    QString desktopFolder() const { return desktopData_.path(); }

    OpenedFiles opened;

private:
    // Sets an environment variable until the desktop is gone.
    void setEnvironment(const QByteArray& name, const QByteArray& value);

    QTemporaryDir folder_;
    // The desktop's data folder and a folder on the PATH.
    QTemporaryDir desktopData_;
    std::map<QByteArray, std::optional<QByteArray>> savedEnvironment_;
    Application application_ = Application::Installed;
};

// What read_xlsx.py reports of the first sheet of the file.
QJsonObject readXlsx(const QString& path);
