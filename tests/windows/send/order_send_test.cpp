// Sending an order into a real database: what is written, in which order,
// and what happens when a dialog is cancelled, the shift is closed, a line
// fails or the connection is lost.
#include "db/database.h"
#include "db/query.h"
#include "windows/startup/tform_base.h"
#include "db/transaction.h"
#include "localtable/local_table.h"
#include "windows/order/order_fixture.h"
#include "windows/order/order_grid.h"
#include "windows/send/tform_date.h"
#include "windows/send/tform_info.h"
#include "ui/application.h"
#include "windows/startup/tform_vhod.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

// The fixture adds a logging replacement for ADD_ZAKAZ_STR, the login anna with password 1, the
// three dishes, and tile rows for dishes 101 and 102.
class OrderSend : public OrderFixture {
protected:
    OrderSend()
    {
        // The procedure records each call with the number of the order's
        // lines written so far, and fails for dish 101 while FAIL_GEN is
        // above 0. A generator, since it takes no lock: the terminal's
        // write transaction reserves every table the procedure reads. The
        // procedure is granted what it uses, for the runs under the
        // terminal's own account.
        database.run(QStringLiteral(R"(
CREATE GENERATOR FAIL_GEN;
CREATE TABLE CALL_LOG (SEQ INTEGER, LINE_KOD BIGINT, LINES_WRITTEN INTEGER);
CREATE GENERATOR LOG_GEN;
SET TERM ^ ;
ALTER PROCEDURE ADD_ZAKAZ_STR (KOD BIGINT)
AS
BEGIN
  IF (GEN_ID(FAIL_GEN, 0) > 0 AND EXISTS (SELECT 1 FROM ZAKAZ_STR S WHERE S.KOD = :KOD AND S.KOD_BLUDO_CALC = 101)) THEN
    EXCEPTION ZAKAZ_STR_UNKNOWN;
  INSERT INTO CALL_LOG (SEQ, LINE_KOD, LINES_WRITTEN)
  SELECT GEN_ID(LOG_GEN, 1), :KOD, COUNT(*) FROM ZAKAZ_STR A
  WHERE A.KOD_ZAKAZ = (SELECT B.KOD_ZAKAZ FROM ZAKAZ_STR B WHERE B.KOD = :KOD);
END^
SET TERM ; ^
GRANT INSERT ON CALL_LOG TO PROCEDURE ADD_ZAKAZ_STR;
GRANT USAGE ON GENERATOR LOG_GEN TO PROCEDURE ADD_ZAKAZ_STR;
GRANT USAGE ON GENERATOR FAIL_GEN TO PROCEDURE ADD_ZAKAZ_STR;
INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (5, 'anna', '1');
)"));
        // From the totals the tests expect, dish 101 costs 150.5, dish 102 costs 25 and dish 103
        // costs 1.5.
        addSoupTeaAndWater();
        addTileRow(QStringLiteral("Panel1"), 1, 101);
        addTileRow(QStringLiteral("Panel2"), 2, 102);
    }

    // On the 45-tile layout, the screen's own loop is left unanswered and so
    // ends at once, with the program end it asks for forgotten.
    void startLoggedIn(bool mainLayout = true)
    {
        // The default picks the 24-tile screen; passing false keeps the 45-tile screen.
        if (mainLayout)
            useMainLayout();
        OrderFixture::startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
        resetProgramEnd();
    }

    // Through the event loop's delivery, so that a failure reaches the
    // application's error handling as it does for a real touch.
    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Answers the due-date dialog (OK with the given moment, or Cancel) and the confirmation.
    void answerSend(bool dateOk = true, bool confirm = true, QDateTime due = QDateTime(QDate(2027, 1, 15), QTime(13, 45, 30)))
    {
        // The callback sets both pickers and then presses OK or Cancel. It returns the dialog's
        // own result, so the modal call ends as the press decided.
        ui.answerModal([dateOk, due, this](QDialog& dialog) {
            forms->Form_Date->DateTimePicker1->setDate(due.date());
            forms->Form_Date->DateTimePicker2->setTime(due.time());
            (dateOk ? forms->Form_Date->BitBtn1 : forms->Form_Date->BitBtn2)->click();
            return dialog.result();
        });
        // A confirmation is queued only after an accepted date dialog, because a cancelled date
        // dialog ends the send before any confirmation is asked.
        if (dateOk)
            ui.answerConfirmation(confirm);
    }

    // The keys of all written orders; an empty list means nothing reached ZAKAZ.
    QStringList orders() { return select(QStringLiteral("SELECT KOD FROM ZAKAZ"), {QStringLiteral("KOD")}); }
    // Order and line keys are drawn from MY_GEN, so its value before and after a send shows how
    // many keys a send used.
    qint64 keysDrawn() const { return generator(QStringLiteral("MY_GEN")); }
};

} // namespace

