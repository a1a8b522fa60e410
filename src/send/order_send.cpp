// Sending an order: the order row and one line row per local row go into
// the restaurant database in one write transaction, each line handed to
// ADD_ZAKAZ_STR right after its insert; then the screen is cleared for the
// next order.
//
// What a failure leaves behind depends on how far the send got:
// - before anything was written (the shift check, the order key), a lost
//   attachment is attached again and the send carries on;
// - while writing, the writes are rolled back (or went with the lost
//   attachment) and the order stays on screen to be sent again whole;
// - once the commit was asked for, a lost attachment leaves it unknown
//   whether the order was written. The order stays on screen with its key,
//   and the next press of "Заказать" first looks for that key, once the
//   server has let go of the old attachment, so the order is never written
//   twice.
#include "order/tform_main.h"

#include "db/database_error.h"
#include "startup/tform_base.h"
#include "order/localtable/local_columns.h"
#include "order/tform_p2.h"
#include "send/tform_date.h"
#include "send/tform_info.h"
#include "common/codepages.h"
#include "ui/environment.h"
#include "startup/forms.h"
#include "ui/interaction.h"
#include "ui/program_state.h"
#include "common/terminal_error.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

const QString ShiftClosedMessage = QStringLiteral(
    "Оператор закрыл на сервере смену, записать заказ невозможно! Попробуйте повторить заказ через некоторое время. "
    "Программа будет закрыта. Извините за временные неудобства.");

const QString NoConnectionMessage = QStringLiteral(
    "Нет связи с сервером! Заказ не отправлен и остался на экране. "
    "Проверьте связь и отправьте заказ ещё раз.");

const QString BusyMessage = QStringLiteral(
    "База данных занята другой программой, заказ записать не удалось. Заказ не отправлен и остался на экране. "
    "Отправьте заказ ещё раз.");

const QString UnconfirmedMessage = QStringLiteral(
    "Связь с сервером прервалась во время записи заказа, и неизвестно, дошёл ли он. Заказ остался на экране. "
    "Когда связь появится, нажмите «Заказать»: программа сначала проверит, записан ли заказ, и не запишет его дважды.");

const QString OldAttachmentMessage = QStringLiteral(
    "Сервер ещё не закрыл прежнее подключение этой программы, поэтому пока неизвестно, дошёл ли заказ. "
    "Заказ остался на экране. Нажмите «Заказать» ещё раз через минуту.");

const QString AlreadyWrittenMessage = QStringLiteral(
    "Заказ уже дошёл до сервера и записан. Экран очищен для следующего заказа.");

// How long the next press waits for the server to let go of the attachment
// an unconfirmed order was sent over. A broken connection is noticed at
// once; a silent one only when the server's keepalive gives up on it.
constexpr std::chrono::seconds OldAttachmentWait(10);

// A new key from MY_GEN, drawn on the read transaction so that it is never
// given back and no two terminals share one.
qint32 drawKey(Query& read)
{
    setStatement(read, {QStringLiteral("SELECT GEN_ID(MY_GEN, 1) FROM RDB$DATABASE")});
    read.open();
    const qint32 key = read.asInt32(QStringLiteral("GEN_ID"));
    read.close();
    return key;
}

// The total panel's figure, read back with the locale's rules.
double shownTotal(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    if (!ok)
        throw TerminalError(QStringLiteral("Сумма «%1» не число.").arg(text));
    return value;
}

// The shift check, the write transaction and the order key; nothing is
// written yet. No key when no shift is open.
std::optional<qint32> beginOrder()
{
    std::optional<qint32> orderKey;
    Form_Base->runReconnecting([&] {
        orderKey.reset();
        Query& read = Form_Base->QRead1;
        setStatement(read, {QStringLiteral("SELECT KOD FROM SMENA WHERE STATUS < 10")});
        read.open();
        if (read.eof()) {
            read.close();
            return;
        }
        Transaction& write = Form_Base->TransactionWrite;
        if (write.isActive())
            write.rollback();
        write.start();
        orderKey = drawKey(read);
    });
    return orderKey;
}

void insertOrder(qint32 orderKey, double amount, const QString& note)
{
    Query& insert = Form_Base->QWrite1;
    setStatement(insert, {
        QStringLiteral("INSERT INTO ZAKAZ (INFO_ZAKAZ, KOD, KOD_SMENA, KOD_MENU, KOD_KLIENT, STATUS, DATE_OPEN, TIME_OPEN, "
                       "SUMMA, NEW_SUMMA, PERCENT_NACENKA, NAME_NACENKA, MY_INFO, KOD_PERSON)"),
        QStringLiteral("VALUES (:IZ, :KD, :KS, :KM, :KK, :ST, :DO, :TO, :SS, :NS, :PN, :NN, :MI, :KP)"),
    });
    insert.setString(QStringLiteral("IZ"), CurrentLogin);
    insert.setInt32(QStringLiteral("KD"), orderKey);
    insert.setInt32(QStringLiteral("KS"), 1);
    insert.setInt32(QStringLiteral("KM"), Form_Base->QSmena.asInt32(QStringLiteral("KOD_MENU")));
    insert.setInt32(QStringLiteral("KK"), CurrentPersonKod);
    insert.setInt32(QStringLiteral("ST"), 1);
    insert.setDate(QStringLiteral("DO"), Form_Date->DateTimePicker1->date());
    insert.setTime(QStringLiteral("TO"), Form_Date->DateTimePicker2->time());
    insert.setDouble(QStringLiteral("SS"), amount);
    insert.setDouble(QStringLiteral("NS"), amount);
    insert.setInt32(QStringLiteral("PN"), 0);
    insert.setString(QStringLiteral("NN"), QString());
    insert.setString(QStringLiteral("MI"), note);
    insert.setInt32(QStringLiteral("KP"), CurrentPersonKod);
    insert.exec();
}

