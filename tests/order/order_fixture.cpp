/*
 * Builds the database rows and program files that the order tests run against, and offers helpers
 * that add menu dishes, tile rows and section rows, start the program logged in, drive a send, and
 * read rows back. Each write goes through its own connection and a committed transaction, and each
 * read uses read-committed, so the test and the program see each other's committed rows.
 * addTileRow and addSection share nextKey_, so their MY_PARAM keys never collide. Menu 1 has an
 * open shift and menu 2 a closed one, which is the choice addDish's closedMenu makes.
 */
#include "order/order_fixture.h"

#include "common/codepages.h"
#include "common/file_io.h"
#include "common/keystream.h"
#include "send/tform_date.h"
#include "common/password_file.h"
#include "ui/program_state.h"
#include "startup/tform_vhod.h"

#include <QBuffer>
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
    // The connection file holds "Local" and the connection string as two CR LF lines, and the
    // password file holds the server password in cp1251, written with a fresh keystream.
    writeWholeFile(programFile(QStringLiteral("Net.txt")), "Local\r\n" + database.connectionString().toLocal8Bit() + "\r\n");
    Keystream keystream;
    writePasswordFile(keystream, programFile(QStringLiteral("psw.txt")), encodeText(CodePage::Cp1251, serverAccount().password));
    database.run(QStringLiteral(
        "INSERT INTO SPISOK_MENU (KOD) VALUES (1);"
        "INSERT INTO SPISOK_MENU (KOD) VALUES (2);"
        "INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (10, 1, 0);"
        "INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (11, 2, 10);"));
}

OrderFixture::~OrderFixture()
{
    // The windows are destroyed first, then the default locale is put back so later tests do not
    // inherit Russian.
    forms.reset();
    QLocale::setDefault(savedLocale_);
}

// Opens a connection just for this statement and commits it. If exec throws, the commit is never
// reached.
void OrderFixture::execute(const QString& sql, const std::function<void(Query&)>& bind)
{
    Database connection;
    database.connect(connection);
    Transaction transaction(connection, {QStringLiteral("write"), QStringLiteral("consistency")});
    Query query(transaction);
    query.setSql({sql});
    bind(query);
    query.exec();
    transaction.commit();
}

// With closedMenu set, the dish goes on menu 2, whose shift has status 10.
void OrderFixture::addDish(qint64 code, const QString& name, double price, bool closedMenu)
{
    execute(QStringLiteral("INSERT INTO MENU_STR (KOD_MENU, KOD_BLUDO_CALC_PROGRAM, NAME, CENA) VALUES (:M, :K, :N, :C)"),
            [&](Query& q) {
                q.setInt64(QStringLiteral("M"), closedMenu ? 2 : 1);
                q.setInt64(QStringLiteral("K"), code);
                q.setString(QStringLiteral("N"), name);
                q.setDouble(QStringLiteral("C"), price);
            });
}

// An absent colour or picture is written as NULL, and the dish code is stored as text in
// STRING_PARAM.
void OrderFixture::addTileRow(const QString& key, int tile, qint64 dishCode, std::optional<double> colour,
                              std::optional<QByteArray> picture)
{
    execute(QStringLiteral("INSERT INTO MY_PARAM (KOD, NAME_PARAM, INTEGER_PARAM, STRING_PARAM, FLOAT_PARAM, IMAGE_PARAM) "
                           "VALUES (:KOD, :NP, :IP, :SP, :FP, :IM)"),
            [&](Query& q) {
                q.setInt32(QStringLiteral("KOD"), ++nextKey_);
                q.setString(QStringLiteral("NP"), key);
                q.setInt32(QStringLiteral("IP"), tile);
                q.setString(QStringLiteral("SP"), QString::number(dishCode));
                colour ? q.setDouble(QStringLiteral("FP"), *colour) : q.setNull(QStringLiteral("FP"));
                picture ? q.setBytes(QStringLiteral("IM"), *picture) : q.setNull(QStringLiteral("IM"));
            });
}

void OrderFixture::addSection(const QString& key, const QString& name)
{
    execute(QStringLiteral("INSERT INTO MY_PARAM (KOD, NAME_PARAM, STRING_PARAM) VALUES (:KOD, :NP, :SP)"), [&](Query& q) {
        q.setInt32(QStringLiteral("KOD"), ++nextKey_);
        q.setString(QStringLiteral("NP"), key);
        q.setString(QStringLiteral("SP"), name);
    });
}

