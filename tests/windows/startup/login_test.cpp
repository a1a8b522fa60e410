// The login dialog against a real database, driven through its controls:
// the shift check, the exact name and password comparison, Name.txt and the
// order screen of each layout.
#include "windows/startup/tform_base.h"
#include "windows/order/tform_main.h"
#include "windows/order/tform_p2.h"
#include "ui/application.h"
#include "common/codepages.h"
#include "common/file_io.h"
#include "common/keystream.h"
#include "common/password_file.h"
#include "windows/startup/tform_vhod.h"
#include "support/terminal_test.h"
#include "support/test_database.h"

#include <QDir>
#include <functional>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test gets a fresh database and a program folder whose Net.txt names it in local mode and
// whose psw.txt holds the server account's password, written through a Keystream. The persons
// seeded here cover a case-sensitive name, an empty password, a repeated login and a key beyond 32
// bits.
class Login : public TerminalTest {
protected:
    Login()
    {
        writeWholeFile(programFile(QStringLiteral("Net.txt")), "Local\r\n" + database.connectionString().toLocal8Bit() + "\r\n");
        Keystream keystream;
        writePasswordFile(keystream, programFile(QStringLiteral("psw.txt")), encodeText(CodePage::Cp1251, serverAccount().password));
        database.run(QStringLiteral(
            "INSERT INTO SPISOK_MENU (KOD) VALUES (1);"
            "INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (5, 'anna', 'secret');"
            "INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (6, 'Boris', '');"
            "INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (7, 'twin', 'first');"
            "INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (8, 'twin', 'second');"
            "INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (4294967305, ' sp ', 'x');"));
    }
    // The base's members outlive this class's, so the windows are dropped here while database is
    // still alive.
    ~Login() override { forms.reset(); }

    // A STATUS 0 shift on menu 1 is the open shift the login needs; NoOpenShiftEndsTheProgram runs
    // without it.
    void openShift() { database.run(QStringLiteral("INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (10, 1, 0)")); }

    // Types into the login dialog and presses OK.
    void logIn(const QString& login, const QString& password)
    {
        forms->Form_Vhod->ELogin->setText(login);
        forms->Form_Vhod->EPassword->setText(password);
        forms->Form_Vhod->BitBtn1->click();
    }

    // The login dialog is shown at the end of start-up; the test works in it
    // through `inDialog`.
    void startAndLogIn(const std::function<void()>& inDialog)
    {
        // The answer must be registered before startProgram, which blocks in the login dialog. It
        // runs the test's steps inside the dialog and ends it with the result those steps left:
        // Accepted after a successful OK, Rejected otherwise.
        ui.answerModal([inDialog](QDialog& dialog) {
            inDialog();
            return dialog.result();
        });
        startProgram();
    }

    TestDatabase database;
};

} // namespace

TEST_F(Login, SuccessfulLoginOnTheTwentyFourTileLayout)
{
    openShift();
    // With this MY_PARAM row the login goes on to Form_Main; without it, as in the next test, it
    // runs Form_P2.
    database.run(QStringLiteral("INSERT INTO MY_PARAM (KOD, NAME_PARAM) VALUES (1, 'ff2')"));
    int dialogResult = -1;
    startAndLogIn([&] {
        // There is no Name.txt yet, so the focus starts in the login field, unlike the second
        // start in SpacesBelongToTheNameAndKeysAreReadThroughThirtyTwoBits.
        EXPECT_EQ(forms->Form_Vhod->focusWidget(), forms->Form_Vhod->ELogin);
        logIn(QStringLiteral("anna"), QStringLiteral("secret"));
        // Read while the dialog is still up; the accepted result is what ends its modal run.
        dialogResult = forms->Form_Vhod->result();
    });
    EXPECT_EQ(dialogResult, QDialog::Accepted);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_TRUE(forms->Form_Main->isVisible());
    EXPECT_EQ(forms->session.CurrentPersonKod, 5);
    EXPECT_EQ(forms->session.CurrentLogin, QStringLiteral("anna"));
    // The login is written back to Name.txt with a CR LF ending, for the next start to show.
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("Name.txt"))), "anna\r\n");
    EXPECT_FALSE(programEndRequested());
}

