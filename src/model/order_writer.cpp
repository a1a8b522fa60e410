/*
 * Sends an order so that it is never written twice. beginOrder checks for an open shift, opens the
 * write scope and draws the order key, all under runReconnecting. writeOrder then inserts the
 * order row and each line on the database's line, and the scope is committed. A failure is judged
 * by the stage reached: only a lost attachment during the commit leaves the result unknown. That
 * send is kept by its key and attachment until earlierSendWritten looks for the key, once the
 * server has let go of the old attachment.
 */
#include "model/order_writer.h"

#include "common/terminal_error.h"
#include "db/database_error.h"
#include "db/write_scope.h"
#include "localtable/local_columns.h"
#include "localtable/local_table.h"
#include "model/data_module.h"

namespace {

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

void insertOrder(Query& insert, qint32 orderKey, const OrderHeader& header)
{
    // The statement is set on every call because writeOrder reuses the same query for the line
    // inserts, which replace it.
    setStatement(insert, {
        QStringLiteral("INSERT INTO ZAKAZ (INFO_ZAKAZ, KOD, KOD_SMENA, KOD_MENU, KOD_KLIENT, STATUS, DATE_OPEN, TIME_OPEN, "
                       "SUMMA, NEW_SUMMA, PERCENT_NACENKA, NAME_NACENKA, MY_INFO, KOD_PERSON)"),
        QStringLiteral("VALUES (:IZ, :KD, :KS, :KM, :KK, :ST, :DO, :TO, :SS, :NS, :PN, :NN, :MI, :KP)"),
    });
    insert.setString(QStringLiteral("IZ"), header.login);
    insert.setInt32(QStringLiteral("KD"), orderKey);
    insert.setInt32(QStringLiteral("KS"), 1);
    insert.setInt32(QStringLiteral("KM"), header.menu);
    insert.setInt32(QStringLiteral("KK"), header.person);
    insert.setInt32(QStringLiteral("ST"), 1);
    insert.setDate(QStringLiteral("DO"), header.date);
    insert.setTime(QStringLiteral("TO"), header.time);
    // SUMMA and NEW_SUMMA both take the total shown; the markup is written as 0 with an empty
    // name.
    insert.setDouble(QStringLiteral("SS"), header.amount);
    insert.setDouble(QStringLiteral("NS"), header.amount);
    insert.setInt32(QStringLiteral("PN"), 0);
    insert.setString(QStringLiteral("NN"), QString());
    insert.setString(QStringLiteral("MI"), header.note);
    insert.setInt32(QStringLiteral("KP"), header.person);
    insert.exec();
}

// The shift check, the write transaction and the order key; nothing is
// written yet. No key when no shift is open.
std::optional<qint32> beginOrder(DataModule& data, std::optional<WriteScope>& scope)
{
    std::optional<qint32> orderKey;
    data.runReconnecting([&] {
        // After reattaching, the work runs a second time, so each run starts with no key.
        orderKey.reset();
        Query& shift = data.QShiftCheck;
        setStatement(shift, {QStringLiteral("SELECT KOD FROM SMENA WHERE STATUS < 10")});
        shift.open();
        // No shift with STATUS below 10: the work returns without a scope or key, and send reports
        // ShiftClosed.
        if (shift.eof()) {
            shift.close();
            return;
        }
        // Emplacing in a second run replaces the scope left from the lost attachment.
        scope.emplace(data.TransactionWrite);
        orderKey = drawKey(data.QKeys);
    });
    return orderKey;
}

} // namespace

std::vector<OrderLine> orderLines(LocalTable& rows)
{
    std::vector<OrderLine> lines;
    // Walking moves the table's current row, which ends past the last row.
    for (rows.first(); !rows.atEnd(); rows.next())
        lines.push_back({static_cast<qint32>(rows.asInteger(LocalColumn::KOD)), rows.asDouble(LocalColumn::KOLVO)});
    return lines;
}

