/*
 * Gives the base form its connection parameters, its read and write transactions and the shared
 * queries, and runs database work so that a connection lost midway gets one reconnect.
 * runReconnecting first calls restoreConnection, which connects and reopens QSmena, then runs the
 * work. On a DatabaseError, dropConnectionIfLost checks whether the connection is still alive, and
 * only a dead one is dropped and the work retried once. A failure that finds the connection dead
 * after the retry, or while reconnecting, becomes ServerUnreachable; other errors pass through
 * unchanged. waitForAttachmentGone polls the monitoring tables on short-lived transactions.
 */
#include "startup/tform_base.h"

#include "db/database_error.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

const QStringList DefaultConnectionParams {
    QStringLiteral("user_name=SYSDBA"),
    QStringLiteral("password=diradivev"),
    QStringLiteral("lc_ctype=WIN1251"),
};

// NAME_PARAM is bounded as text: for Panel1..Panel999 a name such as Panel10 falls inside, since
// '1' sorts before '9', while Panel9999 sorts after Panel999 and is left out. INTEGER_PARAM must
// lie in 1..lastTile, and only rows joined to a shift with STATUS below 10 come back.
QStringList tileStatement(const QString& nameFrom, const QString& nameTo, int lastTile)
{
    return {
        QStringLiteral("SELECT MY_PARAM.NAME_PARAM, MY_PARAM.STRING_PARAM, MY_PARAM.IMAGE_PARAM, MY_PARAM.MEMO_PARAM,"),
        QStringLiteral("MY_PARAM.INTEGER_PARAM, MY_PARAM.FLOAT_PARAM, MENU_STR.CENA, MENU_STR.NAME, MENU_STR.KOD_BLUDO_CALC_PROGRAM FROM MY_PARAM"),
        QStringLiteral("JOIN MENU_STR ON CAST(MENU_STR.KOD_BLUDO_CALC_PROGRAM AS VARCHAR(25)) = MY_PARAM.STRING_PARAM"),
        QStringLiteral("JOIN SPISOK_MENU ON SPISOK_MENU.KOD = MENU_STR.KOD_MENU"),
        QStringLiteral("JOIN SMENA ON SMENA.KOD_MENU = SPISOK_MENU.KOD"),
        QStringLiteral("WHERE NAME_PARAM >= '%1' AND NAME_PARAM <= '%2' ").arg(nameFrom, nameTo),
        QStringLiteral("AND INTEGER_PARAM >= 1 AND INTEGER_PARAM <= %1 AND SMENA.STATUS < 10").arg(lastTile),
    };
}

} // namespace

ServerUnreachable::ServerUnreachable()
    : TerminalError(QStringLiteral("Нет связи с сервером! Проверьте связь и повторите."))
{
}

void setStatement(Query& query, const QStringList& lines)
{
    query.setSql(lines);
}

// True only when the connection has turned out dead, and then it is disconnected; false tells the
// caller the error had another cause and should be rethrown.
bool TForm_Base::dropConnectionIfLost()
{
    if (MyDB.isAlive())
        return false;
    try {
        MyDB.disconnect();
    } catch (const DatabaseError&) {
        // The detach of a lost attachment may fail; the attachment and
        // everything on it are released all the same.
    }
    return true;
}

void TForm_Base::restoreConnection()
{
    try {
        if (!MyDB.isConnected())
            MyDB.connect();
        if (!QSmena.isOpen())
            QSmena.open();
    } catch (const DatabaseError&) {
        if (dropConnectionIfLost())
            throw ServerUnreachable();
        throw;
    }
}

// work can run twice, the second time on a fresh connection, so it must bear being repeated from
// the start.
void TForm_Base::runReconnecting(const std::function<void()>& work)
{
    restoreConnection();
    try {
        work();
        return;
    } catch (const DatabaseError&) {
        if (!dropConnectionIfLost())
            throw;
    }
    restoreConnection();
    try {
        work();
    } catch (const DatabaseError&) {
        if (dropConnectionIfLost())
            throw ServerUnreachable();
        throw;
    }
}

// The row check comes before the deadline test, so even a zero wait makes one look; with a 1000 ms
// wait and 200 ms sleeps there are about six looks before false.
bool TForm_Base::waitForAttachmentGone(qint64 attachmentId, std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    // The monitoring tables are a snapshot taken once per transaction, so
    // each look is made on a transaction of its own.
    while (rowExistsNow(QStringLiteral("SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"),
                        QStringLiteral("ID"), attachmentId)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(200);
    }
    return true;
}

// Committing the fresh transaction after each look lets the next call see a new snapshot; the
// result is true when the query returned at least one row.
bool TForm_Base::rowExistsNow(const QString& sql, const QString& parameter, qint64 value)
{
    Transaction fresh(MyDB, {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                             QStringLiteral("nowait")});
    Query query(fresh);
    query.setSql({sql});
    query.setInt64(parameter, value);
    query.open();
    const bool found = !query.eof();
    query.close();
    fresh.commit();
    return found;
}

TForm_Base::TForm_Base()
    : TransactionRead(MyDB, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")})
    // A send that cannot reserve the order tables (another program holds
    // rows of them, or a terminal that vanished mid-send still does) gives
    // up instead of waiting without end.
    , TransactionWrite(MyDB, {QStringLiteral("write"), QStringLiteral("consistency"), QStringLiteral("lock_timeout=10")})
    , QRead1(TransactionRead)
    , QWrite1(TransactionWrite)
    , MyStoredProc(TransactionWrite)
    , QPerson(TransactionRead)
    , QSmena(TransactionRead)
    , QReadI(TransactionRead)
    , QReadI2(TransactionRead)
    , Q_Status(TransactionRead)
{
    setObjectName(QStringLiteral("Form_Base"));
    MyDB.setParams(DefaultConnectionParams);
    QPerson.setSql({QStringLiteral("SELECT * FROM PERSON")});
    QSmena.setSql({QStringLiteral("SELECT KOD, KOD_MENU FROM SMENA WHERE STATUS < 10")});
    QReadI.setSql(tileStatement(QStringLiteral("2anel1"), QStringLiteral("2anel999"), 216));
    QReadI2.setSql(tileStatement(QStringLiteral("Panel1"), QStringLiteral("Panel999"), 405));
}