TEST_F(Login, SuccessfulLoginOnTheFortyFiveTileLayoutRunsItModally)
{
    openShift();
    bool orderScreenShown = false;
    // Two answers are used in the order the modals come: first the login dialog, then the order
    // screen that the 45-tile layout runs modally.
    ui.answerModal([&](QDialog& dialog) {
        logIn(QStringLiteral("Boris"), QString()); // an empty password matches an empty PASSW
        return dialog.result();
    });
    ui.answerModal([&](QDialog& dialog) {
        // The login dialog and the 24-tile window must both be hidden while Form_P2 runs.
        orderScreenShown = &dialog == forms->Form_P2.get() && !forms->Form_Vhod->isVisible() && !forms->Form_Main->isVisible();
        EXPECT_EQ(forms->session.CurrentPersonKod, 6);
        dialog.close();
        return QDialog::Rejected;
    });
    startProgram();
    EXPECT_TRUE(orderScreenShown);
    EXPECT_EQ(forms->session.CurrentLogin, QStringLiteral("Boris"));
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("Name.txt"))), "Boris\r\n");
    // Closing the 45-tile screen ended the program.
    EXPECT_TRUE(programEndRequested());
}

TEST_F(Login, RefusalsKeepTheDialogOpenWithTheFocusOnTheField)
{
    openShift();
    struct Case {
        QString login, password, message, focus;
    };
    // Comparisons are exact, so a different case or a trailing space makes a different name. An
    // empty login is refused before any lookup, and a wrong or empty password moves the focus to
    // the password field.
    const Case cases[] = {
        {"", "secret", "Введите логин !", "ELogin"},
        {"Anna", "secret", "Нет такого пользователя !", "ELogin"},
        {"anna ", "secret", "Нет такого пользователя !", "ELogin"},
        {"anna", "Secret", "Неверный пароль!", "EPassword"},
        {"anna", "", "Неверный пароль!", "EPassword"},
        // The first of two rows with the same login decides.
        {"twin", "second", "Неверный пароль!", "EPassword"},
    };
    startAndLogIn([&] {
        for (const Case& c : cases) {
            // Cleared each round so messages hold only this press's refusal.
            ui.clear();
            logIn(c.login, c.password);
            EXPECT_EQ(ui.messages(), QStringList {c.message}) << c.login.toStdString() << "/" << c.password.toStdString();
            EXPECT_EQ(forms->Form_Vhod->focusWidget()->objectName(), c.focus) << c.login.toStdString();
            // Rejected here means the dialog is still open for the next case.
            EXPECT_EQ(forms->Form_Vhod->result(), QDialog::Rejected);
        }
        ui.clear();
        // This is the first twin row's password, so the press is accepted with KOD 7, ends the
        // dialog and lets startProgram return.
        logIn(QStringLiteral("twin"), QStringLiteral("first"));
    });
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(forms->session.CurrentPersonKod, 7);
}

TEST_F(Login, SpacesBelongToTheNameAndKeysAreReadThroughThirtyTwoBits)
{
    openShift();
    database.run(QStringLiteral("INSERT INTO MY_PARAM (KOD, NAME_PARAM) VALUES (1, 'ff2')"));
    // The row's key is 4294967305, that is 2^32 + 9, so reading it through 32 bits gives the 9
    // checked below. The spaces around the name are part of it and are matched and saved as they
    // are.
    startAndLogIn([this] { logIn(QStringLiteral(" sp "), QStringLiteral("x")); });
    EXPECT_EQ(forms->session.CurrentPersonKod, 9);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("Name.txt"))), " sp \r\n");

    // The next start shows that name with the focus in the password field.
    forms.reset();
    // Name.txt now fills the login field with ' sp ', so the focus starts in the password field
    // instead.
    startAndLogIn([this] { EXPECT_EQ(forms->Form_Vhod->focusWidget(), forms->Form_Vhod->EPassword); });
    EXPECT_EQ(forms->Form_Vhod->ELogin->text(), QStringLiteral(" sp "));
}