void OrderFixture::useMainLayout()
{
    addSection(QStringLiteral("ff2"), QString());
}

// Adds three dishes on the open menu and tiles 1 to 3 for them under the "2anel" keys, with no
// colour or picture.
void OrderFixture::addSoupTeaAndWater()
{
    addDish(101, QStringLiteral("Борщ"), 150.5);
    addDish(102, QStringLiteral("Чай"), 25);
    addDish(103, QStringLiteral("Вода"), 1.5);
    addTileRow(QStringLiteral("2anel1"), 1, 101);
    addTileRow(QStringLiteral("2anel2"), 2, 102);
    addTileRow(QStringLiteral("2anel3"), 3, 103);
}

void OrderFixture::start()
{
    startProgram();
}

void OrderFixture::startLoggedIn(const QString& login, const QString& password)
{
    // The answer is registered before the start because the login dialog runs modally inside it.
    // The callback fills both fields, presses the button and returns the dialog's result.
    ui.answerModal([login, password](QDialog& dialog) {
        Form_Vhod->ELogin->setText(login);
        Form_Vhod->EPassword->setText(password);
        Form_Vhod->BitBtn1->click();
        return dialog.result();
    });
    start();
    // A failed ASSERT returns only from this helper, and the calling test goes on.
    ASSERT_EQ(CurrentLogin, login);
    // The answer is dropped so that later modal dialogs are not answered by it.
    ui.clear();
}

void OrderFixture::addHold(const QString& head, const QString& condition)
{
    // While HOLD_GEN is above zero and the condition holds, the trigger bumps REACHED_GEN once,
    // then busy-waits until HOLD_GEN returns to zero or 60 seconds pass. A test sees it was
    // reached by reading REACHED_GEN through generator with step 0.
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
)")
                     .arg(head, condition));
}

void OrderFixture::touch(int tile)
{
    QWidget* memo = tileOf(tile).memo;
    QTest::mousePress(memo, Qt::LeftButton);
    QTest::mouseRelease(memo, Qt::LeftButton);
}

void OrderFixture::pressSend()
{
    ui.clear();
    // Both answers are set before the click because the due-date dialog and the confirmation run
    // modally inside it.
    ui.answerModal([](QDialog& dialog) {
        Form_Date->BitBtn1->click();
        return dialog.result();
    });
    ui.answerConfirmation(true);
    QTest::mouseClick(Form_Main->BtnKassa, Qt::LeftButton);
}

QStringList OrderFixture::select(const QString& sql, const QStringList& fields) const
{
    Database connection;
    database.connect(connection);
    Transaction transaction(connection, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    Query query(transaction);
    query.setSql({sql});
    QStringList rows;
    for (query.open(); !query.eof(); query.next()) {
        QStringList values;
        for (const QString& field : fields)
            values << (query.isNull(field) ? QStringLiteral("null") : query.asString(field));
        rows << values.join(u'|');
    }
    transaction.commit();
    return rows;
}

qint64 OrderFixture::generator(const QString& name, qint64 step) const
{
    // Step 0 reads the generator without changing it, while another step advances it and returns
    // the new value.
    return select(QStringLiteral("SELECT GEN_ID(%1, %2) AS G FROM RDB$DATABASE").arg(name).arg(step), {QStringLiteral("G")})
        .value(0)
        .toLongLong();
}

QStringList OrderFixture::orderRows()
{
    QStringList rows;
    const LocalTable& table = Form_Main->TKassa;
    for (int i = 0; i < table.LiveRowCount(); ++i) {
        const LocalRow row = table.row(i);
        // Each live row of the order table becomes "KOD x KOLVO", for example "101 x 2".
        rows << QStringLiteral("%1 x %2").arg(row.asInteger(QStringLiteral("KOD"))).arg(row.asDouble(QStringLiteral("KOLVO")));
    }
    return rows;
}

QByteArray OrderFixture::bitmap(int width, int height)
{
    // Returns the bytes of a BMP file showing a solid dark green image of the given size.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}
