// The connection start against a real database: the version check, the
// menu cache, the staff list, the layout switch, the failure path and the
// login at the end.
#include "windows/startup/tform_base.h"
#include "windows/order/tform_main.h"
#include "ui/application.h"
#include "common/codepages.h"
#include "common/file_io.h"
#include "common/keystream.h"
#include "common/password_file.h"
#include "common/settings_files.h"
#include "support/terminal_test.h"
#include "support/test_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <functional>

namespace {

// The single text expected for every failure in FailuresTakeTheFailurePathToTheSettingsDialog,
// whatever the cause (wrong password, refused port, missing file, dropped table), so the user
// cannot tell the causes apart from the message.
const QString FailureMessage =
    QStringLiteral("Невозможно открыть базу данных ! Проверте настройки подключения к серверу и перезапустите программу !!!");

// Each test writes Net.txt, and psw.txt where needed, before startProgram; between cases forms is
// reset so the next startProgram builds a fresh program against the same database.
class ConnectionStart : public TerminalTest {
protected:
    // The program's connection goes before the database is dropped.
    ~ConnectionStart() override { forms.reset(); }

    // Net.txt and psw.txt that reach the test database.
    void pointAt(const QString& connectionString, const QString& password)
    {
        // Net.txt holds two CRLF-ended lines: "Local", then the connection string in the local
        // 8-bit encoding.
        writeWholeFile(programFile(QStringLiteral("Net.txt")), "Local\r\n" + connectionString.toLocal8Bit() + "\r\n");
        Keystream keystream;
        // The password is turned into cp1251 bytes and stored in psw.txt through the keystream;
        // ConnectionParametersWithAndWithoutPasswordFile checks that it reaches MyDB.params()
        // unchanged.
        writePasswordFile(keystream, programFile(QStringLiteral("psw.txt")), encodeText(CodePage::Cp1251, password));
    }
    // Uses the server account's own password, so the connection itself succeeds.
    void pointAtDatabase() { pointAt(database.connectionString(), serverAccount().password); }

    // Titles of the modal dialogs shown, by object name.
    QStringList modals() const
    {
        // Collects only Modal entries; for them Shown::text holds the dialog's object name, such
        // as Form_Vhod or Form_Net.
        QStringList names;
        for (const Shown& s : ui.shown())
            if (s.kind == Shown::Kind::Modal)
                names << s.text;
        return names;
    }

    QStringList menuCache() const
    {
        // Rows come out in TMenu's stored order as "KOD NAME CENA"; CENA is formatted as a double
        // with QString::arg's default format, so 150 prints as "150" and 25.5 as "25.5".
        QStringList rows;
        LocalTable& menu = forms->session.TMenu;
        for (int i = 0; i < menu.LiveRowCount(); ++i) {
            const LocalRow row = menu.row(i);
            rows << QStringLiteral("%1 %2 %3").arg(row.asInteger(QStringLiteral("KOD"))).arg(row.asText(QStringLiteral("NAME"))).arg(row.asDouble(QStringLiteral("CENA")));
        }
        return rows;
    }

    TestDatabase database;
};

} // namespace

TEST_F(ConnectionStart, VersionCheck)
{
    pointAtDatabase();
    struct Case {
        const char* setUp;
        QString message;
    };
    // The cases run in sequence on one database, so each set-up builds on the one before it. The
    // first leaves the database untouched. Version 58 makes the program the newer side and 60
    // makes the database the newer side. With MY_VERSION empty, the program is reported as the
    // newer side, as with 58.
    const Case cases[] = {
        {"", QString()},
        {"UPDATE MY_VERSION SET NUMBER_VER = 58", QStringLiteral("Версия вашей копии программы выше версии базы данных к которой Вы пытаетесь подключится !")},
        {"UPDATE MY_VERSION SET NUMBER_VER = 60", QStringLiteral("Версия базы данных к которой Вы пытаетесь подключится выше версии Вашей копии программы. Необходимо обновить версию !")},
        {"DELETE FROM MY_VERSION", QStringLiteral("Версия вашей копии программы выше версии базы данных к которой Вы пытаетесь подключится !")},
    };
    for (const Case& c : cases) {
        // An empty set-up string runs nothing.
        if (*c.setUp)
            database.run(QString::fromLatin1(c.setUp));
        ui.clear();
        resetProgramEnd();
        // The previous case's program is dropped before the next start, so no state is carried
        // from one case to the next.
        forms.reset();
        startProgram();
        // A pass shows no message and only the login dialog; a version mismatch shows exactly one
        // message, no dialog, and requests the program's end.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
            EXPECT_EQ(modals(), QStringList {QStringLiteral("Form_Vhod")});
            EXPECT_FALSE(programEndRequested());
        } else {
            EXPECT_EQ(ui.messages(), QStringList {c.message}) << c.setUp;
            EXPECT_TRUE(modals().isEmpty()) << c.setUp;
            EXPECT_TRUE(programEndRequested()) << c.setUp;
        }
    }
}