TEST_F(Login, NoOpenShiftEndsTheProgram)
{
    // Without openShift the login is refused with the shift message and the end is requested; no
    // person is set, so CurrentPersonKod stays 0.
    startAndLogIn([this] { logIn(QStringLiteral("anna"), QStringLiteral("secret")); });
    EXPECT_EQ(ui.messages(), QStringList {QStringLiteral("На сервере не открыта смена ! Вход в программу невозможен !")});
    EXPECT_TRUE(programEndRequested());
    EXPECT_EQ(forms->session.CurrentPersonKod, 0);
}

// The shift query fails when it is prepared, or only when its first row is fetched.
class LoginShiftFailure : public Login, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoginShiftFailure, KeepsTheDialogOpenAndTheNextPressTriesAgain)
{
    openShift();
    startAndLogIn([&] {
        const QString shiftStatement = forms->Form_Base->QSmena.sql();
        // The parameter replaces the shift query. The first statement names a missing table and
        // fails when prepared; the second divides by KOD - KOD, which is zero, so it fails at the
        // first fetched row.
        forms->Form_Base->QSmena.setSql({QString::fromLatin1(GetParam())});
        logIn(QStringLiteral("anna"), QStringLiteral("secret"));
        EXPECT_EQ(ui.messages(), QStringList {QStringLiteral("Проверте настройки подключения к серверу !!!")});
        EXPECT_EQ(forms->Form_Vhod->result(), QDialog::Rejected);
        // Restoring the statement shows that the next OK runs the shift query afresh and logs in.
        forms->Form_Base->QSmena.setSql({shiftStatement});
        logIn(QStringLiteral("anna"), QStringLiteral("secret"));
    });
    EXPECT_EQ(forms->session.CurrentLogin, QStringLiteral("anna"));
    EXPECT_FALSE(programEndRequested());
}

INSTANTIATE_TEST_SUITE_P(, LoginShiftFailure,
                         ::testing::Values("SELECT KOD, KOD_MENU FROM NO_SUCH_TABLE",
                                           "SELECT KOD, 1 / (KOD - KOD) AS KOD_MENU FROM SMENA WHERE STATUS < 10"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Names the two instances by position: WhenPrepared for the first
                             // value, AtItsFirstFetch for the second.
                             return std::string(info.index == 0 ? "WhenPrepared" : "AtItsFirstFetch");
                         });

TEST_F(Login, NameTxtThatCannotBeWrittenKeepsTheDialogOpen)
{
    openShift();
    // A folder named Name.txt makes writing the file fail, and the error shown is the file layer's
    // 'I/O error 21' text.
    QDir(programDir()).mkdir(QStringLiteral("Name.txt"));
    startAndLogIn([&] {
        logIn(QStringLiteral("anna"), QStringLiteral("secret"));
        EXPECT_EQ(forms->Form_Vhod->result(), QDialog::Rejected);
    });
    ASSERT_EQ(ui.errors().size(), 1);
    EXPECT_TRUE(ui.errors()[0].startsWith(QStringLiteral("I/O error 21"))) << ui.errors()[0].toStdString();
    EXPECT_FALSE(forms->Form_Main->isVisible());
}

TEST_F(Login, CancelEndsTheProgramAndSettingsOpenOverTheDialog)
{
    openShift();
    startAndLogIn([this] {
        // BitBtn4 is the settings button with an icon; it opens Form_Net as a second modal over
        // the login dialog, recorded after it in shown().
        EXPECT_FALSE(forms->Form_Vhod->BitBtn4->icon().isNull());
        forms->Form_Vhod->BitBtn4->click();
        // BitBtn2 is the cancel button, which requests the program end.
        forms->Form_Vhod->BitBtn2->click();
    });
    QStringList modals;
    for (const Shown& s : ui.shown())
        if (s.kind == Shown::Kind::Modal)
            modals << s.text;
    EXPECT_EQ(modals, QStringList({QStringLiteral("Form_Vhod"), QStringLiteral("Form_Net")}));
    EXPECT_TRUE(programEndRequested());
}