TEST_F(OrderSend, WritesTheOrderAndItsLinesInOneTransaction)
{
    startLoggedIn();
    touch(2);
    touch(1);
    touch(1);
    touch(3);
    // The current row of TKassa is the last touched dish, 103, whose quantity becomes 0.5 as the
    // expected ZAKAZ_STR rows show.
    forms->session.TKassa.edit();
    forms->session.TKassa.setDouble(QStringLiteral("KOLVO"), 0.5);
    forms->session.TKassa.post();
    // The table was edited directly, so the total is recomputed before the send reads it.
    forms->Form_Main->ShowOrderTotal(TForm_Main::TotalOn::ScreenInUse);
    forms->Form_Info->Memo1->setPlainText(QStringLiteral("к 12:00\nбез лука"));
    // The order will take key before + 1 and its three lines the next three keys.
    const qint64 before = keysDrawn();

    answerSend();
    click(forms->Form_Main->BtnKassa);

    ASSERT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    // Two dialogs are expected, in order: the due-date form, then the confirmation.
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Form_Date"));
    EXPECT_EQ(ui.shown()[1].title, QStringLiteral("Отправка заказа"));
    // 326,75 is 25 for dish 102, plus 2 × 150.5 for dish 101, plus 0.5 × 1.5 for dish 103.
    EXPECT_EQ(ui.shown()[1].text, QStringLiteral("Вы действительно собираетесь отправить заказ на сумму 326,75 ?"));

    const qint64 order = before + 1;
    // The date and time come from answerSend's default, and the note's line break is stored as CR
    // LF.
    EXPECT_EQ(select(QStringLiteral("SELECT * FROM ZAKAZ"),
                     {"KOD", "INFO_ZAKAZ", "KOD_SMENA", "KOD_MENU", "KOD_KLIENT", "KOD_PERSON", "STATUS", "DATE_OPEN", "TIME_OPEN",
                      "SUMMA", "NEW_SUMMA", "PERCENT_NACENKA", "NAME_NACENKA", "MY_INFO"}),
              QStringList {QStringLiteral("%1|anna|1|1|5|5|1|2027-01-15|13:45:30.000|326.75|326.75|0||к 12:00\r\nбез лука").arg(order)});
    // Keys in table order after the order's own; each line handed to the
    // procedure once, before the next line was written.
    EXPECT_EQ(select(QStringLiteral("SELECT * FROM ZAKAZ_STR ORDER BY KOD"), {"KOD", "KOD_ZAKAZ", "KOD_BLUDO_CALC", "KOLVO"}),
              QStringList({QStringLiteral("%1|%2|102|1").arg(order + 1).arg(order), QStringLiteral("%1|%2|101|2").arg(order + 2).arg(order),
                           QStringLiteral("%1|%2|103|0.5").arg(order + 3).arg(order)}));
    // LINES_WRITTEN counting 1, 2 and 3 shows that each line reached the procedure before the next
    // line was inserted.
    EXPECT_EQ(select(QStringLiteral("SELECT * FROM CALL_LOG ORDER BY SEQ"), {"LINE_KOD", "LINES_WRITTEN"}),
              QStringList({QStringLiteral("%1|1").arg(order + 1), QStringLiteral("%1|2").arg(order + 2), QStringLiteral("%1|3").arg(order + 3)}));
    // One key for the order and three for its lines.
    EXPECT_EQ(keysDrawn(), before + 4);

    // The screen is ready for the next order.
    EXPECT_FALSE(forms->session.OrderOpen);
    // No order rows remain, the total is cleared and the write transaction is closed.
    EXPECT_TRUE(orderRows().isEmpty());
    EXPECT_EQ(forms->Form_Main->Panel999->text(), QString());
    EXPECT_EQ(forms->Form_Main->Panel999->palette().color(QPalette::Window), buttonFaceColour());
    EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), QString());
    EXPECT_FALSE(tileOf(1).button->isVisibleTo(tileOf(1).panel));
    EXPECT_FALSE(forms->Form_Base->TransactionWrite.isActive());
}