void writeOrder(const OrderStatements& statements, qint32 orderKey, const OrderHeader& header,
                const std::vector<OrderLine>& lines)
{
    insertOrder(statements.insert, orderKey, header);
    Query& insert = statements.insert;
    for (const OrderLine& line : lines) {
        // Each line gets its own key from the generator; ADD_ZAKAZ_STR is then given that key
        // after the line's insert.
        const qint32 lineKey = drawKey(statements.keys);
        setStatement(insert, {QStringLiteral(
                                 "INSERT INTO ZAKAZ_STR (KOD, KOD_ZAKAZ, KOD_BLUDO_CALC, KOLVO) VALUES (:KK, :KZ, :KD, :KV)")});
        insert.setInt32(QStringLiteral("KK"), lineKey);
        insert.setInt32(QStringLiteral("KZ"), orderKey);
        insert.setInt32(QStringLiteral("KD"), line.dish);
        insert.setDouble(QStringLiteral("KV"), line.quantity);
        insert.exec();
        statements.addLine.setProcedureName(QStringLiteral("ADD_ZAKAZ_STR"));
        statements.addLine.setInt32(QStringLiteral("KOD"), lineKey);
        statements.addLine.exec();
    }
}

OrderSender::OrderSender(std::chrono::milliseconds oldAttachmentWait) : oldAttachmentWait_(oldAttachmentWait)
{
}

OrderSender::Outcome OrderSender::send(DataModule& data, LocalTable& rows, OrderHeader header)
{
    // Records how far the send got, so that the handlers can tell whether a lost attachment may
    // have taken a commit with it.
    enum class Stage { Beginning, Writing, Committing } stage = Stage::Beginning;
    qint32 orderKey = 0;
    try {
        // Rolls back, on the way out of a failure, what was written.
        std::optional<WriteScope> scope;
        const std::optional<qint32> key = beginOrder(data, scope);
        if (!key)
            return Outcome::ShiftClosed;
        orderKey = *key;
        header.menu = data.QSmenaKOD_MENU;
        // The lines are read before the write, so the work handed to the line uses only these
        // copies.
        const std::vector<OrderLine> lines = orderLines(rows);
        stage = Stage::Writing;
        // The writes go to the line in one piece rather than call by call:
        // each hand-over to its thread costs a switch between threads.
        data.MyDB.line().run([&] { writeOrder({data.QKeys, data.QWrite1, data.MyStoredProc}, orderKey, header, lines); });
        stage = Stage::Committing;
        // beginOrder emplaces the scope before it draws the key, so a key means a scope.
        scope->commit();
    } catch (const ServerUnreachable&) {
        throw TerminalError(NoConnectionMessage);
    } catch (const DatabaseError& e) {
        // Read before dropConnectionIfLost gives the attachment up: this is the id the commit went
        // over.
        const qint64 attachment = data.MyDB.attachmentId();
        if (data.dropConnectionIfLost()) {
            // A write transaction ends with its attachment: only a commit
            // already asked for can have written the order.
            if (stage != Stage::Committing)
                throw TerminalError(NoConnectionMessage);
            unconfirmed_ = UnconfirmedSend {orderKey, attachment};
            throw TerminalError(UnconfirmedMessage);
        }
        // Nothing was committed and the scope rolls back, so the order stays on screen to send
        // again.
        if (e.lockTimedOut())
            throw TerminalError(BusyMessage);
        throw;
    }
    return Outcome::Sent;
}

bool OrderSender::earlierSendWritten(DataModule& data)
{
    // Only called when hasUnconfirmed is true.
    const UnconfirmedSend sent = *unconfirmed_;
    bool gone = false;
    bool written = false;
    try {
        data.runReconnecting([&] {
            // A commit still on its way could complete until the old attachment is gone, so the
            // key is looked for only then.
            gone = data.waitForAttachmentGone(sent.attachment, oldAttachmentWait_);
            written = gone && data.rowExistsNow(QStringLiteral("SELECT KOD FROM ZAKAZ WHERE KOD = :KD"), QStringLiteral("KD"),
                                                sent.orderKey);
        });
    } catch (const ServerUnreachable&) {
        // The send stays unconfirmed, to be checked again on the next press.
        throw TerminalError(UnconfirmedMessage);
    }
    if (!gone)
        throw TerminalError(OldAttachmentMessage);
    // Settled either way: true means the order was written and is to be dropped, not sent again.
    unconfirmed_.reset();
    return written;
}
