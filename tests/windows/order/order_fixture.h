// A started terminal over a real restaurant database with an open shift,
// its menu, and tile rows the test adds, with the locale fixed to Russian.
#pragma once

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "windows/order/tform_main.h"
#include "windows/order/tform_p2.h"
#include "windows/forms.h"
#include "support/restaurant_rows.h"
#include "support/terminal_test.h"
#include "support/test_database.h"

#include <QLocale>
#include <optional>

class OrderFixture : public TerminalTest, public RestaurantRows {
protected:
    OrderFixture();
    ~OrderFixture() override;

    // Starts the program; the login is left unanswered, so the order
    // screens stay as the connection start left them.
    void start();
    // Starts the program and logs in through the login dialog; what the
    // start showed is forgotten.
    void startLoggedIn(const QString& login, const QString& password);

    // A touch on tile n of the screen in use: press and release on its name.
    void touch(int tile);
    // Presses "Заказать" through the event loop, as a touch does, so that a
    // failure reaches the application's error handling; the due-date dialog
    // (as it opens) and the confirmation are answered OK, should they be asked.
    void pressSend();

    // The generator's value after adding step to it.
    qint64 generator(const QString& name, qint64 step = 0) const;

    // A trigger that holds a statement up on the server: while the
    // generator HOLD_GEN is above 0 and the condition is true, it counts
    // itself in REACHED_GEN and waits, for at most a minute, until HOLD_GEN
    // drops. Generators stand outside transactions, so another connection
    // sees REACHED_GEN move at once and the held one sees HOLD_GEN drop.
    // The trigger's head names what it fires on ("FOR ZAKAZ_STR BEFORE INSERT").
    void addHold(const QString& head, const QString& condition = QStringLiteral("1 = 1"));

    // The tile controls of the screen in use.
    const TileControls& tileOf(int n) { return forms->Form_Main->screenInUse().tile(n); }
    // KOD x KOLVO of every order row.
    QStringList orderRows();

    // A Windows bitmap of the given size.
    static QByteArray bitmap(int width, int height);

private:
    // With TERMINAL_TEST_ACCOUNT set, the terminal connects as an account
    // with only the terminal's rights, made by the project's script
    // (scripts/create-terminal-account.sh), not as SYSDBA.
    void useTerminalAccount();

    QLocale savedLocale_;
    QString accountUser_;
};
