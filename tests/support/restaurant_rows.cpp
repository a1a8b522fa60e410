/*
 * Fills a throwaway test database with restaurant rows and reads rows back for assertions. The
 * constructor seeds two menus and two shifts over the helper's own connection. Each add call goes
 * through execute(), which opens a fresh connection and write transaction for its one statement
 * and commits it, so the row is visible to every other connection at once. Tile rows and sections
 * share one key counter. select() reads on a connection of its own, and attachAsLoggedIn() points
 * the terminal's data module at a given connection string.
 */
#include "support/restaurant_rows.h"

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "localtable/local_columns.h"
#include "localtable/local_table.h"
#include "model/data_module.h"

RestaurantRows::RestaurantRows()
{
    // Shift 10 with STATUS 0 on menu 1 is the open one and shift 11 with STATUS 10 on menu 2 the
    // closed one; addDish() relies on these menu codes 1 and 2.
    database.run(QStringLiteral(
        "INSERT INTO SPISOK_MENU (KOD) VALUES (1);"
        "INSERT INTO SPISOK_MENU (KOD) VALUES (2);"
        "INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (10, 1, 0);"
        "INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (11, 2, 10);"));
}

void RestaurantRows::execute(const QString& sql, const std::function<void(Query&)>& bind)
{
    Database connection;
    database.connect(connection);
    Transaction transaction(connection, {QStringLiteral("write"), QStringLiteral("consistency")});
    Query query(transaction);
    query.setSql({sql});
    // bind sets the named parameters of this one statement before it runs.
    bind(query);
    query.exec();
    transaction.commit();
}

void RestaurantRows::addDish(qint64 code, const QString& name, double price, bool closedMenu)
{
    execute(QStringLiteral("INSERT INTO MENU_STR (KOD_MENU, KOD_BLUDO_CALC_PROGRAM, NAME, CENA) VALUES (:M, :K, :N, :C)"),
            [&](Query& q) {
                q.setInt64(QStringLiteral("M"), closedMenu ? 2 : 1);
                q.setInt64(QStringLiteral("K"), code);
                q.setString(QStringLiteral("N"), name);
                q.setDouble(QStringLiteral("C"), price);
            });
}

void RestaurantRows::addTileRow(const QString& key, int tile, qint64 dishCode, std::optional<double> colour,
                                std::optional<QByteArray> picture)
{
    execute(QStringLiteral("INSERT INTO MY_PARAM (KOD, NAME_PARAM, INTEGER_PARAM, STRING_PARAM, FLOAT_PARAM, IMAGE_PARAM) "
                           "VALUES (:KOD, :NP, :IP, :SP, :FP, :IM)"),
            [&](Query& q) {
                // The counter is shared with addSection(): starting from 1000, the first row made
                // by either method gets KOD 1001 and the next gets 1002.
                q.setInt32(QStringLiteral("KOD"), ++nextKey_);
                q.setString(QStringLiteral("NP"), key);
                q.setInt32(QStringLiteral("IP"), tile);
                // The dish code is stored as text, so dish 101 becomes "101" in STRING_PARAM.
                q.setString(QStringLiteral("SP"), QString::number(dishCode));
                // A colour or picture left out is bound as NULL.
                colour ? q.setDouble(QStringLiteral("FP"), *colour) : q.setNull(QStringLiteral("FP"));
                picture ? q.setBytes(QStringLiteral("IM"), *picture) : q.setNull(QStringLiteral("IM"));
            });
}

void RestaurantRows::addSection(const QString& key, const QString& name)
{
    // Only KOD, NAME_PARAM and STRING_PARAM are given; the other columns of the row are left
    // unset.
    execute(QStringLiteral("INSERT INTO MY_PARAM (KOD, NAME_PARAM, STRING_PARAM) VALUES (:KOD, :NP, :SP)"), [&](Query& q) {
        q.setInt32(QStringLiteral("KOD"), ++nextKey_);
        q.setString(QStringLiteral("NP"), key);
        q.setString(QStringLiteral("SP"), name);
    });
}

void RestaurantRows::useMainLayout()
{
    addSection(QStringLiteral("ff2"), QString());
}

void RestaurantRows::addSoupTeaAndWater()
{
    addDish(101, QStringLiteral("Борщ"), 150.5);
    addDish(102, QStringLiteral("Чай"), 25);
    addDish(103, QStringLiteral("Вода"), 1.5);
    // Each key, tile number and dish code line up, so tile n shows dish 100 + n.
    addTileRow(QStringLiteral("2anel1"), 1, 101);
    addTileRow(QStringLiteral("2anel2"), 2, 102);
    addTileRow(QStringLiteral("2anel3"), 3, 103);
}

QStringList RestaurantRows::select(const QString& sql, const QStringList& fields) const
{
    Database connection;
    database.connect(connection);
    // This read-only transaction sees rows committed by other connections and does not wait on
    // locks.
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

void RestaurantRows::attachAsLoggedIn(DataModule& data, const QString& connectionString) const
{
    // The name and parameters must be set before connect(), and the shift query must be open
    // before firstShift() runs.
    data.MyDB.setDatabaseName(connectionString);
    data.MyDB.setParams(database.connectionParams());
    data.MyDB.connect();
    data.QSmena.open();
    data.firstShift();
}

QStringList orderTableRows(const LocalTable& table)
{
    QStringList rows;
    for (int i = 0; i < table.LiveRowCount(); ++i) {
        const LocalRow row = table.row(i);
        // A row with KOD 101 and KOLVO 2 gives "101 x 2"; only live rows are listed.
        rows << QStringLiteral("%1 x %2").arg(row.asInteger(LocalColumn::KOD)).arg(row.asDouble(LocalColumn::KOLVO));
    }
    return rows;
}