// With no note, MY_INFO is compared as empty next to a sum of 25.
TEST_F(OrderSend, AnEmptyNoteIsAnEmptyString)
{
    startLoggedIn();
    touch(2);
    answerSend();
    click(forms->Form_Main->BtnKassa);
    EXPECT_EQ(select(QStringLiteral("SELECT MY_INFO, SUMMA FROM ZAKAZ"), {"MY_INFO", "SUMMA"}), QStringList {"|25"});
}

// A press with no order, and a press with an order left without rows, must both show no dialog and
// write nothing.
TEST_F(OrderSend, NothingHappensWithoutAnOrder)
{
    startLoggedIn();
    click(forms->Form_Main->BtnKassa);
    touch(2);
    QTest::mouseClick(tileOf(2).button, Qt::LeftButton); // the order is open but has no row
    click(forms->Form_Main->BtnKassa);
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_TRUE(orders().isEmpty());
}

// The first pass cancels the due-date dialog; the second accepts it but declines the confirmation.
TEST_F(OrderSend, CancelInEitherDialogWritesNothing)
{
    startLoggedIn();
    touch(1);
    forms->Form_Info->Memo1->setPlainText(QStringLiteral("заметка"));
    for (const bool dateOk : {false, true}) {
        answerSend(dateOk, false);
        click(forms->Form_Main->BtnKassa);
    }
    EXPECT_TRUE(orders().isEmpty());
    // After both cancels the order, its row and the note are kept, and no write transaction is
    // left open.
    EXPECT_TRUE(forms->session.OrderOpen);
    EXPECT_EQ(orderRows(), QStringList {"101 x 1"});
    EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), QStringLiteral("заметка"));
    EXPECT_FALSE(forms->Form_Base->TransactionWrite.isActive());
}

// The second send checks that the pickers start again at today and now, not at the 2030 date set
// in the first send.
TEST_F(OrderSend, DueDateDialogOpensAtTodayAndNow)
{
    startLoggedIn();
    for (int send = 0; send < 2; ++send) {
        touch(1);
        ui.answerModal([this](QDialog& dialog) {
            EXPECT_EQ(forms->Form_Date->DateTimePicker1->date(), QDate::currentDate());
            EXPECT_LE(std::abs(forms->Form_Date->DateTimePicker2->time().secsTo(QTime::currentTime())), 60);
            forms->Form_Date->DateTimePicker1->setDate(QDate(2030, 5, 5));
            forms->Form_Date->BitBtn1->click();
            return dialog.result();
        });
        ui.answerConfirmation(true);
        click(forms->Form_Main->BtnKassa);
    }
    EXPECT_EQ(select(QStringLiteral("SELECT DATE_OPEN FROM ZAKAZ"), {"DATE_OPEN"}), QStringList({"2030-05-05", "2030-05-05"}));
}

