/*
 * Prepares each order-screen test. It fixes a 900×700 screen and the Russian locale, and writes
 * Net.txt with the test database's connection string. It writes psw.txt with the server account's
 * password, encoded in CP1251. When TERMINAL_TEST_ACCOUNT is set, it switches to a terminal
 * account of this process's own. Tests call start or startLoggedIn, queue ui answers before any
 * click that opens a modal, and read state back from the session tables and database generators.
 * The destructor destroys the forms before restoring the locale and dropping any user it created.
 */
#include "windows/order/order_fixture.h"

#include "common/account_file.h"
#include "common/terminal_error.h"
#include "common/codepages.h"
#include "common/file_io.h"
#include "common/keystream.h"
#include "windows/send/tform_date.h"
#include "common/password_file.h"
#include "windows/startup/tform_vhod.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

OrderFixture::OrderFixture()
{
    // Width / 900 = 1: the order screens keep their designed sizes.
    setScreen({900, 700});
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    writeWholeFile(programFile(QStringLiteral("Net.txt")), "Local\r\n" + database.connectionString().toLocal8Bit() + "\r\n");
    Keystream keystream;
    writePasswordFile(keystream, programFile(QStringLiteral("psw.txt")), encodeText(CodePage::Cp1251, serverAccount().password));
    if (qEnvironmentVariableIsSet("TERMINAL_TEST_ACCOUNT"))
        useTerminalAccount();
}

OrderFixture::~OrderFixture()
{
    // The forms go first, while the database and locale they use are still in place.
    forms.reset();
    QLocale::setDefault(savedLocale_);
    if (!accountUser_.isEmpty()) {
        // An error from the drop is swallowed, so the destructor never throws.
        try {
            database.run(QStringLiteral("DROP USER %1").arg(accountUser_));
        } catch (const std::exception&) {
        }
    }
}

void OrderFixture::useTerminalAccount()
{
    // Users are the server's, not the database's: one of this test's own.
    accountUser_ = QStringLiteral("OT_TEST_%1").arg(QCoreApplication::applicationPid());
    const QString password = QStringLiteral("pw-%1").arg(QCoreApplication::applicationPid());
    // A non-empty string from createTerminalAccount means failure; it is thrown as a
    // TerminalError.
    if (const QString failure = database.createTerminalAccount(accountUser_, password); !failure.isEmpty())
        throw TerminalError(failure);
    writeTerminalAccount(programFile(QLatin1String(AccountFileName)), {accountUser_, QStringLiteral("TERMINAL_ROLE")});
    Keystream keystream;
    // Overwrites the psw.txt written by the constructor with this account's password.
    writePasswordFile(keystream, programFile(QStringLiteral("psw.txt")), encodeText(CodePage::Cp1251, password));
}

void OrderFixture::start()
{
    startProgram();
}

void OrderFixture::startLoggedIn(const QString& login, const QString& password)
{
    // The login dialog is modal during start, so its answer must be queued first. The ui records
    // are cleared after the login check.
    ui.answerModal([login, password, this](QDialog& dialog) {
        forms->Form_Vhod->ELogin->setText(login);
        forms->Form_Vhod->EPassword->setText(password);
        forms->Form_Vhod->BitBtn1->click();
        return dialog.result();
    });
    start();
    ASSERT_EQ(forms->session.CurrentLogin, login);
    ui.clear();
}

void OrderFixture::addHold(const QString& head, const QString& condition)
{
    // Both generators start at 0, so the trigger does nothing until a test raises HOLD_GEN. When
    // %2 holds, it increments REACHED_GEN and then busy-waits until HOLD_GEN returns to 0 or 60
    // seconds pass. A test can see the trigger was reached through REACHED_GEN and can release it
    // by stepping HOLD_GEN back.
    database.run(QStringLiteral(R"(
CREATE GENERATOR HOLD_GEN;
CREATE GENERATOR REACHED_GEN;
SET TERM ^ ;
CREATE TRIGGER HOLD %1
AS
DECLARE REACHED BIGINT;
DECLARE GIVE_UP TIMESTAMP;
BEGIN
  IF (GEN_ID(HOLD_GEN, 0) > 0 AND %2) THEN
  BEGIN
    REACHED = GEN_ID(REACHED_GEN, 1);
    GIVE_UP = DATEADD(60 SECOND TO CAST('NOW' AS TIMESTAMP));
    WHILE (GEN_ID(HOLD_GEN, 0) > 0 AND CAST('NOW' AS TIMESTAMP) < GIVE_UP) DO
      REACHED = REACHED + 1;
  END
END^
SET TERM ; ^
GRANT USAGE ON GENERATOR HOLD_GEN TO TRIGGER HOLD;
GRANT USAGE ON GENERATOR REACHED_GEN TO TRIGGER HOLD;
)")
                     .arg(head, condition));
}

void OrderFixture::touch(int tile)
{
    QWidget* memo = tileOf(tile).memo;
    // A separate press and release, rather than a click, reach the memo's press handling.
    QTest::mousePress(memo, Qt::LeftButton);
    QTest::mouseRelease(memo, Qt::LeftButton);
}

void OrderFixture::pressSend()
{
    // The date dialog and the confirmation both appear during the BtnKassa click, so their answers
    // are queued beforehand.
    ui.clear();
    ui.answerModal([this](QDialog& dialog) {
        forms->Form_Date->BitBtn1->click();
        return dialog.result();
    });
    ui.answerConfirmation(true);
    QTest::mouseClick(forms->Form_Main->BtnKassa, Qt::LeftButton);
}

qint64 OrderFixture::generator(const QString& name, qint64 step) const
{
    // A step of 0 reads the generator without changing it. The value comes from the first row's G
    // column.
    return select(QStringLiteral("SELECT GEN_ID(%1, %2) AS G FROM RDB$DATABASE").arg(name).arg(step), {QStringLiteral("G")})
        .value(0)
        .toLongLong();
}

QStringList OrderFixture::orderRows()
{
    return orderTableRows(forms->session.TKassa);
}

QByteArray OrderFixture::bitmap(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A solid dark-green image of the given size, encoded as BMP in memory.
    image.save(&buffer, "BMP");
    return bytes;
}
