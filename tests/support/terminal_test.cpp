/*
 * Sets up each test's program folder, screen size and scripted interaction in the environment, and
 * starts the windows on request. The request to end the program is reset both when the fixture is
 * built and after its windows are destroyed.
 */
#include "support/terminal_test.h"

#include "ui/application.h"
#include "ui/environment.h"
#include "common/file_io.h"

#include <QFileInfo>

TerminalTest::TerminalTest()
{
    resetProgramEnd();
    applyEnvironment();
}

TerminalTest::~TerminalTest()
{
    // The windows go before the reset, so any end they ask for while closing is forgotten as well.
    forms.reset();
    resetProgramEnd();
}

void TerminalTest::setScreen(QSize size)
{
    screen_ = size;
    // Reapplies the environment so the windows see the new size.
    applyEnvironment();
}

void TerminalTest::startProgram()
{
    forms = std::make_unique<Forms>();
    forms->start();
}

void TerminalTest::startProgramWithoutDatabase()
{
    // A closed port on loopback: the connection is refused at once.
    if (!QFileInfo::exists(programFile(QStringLiteral("Net.txt"))))
        writeWholeFile(programFile(QStringLiteral("Net.txt")), "Local\r\n127.0.0.1/1:/nonexistent/devazire.fdb\r\n");
    startProgram();
    // Forgets what the failed connection start showed.
    ui.clear();
    resetProgramEnd();
}

QString TerminalTest::programDir() const
{
    return folder.path() + u'/';
}

void TerminalTest::applyEnvironment()
{
    setEnvironment(Environment {programDir(), screen_, &ui});
}