// The shift is closed on the server after login, so only the send itself can notice it.
TEST_F(OrderSend, AClosedShiftEndsTheProgramWithNothingWritten)
{
    startLoggedIn();
    touch(1);
    database.run(QStringLiteral("UPDATE SMENA SET STATUS = 10"));
    answerSend();
    click(forms->Form_Main->BtnKassa);
    // Only the first 30 characters of the message are compared.
    EXPECT_EQ(ui.messages().value(0).left(30), QStringLiteral("Оператор закрыл на сервере сме"));
    EXPECT_TRUE(programEndRequested());
    EXPECT_TRUE(orders().isEmpty());
    EXPECT_EQ(orderRows(), QStringList {"101 x 1"});
}

// Dish 102 is written first and then dish 101 fails, so a partial order exists until it is rolled
// back.
TEST_F(OrderSend, AFailedLineCommitsNothingAndTheRetryWritesTheWholeOrderOnce)
{
    startLoggedIn();
    touch(2);
    touch(1);
    touch(3);
    forms->Form_Info->Memo1->setPlainText(QStringLiteral("заметка"));
    // Raising FAIL_GEN to 1 makes the procedure throw for the line of dish 101.
    select(QStringLiteral("SELECT GEN_ID(FAIL_GEN, 1) AS G FROM RDB$DATABASE"), {"G"});
    const qint64 before = keysDrawn();
    answerSend();
    click(forms->Form_Main->BtnKassa); // the error reaches the application's handler

    // Exactly one error reaches the application's handler.
    ASSERT_EQ(ui.errors().size(), 1);
    EXPECT_TRUE(ui.errors()[0].contains(QStringLiteral("Строка заказа не найдена"))) << ui.errors()[0].toStdString();
    // The partial writes are rolled back at once: no other connection sees
    // them, and another terminal can write the order tables straight away.
    EXPECT_FALSE(forms->Form_Base->TransactionWrite.isActive());
    EXPECT_TRUE(orders().isEmpty());
    {
        Database otherTerminal;
        database.connect(otherTerminal);
        // A consistency transaction with nowait asks for table reservations and fails at once if
        // they cannot be had. The updates match no row, so they can only fail if the failed send
        // still holds ZAKAZ or ZAKAZ_STR.
        Transaction reserving(otherTerminal, {QStringLiteral("write"), QStringLiteral("consistency"), QStringLiteral("nowait")});
        Query write(reserving);
        for (const char* table : {"ZAKAZ", "ZAKAZ_STR"}) {
            write.setSql({QStringLiteral("UPDATE %1 SET KOD = KOD WHERE KOD = -1").arg(QLatin1String(table))});
            EXPECT_NO_THROW(write.exec()) << table;
        }
        reserving.rollback();
    }
    EXPECT_TRUE(forms->session.OrderOpen);
    EXPECT_EQ(orderRows(), QStringList({"102 x 1", "101 x 1", "103 x 1"}));
    EXPECT_EQ(forms->Form_Main->Panel999->text(), QStringLiteral("177,00"));
    EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), QStringLiteral("заметка"));

    // FAIL_GEN goes back to 0 so the retry runs without the failure.
    select(QStringLiteral("SELECT GEN_ID(FAIL_GEN, -1) AS G FROM RDB$DATABASE"), {"G"});
    // Errors and dialogs recorded by the first attempt are dropped, so the checks below see only
    // the retry.
    ui.clear();
    answerSend();
    click(forms->Form_Main->BtnKassa);
    ASSERT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    // The failed attempt drew keys for the order, for the line of 102 and for the line of 101.
    const qint64 order = before + 4; // three keys went to the failed attempt
    EXPECT_EQ(orders(), QStringList {QString::number(order)});
    EXPECT_EQ(select(QStringLiteral("SELECT KOD, KOD_ZAKAZ FROM ZAKAZ_STR ORDER BY KOD"), {"KOD", "KOD_ZAKAZ"}),
              QStringList({QStringLiteral("%1|%2").arg(order + 1).arg(order), QStringLiteral("%1|%2").arg(order + 2).arg(order),
                           QStringLiteral("%1|%2").arg(order + 3).arg(order)}));
}

