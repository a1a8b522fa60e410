#include "ui/application.h"

#include "ui/environment.h"
#include "ui/interaction.h"
#include "common/terminal_error.h"

#include <QLibraryInfo>
#include <QLocale>


namespace {
bool endRequested = false;
ProgramEnd endedBy = ProgramEnd::Other;
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The program ends when its main window closes, not when the last
    // visible window does (the main window stays hidden on the 45-tile layout).
    setQuitOnLastWindowClosed(false);
    // Qt's own texts (the file dialog's buttons, the message boxes') in
    // Russian, like everything else, whatever the system's language.
    if (qtTranslator_.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTranslator_);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(e);
    } catch (...) {
        reportUnknownError();
    }
    return false;
}

void reportError(const std::exception& e)
{
    ui().error(errorText(e));
}

void reportUnknownError()
{
    ui().error(QStringLiteral("Неизвестная ошибка"));
}

void requestProgramEnd(ProgramEnd how)
{
    if (!endRequested)
        endedBy = how;
    endRequested = true;
    // Ends every running event loop, the nested modal ones included; no
    // new loop runs afterwards.
    QCoreApplication::exit(0);
}

bool programEndRequested() { return endRequested; }

void resetProgramEnd()
{
    endRequested = false;
    endedBy = ProgramEnd::Other;
}

int programExitStatus() { return static_cast<int>(endedBy); }