// Each line is inserted and at once handed to ADD_ZAKAZ_STR.
void insertLines(LocalTable& rows, qint32 orderKey)
{
    Query& read = Form_Base->QRead1;
    Query& insert = Form_Base->QWrite1;
    StoredProc& addLine = Form_Base->MyStoredProc;
    for (rows.first(); !rows.atEnd(); rows.next()) {
        const qint32 lineKey = drawKey(read);
        setStatement(insert, {QStringLiteral(
                                 "INSERT INTO ZAKAZ_STR (KOD, KOD_ZAKAZ, KOD_BLUDO_CALC, KOLVO) VALUES (:KK, :KZ, :KD, :KV)")});
        insert.setInt32(QStringLiteral("KK"), lineKey);
        insert.setInt32(QStringLiteral("KZ"), orderKey);
        insert.setInt32(QStringLiteral("KD"), static_cast<qint32>(rows.asInteger(LocalColumn::KOD)));
        insert.setDouble(QStringLiteral("KV"), rows.asDouble(LocalColumn::KOLVO));
        insert.exec();
        addLine.setProcedureName(QStringLiteral("ADD_ZAKAZ_STR"));
        addLine.setInt32(QStringLiteral("KOD"), lineKey);
        addLine.exec();
    }
}

// Rolls back what a failed send wrote. The write transaction reserves the
// order tables until it ends, so left open it would hold up every other
// terminal's send until this one sent again.
void abandonWrite()
{
    Transaction& write = Form_Base->TransactionWrite;
    if (!write.isActive())
        return;
    try {
        write.rollback();
    } catch (const DatabaseError&) {
        // The send's own failure is the one shown; the next send begins by
        // rolling back a transaction still active.
    }
}

} // namespace

void TForm_Main::BtnInfoClick()
{
    ui().execModal(*Form_Info);
}

void TForm_Main::BtnKassaClick()
{
    OrderScreenControls& screen = screenInUse();
    if (TKassa.LiveRowCount() == 0 || !OrderOpen || screen.Panel999->text().isEmpty())
        return;
    // Text the database's code page cannot hold is refused before anything
    // is asked or drawn, so the note can be corrected and nothing is lost.
    const QString note = Form_Info->Memo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    encodeTextExactly(CodePage::Cp1251, note, Form_Info->windowTitle());

    if (unconfirmedSend && !settleUnconfirmedSend())
        return;

    if (ui().execModal(*Form_Date) != QDialog::Accepted)
        return;
    const QString total = screen.Panel999->text();
    if (!ui().confirmation(QStringLiteral("Отправка заказа"),
                           QStringLiteral("Вы действительно собираетесь отправить заказ на сумму ") + total + QStringLiteral(" ?")))
        return;
    const double amount = shownTotal(total);

    enum class Stage { Beginning, Writing, Committing } stage = Stage::Beginning;
    qint32 orderKey = 0;
    try {
        const std::optional<qint32> key = beginOrder();
        if (!key) {
            ui().information(ShiftClosedMessage);
            Form_Main->close();
            return;
        }
        orderKey = *key;
        stage = Stage::Writing;
        insertOrder(orderKey, amount, note);
        insertLines(TKassa, orderKey);
        stage = Stage::Committing;
        Form_Base->TransactionWrite.commit();
    } catch (const ServerUnreachable&) {
        throw TerminalError(NoConnectionMessage);
    } catch (const DatabaseError& e) {
        const qint64 attachment = Form_Base->MyDB.attachmentId();
        if (Form_Base->dropConnectionIfLost()) {
            // A write transaction ends with its attachment: only a commit
            // already asked for can have written the order.
            if (stage != Stage::Committing)
                throw TerminalError(NoConnectionMessage);
            unconfirmedSend = UnconfirmedSend {orderKey, attachment};
            throw TerminalError(UnconfirmedMessage);
        }
        abandonWrite();
        if (e.lockTimedOut())
            throw TerminalError(BusyMessage);
        throw;
    } catch (...) {
        abandonWrite();
        throw;
    }
    clearSentOrder();
}

bool TForm_Main::settleUnconfirmedSend()
{
    const UnconfirmedSend sent = *unconfirmedSend;
    bool gone = false;
    bool written = false;
    try {
        Form_Base->runReconnecting([&] {
            gone = Form_Base->waitForAttachmentGone(sent.attachment, OldAttachmentWait);
            written = gone && Form_Base->rowExistsNow(QStringLiteral("SELECT KOD FROM ZAKAZ WHERE KOD = :KD"), QStringLiteral("KD"),
                                                      sent.orderKey);
        });
    } catch (const ServerUnreachable&) {
        throw TerminalError(UnconfirmedMessage);
    }
    if (!gone)
        throw TerminalError(OldAttachmentMessage);
    if (written) {
        clearSentOrder();
        ui().information(AlreadyWrittenMessage);
        return false;
    }
    unconfirmedSend.reset();
    return true;
}

void TForm_Main::clearSentOrder()
{
    TKassa.first();
    for (OrderScreenControls* s : bothScreens())
        s->setOrderColours(false);
    OrderOpen = false;
    screenInUse().clearTileButtons();
    BtnCancel->click();
}
