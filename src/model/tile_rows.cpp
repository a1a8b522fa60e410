/*
 * Builds the tile queries of the two screens, turns their result rows into TileRow records with
 * price text, colour and optional picture, and reads the nine section names from MY_PARAM.
 * readTileRows runs whatever statement the caller has set on the Query, while readSectionNames
 * sets its own SQL and parameters. Both readers close their query before returning. The tile bound
 * passed to readTileRows should match the one written into the statement, since a row outside it
 * throws.
 */
#include "model/tile_rows.h"

#include "common/terminal_error.h"
#include "db/query.h"
#include "model/price_text.h"

#include <cfenv>
#include <cmath>

namespace {

// The name range and the tile bound are written into the SQL text. NAME_PARAM is compared as a
// string, so "Panel1" to "Panel999" also takes "Panel10" and "Panel2", because '2' lies between
// '1' and '9'.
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

QStringList mainTileStatement()
{
    return tileStatement(QStringLiteral("2anel1"), QStringLiteral("2anel999"), 216);
}

QStringList p2TileStatement()
{
    return tileStatement(QStringLiteral("Panel1"), QStringLiteral("Panel999"), 405);
}

qint64 tileColourValue(double value)
{
    // NaN, infinity and anything beyond ±4e9 become 0, which also keeps the cast below in range.
    if (!std::isfinite(value) || std::fabs(value) > 4.0e9)
        return 0;
    // The caller's rounding mode is saved and put back; under nearest mode 2.5 gives 2 and 3.5
    // gives 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const auto rounded = static_cast<qint64>(std::nearbyint(value));
    std::fesetround(mode);
    return rounded;
}

std::vector<TileRow> readTileRows(Query& statement, int lastTile)
{
    std::vector<TileRow> rows;
    statement.open();
    for (; !statement.eof(); statement.next()) {
        TileRow row;
        row.tile = statement.asInt32(QStringLiteral("INTEGER_PARAM"));
        if (row.tile < 1 || row.tile > lastTile)
            throw TerminalError(QStringLiteral("Плитки с номером %1 нет на экране").arg(row.tile));
        row.kod = statement.asInt64(QStringLiteral("KOD_BLUDO_CALC_PROGRAM"));
        row.name = statement.asString(QStringLiteral("NAME"));
        row.price = statement.asDouble(QStringLiteral("CENA"));
        row.priceText = TilePriceTextOf(row.price);
        row.colour = tileColourValue(statement.asDouble(QStringLiteral("FLOAT_PARAM")));
        // A null IMAGE_PARAM leaves picture empty, which differs from a present but zero-length
        // picture.
        if (!statement.isNull(QStringLiteral("IMAGE_PARAM")))
            row.picture = statement.asBytes(QStringLiteral("IMAGE_PARAM"));
        rows.push_back(std::move(row));
    }
    // The rows, pictures and all, are not kept twice.
    statement.close();
    return rows;
}

std::array<QString, 9> readSectionNames(Query& read, const QString& firstKey, const QString& lastKey)
{
    std::array<QString, 9> names;
    // These defaults stay for any section that no row names.
    for (int k = 1; k <= 9; ++k)
        names[k - 1] = QStringLiteral("Раздел%1").arg(k);
    read.setSql({QStringLiteral("SELECT NAME_PARAM, STRING_PARAM FROM MY_PARAM WHERE NAME_PARAM >= :S1 AND NAME_PARAM <= :S2")});
    read.setString(QStringLiteral("S1"), firstKey);
    read.setString(QStringLiteral("S2"), lastKey);
    read.open();
    for (; !read.eof(); read.next()) {
        const QString key = read.asString(QStringLiteral("NAME_PARAM"));
        // "zakladka3" gives 3, and "zakladka10" gives 1. A key shorter than nine characters, a
        // non-digit or a '0' is skipped.
        const int k = key.size() >= 9 ? key.at(8).digitValue() : -1;
        if (k >= 1 && k <= 9)
            names[k - 1] = read.asString(QStringLiteral("STRING_PARAM"));
    }
    read.close();
    return names;
}