TEST_F(ConnectionStart, MenuCacheStaffAndLayout)
{
    pointAtDatabase();
    // Shifts 10 (status 0) and 11 (status 9) count as open and shift 12 (status 10) as closed, as
    // the expected cache below shows. Coffee appears only on the closed shift's menu.
    database.run(QStringLiteral(
        "INSERT INTO SPISOK_MENU (KOD) VALUES (1);"
        "INSERT INTO SPISOK_MENU (KOD) VALUES (2);"
        "INSERT INTO SPISOK_MENU (KOD) VALUES (3);"
        "INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (10, 1, 0);"
        "INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (11, 2, 9);"
        "INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (12, 3, 10);"
        "INSERT INTO MENU_STR (KOD_MENU, KOD_BLUDO_CALC_PROGRAM, NAME, CENA) VALUES (1, 7, 'Чай', 25.5);"
        "INSERT INTO MENU_STR (KOD_MENU, KOD_BLUDO_CALC_PROGRAM, NAME, CENA) VALUES (1, 4294967297, 'Борщ', 150);"
        "INSERT INTO MENU_STR (KOD_MENU, KOD_BLUDO_CALC_PROGRAM, NAME, CENA) VALUES (2, 7, 'Чай', 25.5);"
        "INSERT INTO MENU_STR (KOD_MENU, KOD_BLUDO_CALC_PROGRAM, NAME, CENA) VALUES (3, 8, 'Кофе', 90);"
        "INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (1, 'anna', '1');"
        "INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (2, 'boris', '2');"));
    startProgram();
    ASSERT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    // In name order; the code of 2^32 + 1 read through its low 32 bits; the
    // dish on the menus of two open shifts twice; the closed shift's dish not at all.
    EXPECT_EQ(menuCache(), QStringList({"1 Борщ 150", "7 Чай 25.5", "7 Чай 25.5"}));
    // Both staff rows are loaded, and the query stands on anna's row first.
    EXPECT_EQ(forms->Form_Base->QPerson.recordCount(), 2);
    EXPECT_EQ(forms->Form_Base->QPerson.asString(QStringLiteral("LOGIN")), QStringLiteral("anna"));
    // With MY_PARAM empty the second layout is used; the row with KOD 1 and 'ff2' inserted below
    // switches it off at the next start.
    EXPECT_TRUE(forms->Form_Main->UseFormP2);
    // After the start the read transaction stays open and the write transaction is closed.
    EXPECT_TRUE(forms->Form_Base->TransactionRead.isActive());
    EXPECT_FALSE(forms->Form_Base->TransactionWrite.isActive());

    forms.reset();
    ui.clear();
    database.run(QStringLiteral("INSERT INTO MY_PARAM (KOD, NAME_PARAM) VALUES (1, 'ff2')"));
    startProgram();
    EXPECT_FALSE(forms->Form_Main->UseFormP2);
}

// With no shift at all the menu cache stays empty, yet the start shows no message and still
// reaches the login.
TEST_F(ConnectionStart, NoOpenShiftStillReachesTheLogin)
{
    pointAtDatabase();
    startProgram();
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(forms->session.TMenu.LiveRowCount(), 0);
    EXPECT_EQ(modals(), QStringList {QStringLiteral("Form_Vhod")});
}

TEST_F(ConnectionStart, FailuresTakeTheFailurePathToTheSettingsDialog)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
    };
    // The last case connects fine and fails only while reading, because MY_PARAM is gone.
    const Case cases[] = {
        {"wrong password", [&] { pointAt(database.connectionString(), QStringLiteral("not-the-password")); }},
        {"refused port", [&] { pointAt(QStringLiteral("127.0.0.1/3999:") + database.path(), serverAccount().password); }},
        {"no such file", [&] { pointAt(QStringLiteral("localhost:/nonexistent/devazire.fdb"), serverAccount().password); }},
        {"missing table", [&] {
             pointAtDatabase();
             database.run(QStringLiteral("DROP TABLE MY_PARAM"));
         }},
    };
    for (const Case& c : cases) {
        forms.reset();
        ui.clear();
        resetProgramEnd();
        c.setUp();
        QElapsedTimer timer;
        timer.start();
        startProgram();
        EXPECT_EQ(ui.messages(), QStringList {FailureMessage}) << c.what;
        EXPECT_EQ(modals(), QStringList {QStringLiteral("Form_Net")}) << c.what;
        EXPECT_TRUE(programEndRequested()) << c.what;
        // The elapsed time is only printed, never asserted.
        std::printf("[ failure path: %s took %lld ms ]\n", c.what, static_cast<long long>(timer.elapsed()));
    }
}

TEST_F(ConnectionStart, ConnectionParametersWithAndWithoutPasswordFile)
{
    // Without psw.txt the parameters carry a fixed default password; the second start shows that
    // psw.txt overrides it and that Cyrillic survives the cp1251 round trip, while lc_ctype stays
    // WIN1251 in both.
    writeWholeFile(programFile(QStringLiteral("Net.txt")), "Local\r\n" + database.connectionString().toLocal8Bit() + "\r\n");
    startProgram();
    EXPECT_EQ(forms->Form_Base->MyDB.params(),
              QStringList({"user_name=SYSDBA", "password=diradivev", "lc_ctype=WIN1251"}));

    forms.reset();
    pointAt(database.connectionString(), QStringLiteral("Пароль"));
    startProgram();
    EXPECT_EQ(forms->Form_Base->MyDB.params(), QStringList({"user_name=SYSDBA", "password=Пароль", "lc_ctype=WIN1251"}));
}

TEST_F(ConnectionStart, UnreadableSettingsEndTheProgramWithTheFileLayerMessage)
{
    // A folder where Net.txt should be: the main window cannot write its
    // default, and the connection start cannot read it.
    QDir(programDir()).mkdir(QStringLiteral("Net.txt"));
    startProgram();
    // Two errors are shown: the first when the main window fails to write its default, the second
    // when the connection start fails to read; only the second is checked, and no dialog follows.
    ASSERT_EQ(ui.errors().size(), 2);
    EXPECT_EQ(ui.errors()[1], QStringLiteral("I/O error 21: ") + programFile(QStringLiteral("Net.txt")));
    EXPECT_TRUE(programEndRequested());
    EXPECT_TRUE(modals().isEmpty());
}