// The emoji has no code in Windows-1251, so the send stops before drawing any key, writes nothing
// and keeps the note.
TEST_F(OrderSend, TextTheDatabaseCannotHoldIsRefusedAndKept)
{
    startLoggedIn();
    touch(1);
    forms->Form_Info->Memo1->setPlainText(QStringLiteral("без сахара \U0001F600"));
    const qint64 before = keysDrawn();
    answerSend();
    click(forms->Form_Main->BtnKassa);
    ASSERT_EQ(ui.errors().size(), 1);
    EXPECT_EQ(ui.errors()[0], QStringLiteral("Поле «Информация о заказе»: символ «\U0001F600» нельзя сохранить в кодировке 1251. "
                                             "Уберите его и повторите."));
    EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), QStringLiteral("без сахара \U0001F600"));
    EXPECT_EQ(orderRows(), QStringList {"101 x 1"});
    EXPECT_EQ(keysDrawn(), before);
    EXPECT_TRUE(orders().isEmpty());
}

// Deleting every attachment except the test's own connection cuts the terminal off. The send is
// still expected to succeed with no error and no program end.
TEST_F(OrderSend, AnAttachmentLostWhileIdleIsMadeAgainWithinThePress)
{
    startLoggedIn();
    touch(1);
    // The server shuts the terminal's attachment down while the due-date dialog is open.
    ui.answerModal([this](QDialog& dialog) {
        database.run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        forms->Form_Date->BitBtn1->click();
        return dialog.result();
    });
    ui.answerConfirmation(true);
    click(forms->Form_Main->BtnKassa);
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    EXPECT_FALSE(programEndRequested());
    EXPECT_FALSE(forms->session.OrderOpen);
    EXPECT_EQ(orders().size(), 1);
    EXPECT_EQ(select(QStringLiteral("SELECT KOD_BLUDO_CALC, KOLVO FROM ZAKAZ_STR"), {"KOD_BLUDO_CALC", "KOLVO"}), QStringList {"101|1"});
}

// The total in the confirmation comes from the 45-tile screen: 150.5 + 25 = 175,50.
TEST_F(OrderSend, TheFortyFiveTileScreenSendsWithItsOwnTotal)
{
    startLoggedIn(false);
    ASSERT_TRUE(forms->Form_Main->UseFormP2);
    touch(1);
    touch(2);
    answerSend();
    click(forms->Form_P2->BtnKassa);
    ASSERT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    EXPECT_EQ(ui.shown()[1].text, QStringLiteral("Вы действительно собираетесь отправить заказ на сумму 175,50 ?"));
    EXPECT_EQ(select(QStringLiteral("SELECT SUMMA FROM ZAKAZ"), {"SUMMA"}), QStringList {"175.5"});
    EXPECT_EQ(forms->Form_P2->Panel999->text(), QString());
}

// OK in the note dialog keeps the typed text. Cancel, here opened from Form_P2's button, empties
// the note instead of restoring the old text.
TEST_F(OrderSend, NoteDialogCancelEmptiesTheNote)
{
    startLoggedIn();
    forms->Form_Info->Memo1->setPlainText(QStringLiteral("старая"));
    ui.answerModal([this](QDialog& dialog) {
        forms->Form_Info->Memo1->setPlainText(QStringLiteral("новая"));
        forms->Form_Info->BitBtn1->click();
        return dialog.result();
    });
    forms->Form_Main->BtnInfo->click();
    EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), QStringLiteral("новая"));
    ui.answerModal([this](QDialog& dialog) {
        forms->Form_Info->BitBtn2->click();
        return dialog.result();
    });
    forms->Form_P2->BtnInfo->click();
    EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), QString());
}
