/*
 * Holds the one Environment the program runs in, in a file-scope variable that setEnvironment
 * replaces. programDir is forced to end in '/', so programFile can simply append a name. ui()
 * asserts that an interaction was set, so setEnvironment must come before any call that reports or
 * asks.
 */
#include "ui/environment.h"

#include "ui/interaction.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {
Environment current;
}

void setEnvironment(const Environment& environment)
{
    current = environment;
    if (!current.programDir.endsWith(u'/'))
        current.programDir += u'/';
}

const Environment& environment() { return current; }

Interaction& ui()
{
    Q_ASSERT(current.interaction);
    return *current.interaction;
}

QString programFile(const QString& name) { return current.programDir + name; }

QString startedFromFolder(const QString& startedAs)
{
    if (startedAs.contains(u'/'))
        return QFileInfo(startedAs).absolutePath() + u'/';
    return QCoreApplication::applicationDirPath() + u'/';
}

Environment productionEnvironment(Interaction& interaction, const QString& startedAs)
{
    Environment result;
    result.programDir = startedFromFolder(startedAs);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        result.screenSize = screen->size();
    result.interaction = &interaction;
    return result;
}
