// The terminals' own database account, as scripts/create-terminal-account.sh
// makes it: what the restaurant's database refuses it, each statement on a
// transaction of its own, with nothing changed afterwards; and the script
// run twice over.
#include "db/database_error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

const QString Role = QStringLiteral("TERMINAL_ROLE");

class TerminalAccount : public ::testing::Test {
protected:
    TerminalAccount()
    {
        database.run(QStringLiteral(R"(
INSERT INTO SPISOK_MENU (KOD, NAME) VALUES (1, 'Menu');
INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (10, 1, 0);
INSERT INTO MENU_STR (KOD_MENU, KOD_BLUDO_CALC_PROGRAM, NAME, CENA) VALUES (1, 101, 'Soup', 150.5);
INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (5, 'anna', '1');
INSERT INTO ZAKAZ (KOD, KOD_KLIENT, STATUS, KOD_SMENA, KOD_MENU) VALUES (1, 5, 1, 10, 1);
INSERT INTO MY_PARAM (KOD, NAME_PARAM) VALUES (2, 'ff2');
)"));
    }
    ~TerminalAccount() override
    {
        terminal.disconnect();
        try {
            database.run(QStringLiteral("DROP USER %1").arg(user));
        } catch (const std::exception&) {
        }
    }

    // Runs the project's script; its output when it failed.
    QString createAccount() { return database.createTerminalAccount(user, password); }

    void connectAsTerminal()
    {
        terminal.setDatabaseName(database.connectionString());
        terminal.setParams({QStringLiteral("user_name=") + user, QStringLiteral("password=") + password,
                            QStringLiteral("lc_ctype=WIN1251"), QStringLiteral("sql_role_name=") + Role});
        terminal.connect();
    }

    // The rows of the tables the statements below would change, as SYSDBA sees them.
    QString state()
    {
        Database admin;
        database.connect(admin);
        Transaction read(admin, {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                 QStringLiteral("nowait")});
        Query query(read);
        QStringList parts;
        for (const QString& sql : {QStringLiteral("SELECT COUNT(*) AS N FROM ZAKAZ"), QStringLiteral("SELECT SUM(CENA) AS N FROM MENU_STR"),
                                   QStringLiteral("SELECT SUM(STATUS) AS N FROM SMENA"), QStringLiteral("SELECT MIN(PASSW) AS N FROM PERSON"),
                                   QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'ZAKAZ'"),
                                   QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0"),
                                   QStringLiteral("SELECT COUNT(*) AS N FROM SEC$USERS")}) {
            query.setSql({sql});
            query.open();
            parts << query.asString(QStringLiteral("N"));
            query.close();
        }
        read.commit();
        return parts.join(u'|');
    }

    TestDatabase database;
    // Users are the server's, not the database's: one of this test's own.
    const QString user = QStringLiteral("OT_ACCOUNT_%1").arg(QCoreApplication::applicationPid());
    const QString password = QStringLiteral("it's-%1").arg(QCoreApplication::applicationPid());
    Database terminal;
};

} // namespace

TEST_F(TerminalAccount, EverythingBeyondTheTerminalsWorkIsRefusedAndChangesNothing)
{
    ASSERT_EQ(createAccount(), QString());
    // Run twice, the script leaves the account as it was.
    ASSERT_EQ(createAccount(), QString());
    connectAsTerminal();
    const QString before = state();
    const QStringList refused {
        QStringLiteral("DELETE FROM ZAKAZ"),
        QStringLiteral("UPDATE ZAKAZ SET STATUS = 2"),
        QStringLiteral("UPDATE MENU_STR SET CENA = 0"),
        QStringLiteral("UPDATE SMENA SET STATUS = 10"),
        QStringLiteral("UPDATE PERSON SET PASSW = 'x'"),
        QStringLiteral("DELETE FROM PERSON"),
        QStringLiteral("INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (6, 'mallory', 'x')"),
        QStringLiteral("INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (11, 1, 0)"),
        QStringLiteral("DROP TABLE ZAKAZ_STR"),
        QStringLiteral("ALTER TABLE ZAKAZ ADD X INTEGER"),
        QStringLiteral("CREATE TABLE STOLEN (X INTEGER)"),
        QStringLiteral("DROP PROCEDURE ADD_ZAKAZ_STR"),
        QStringLiteral("CREATE USER MALLORY PASSWORD 'x'"),
        QStringLiteral("GRANT UPDATE ON MENU_STR TO PUBLIC"),
    };
    for (const QString& sql : refused) {
        Transaction write(terminal, {QStringLiteral("write"), QStringLiteral("concurrency"), QStringLiteral("nowait")});
        Query statement(write);
        statement.setParamCheck(false);
        statement.setSql({sql});
        try {
            statement.exec();
            write.commit();
            ADD_FAILURE() << sql.toStdString() << " was not refused";
        } catch (const DatabaseError& e) {
            // The server's refusals: "no permission for … access to …",
            // "There is no privilege for this operation", "no … privilege with grant option".
            EXPECT_TRUE(e.message().contains(QStringLiteral("permission")) || e.message().contains(QStringLiteral("privilege")))
                << sql.toStdString() << ": " << e.message().toStdString();
        }
    }
    EXPECT_EQ(state(), before);
}
