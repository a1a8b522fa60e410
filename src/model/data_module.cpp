// The connection and the shared statements, and keeping them usable
// through a lost connection.
#include "model/data_module.h"

#include "db/database_error.h"
#include "model/tile_rows.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

const QStringList DefaultConnectionParams {
    QStringLiteral("user_name=SYSDBA"),
    QStringLiteral("password=diradivev"),
    QStringLiteral("lc_ctype=WIN1251"),
};

} // namespace

ServerUnreachable::ServerUnreachable()
    : TerminalError(QStringLiteral("Нет связи с сервером! Проверьте связь и повторите."))
{
}

void setStatement(Query& query, const QStringList& lines)
{
    query.setSql(lines);
}

bool DataModule::dropConnectionIfLost()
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

void DataModule::restoreConnection()
{
    try {
        if (!MyDB.isConnected())
            MyDB.connect();
        if (!QSmena.isOpen()) {
            QSmena.open();
            firstShift();
        }
    } catch (const DatabaseError&) {
        if (dropConnectionIfLost())
            throw ServerUnreachable();
        throw;
    }
}

bool DataModule::firstShift()
{
    QSmena.first();
    if (QSmena.eof())
        return false;
    QSmenaKOD_MENU = QSmena.asInt32(QStringLiteral("KOD_MENU"));
    return true;
}

void DataModule::runReconnecting(const std::function<void()>& work)
{
    restoreConnection();
    try {
        work();
        return;
    } catch (const ServerSilent&) {
        // The network is down, not merely broken once: attaching again now
        // would only wait out its own bound as well.
        dropConnectionIfLost();
        throw ServerUnreachable();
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

bool DataModule::waitForAttachmentGone(qint64 attachmentId, std::chrono::milliseconds wait)
{
    bool gone = false;
    // The looks and the pauses between them run on the line as one wait,
    // which the asking window shows.
    MyDB.line().run([&] {
        const QDeadlineTimer deadline(wait);
        // The monitoring tables are a snapshot taken once per transaction, so
        // each look is made on a transaction of its own.
        while (rowExistsNow(QStringLiteral("SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"),
                            QStringLiteral("ID"), attachmentId)) {
            if (deadline.hasExpired())
                return;
            QThread::msleep(200);
        }
        gone = true;
    });
    return gone;
}

bool DataModule::rowExistsNow(const QString& sql, const QString& parameter, qint64 value)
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

DataModule::DataModule()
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
    , QSections(TransactionRead)
    , QShiftCheck(TransactionRead)
    , QKeys(TransactionRead)
{
    MyDB.setParams(DefaultConnectionParams);
    QPerson.setSql({QStringLiteral("SELECT * FROM PERSON")});
    QSmena.setSql({QStringLiteral("SELECT KOD, KOD_MENU FROM SMENA WHERE STATUS < 10")});
    QReadI.setSql(mainTileStatement());
    QReadI2.setSql(p2TileStatement());
}
