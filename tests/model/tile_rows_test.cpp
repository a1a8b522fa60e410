// The tile rows and section names read from a restaurant database into
// plain records, with no window; and FLOAT_PARAM as a colour.
#include "db/query.h"
#include "db/transaction.h"
#include "model/tile_rows.h"
#include "model/data_module.h"
#include "support/restaurant_rows.h"
#include "support/test_database.h"
#include "common/terminal_error.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

class TileRows : public ::testing::Test, public RestaurantRows {
protected:
    // Every test's queries run on data.MyDB, so it is connected before any test body runs.
    TileRows() { database.connect(data.MyDB); }

    // "tile|kod|name|price|price text|colour|picture bytes or none"
    static QStringList described(const std::vector<TileRow>& rows)
    {
        QStringList out;
        for (const TileRow& r : rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(r.tile)
                       .arg(r.kod)
                       .arg(r.name)
                       .arg(r.price)
                       .arg(r.priceText)
                       .arg(r.colour)
                       .arg(r.picture ? QString::fromLatin1(r.picture->toHex()) : QStringLiteral("none"));
        out.sort();
        return out;
    }

    DataModule data;
};

} // namespace

// Halves go to the even neighbour: 16711680.5 gives 16711680 and 16711681.5 gives 16711682.
// Negative values are kept, and 4.0e9 is still accepted while 4.0e9 + 1, NaN and infinity all give
// 0.
TEST(TileColour, FloatParamRoundsHalvesToEvenAndOutOfRangeIsNone)
{
    const struct {
        double value;
        qint64 colour;
    } cases[] = {
        {255.0, 255},
        {16711680.5, 16711680},
        {16711681.5, 16711682},
        {0.49, 0},
        {-16777201.0, -16777201},
        {4.0e9, 4000000000},
        {4.0e9 + 1, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tileColourValue(c.value), c.colour) << c.value;
}

// The "2anel" rows are read through QReadI and the "Panel" rows through QReadI2, each by its own
// key prefix. Dish 199 sits on menu 2, whose shift is closed, so its tiles are dropped.
TEST_F(TileRows, EachLayoutReadsItsOwnRowsOfTheOpenShift)
{
    addDish(101, QStringLiteral("Борщ"), 150.5);
    addDish(102, QStringLiteral("Чай"), 25);
    addDish(199, QStringLiteral("Закрытый"), 10, true);
    addTileRow(QStringLiteral("2anel1"), 1, 101, 255.0, QByteArray("BM\x01", 3));
    addTileRow(QStringLiteral("2anel2"), 2, 102, 16711680.5, QByteArray());
    addTileRow(QStringLiteral("2anel3"), 3, 102);
    addTileRow(QStringLiteral("2anel4"), 4, 199, 255.0); // the closed shift's dish
    addTileRow(QStringLiteral("2anel300"), 217, 101);    // beyond the 24-tile screens
    addTileRow(QStringLiteral("Panel400"), 400, 101, 65280.0);
    addTileRow(QStringLiteral("Panel1"), 1, 199);

    // A price of 150.5 shows as "150р 50к" and 25 as "25р 00к". Colour 16711680.5 rounds to
    // 16711680, and a tile with no colour shows 0.
    EXPECT_EQ(described(readTileRows(data.QReadI, 216)), QStringList({
                                                              "1|101|Борщ|150.5|150р 50к|255|424d01",
                                                              "2|102|Чай|25|25р 00к|16711680|",
                                                              "3|102|Чай|25|25р 00к|0|none",
                                                          }));
    // Panel1 is left out because its dish is on the closed menu, so only tile 400 remains within a
    // limit of 405.
    EXPECT_EQ(described(readTileRows(data.QReadI2, 405)), QStringList({"400|101|Борщ|150.5|150р 50к|65280|none"}));
    // The statement runs anew each time.
    addTileRow(QStringLiteral("Panel2"), 2, 102);
    // The count rises to 2 here, so a cached result would fail this check.
    EXPECT_EQ(readTileRows(data.QReadI2, 405).size(), 2u);
}

// A tile above the screen's count is an error for this key, and the message names the tile's
// number.
TEST_F(TileRows, ATileTheScreenDoesNotHaveIsRefused)
{
    addDish(101, QStringLiteral("Борщ"), 150.5);
    addTileRow(QStringLiteral("2anel30"), 30, 101);
    try {
        readTileRows(data.QReadI, 24);
        ADD_FAILURE() << "tile 30 read for a screen of 24";
    } catch (const TerminalError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Плитки с номером 30 нет на экране"));
    }
}

// The ninth character of a key picks the section: "2akladka10" falls between "2akladka1" and
// "2akladka9" as text and fills section 1. Keys with '0' or no ninth character fill nothing, and
// sections left unfilled keep "Раздел" with their number.
TEST_F(TileRows, SectionNamesComeFromTheLayoutsOwnRowsByTheirNinthCharacter)
{
    addSection(QStringLiteral("2akladka2"), QStringLiteral("Супы"));
    addSection(QStringLiteral("2akladka10"), QStringLiteral("Первый"));
    addSection(QStringLiteral("2akladka9x"), QStringLiteral("Девятый"));
    addSection(QStringLiteral("2akladka0"), QStringLiteral("Нулевой"));
    addSection(QStringLiteral("2akladka"), QStringLiteral("Короткий"));
    addSection(QStringLiteral("zakladka3"), QStringLiteral("Чужой"));

    const struct {
        QString first;
        QString last;
        std::array<QString, 9> names;
    } cases[] = {
        {QStringLiteral("2akladka1"), QStringLiteral("2akladka9"),
         {"Первый", "Супы", "Раздел3", "Раздел4", "Раздел5", "Раздел6", "Раздел7", "Раздел8", "Раздел9"}},
        // "2akladka9x" sorts after "2akladka9": only a wider range reaches it.
        {QStringLiteral("2akladka0"), QStringLiteral("2akladka9z"),
         {"Первый", "Супы", "Раздел3", "Раздел4", "Раздел5", "Раздел6", "Раздел7", "Раздел8", "Девятый"}},
        {QStringLiteral("zakladka1"), QStringLiteral("zakladka9"),
         {"Раздел1", "Раздел2", "Чужой", "Раздел4", "Раздел5", "Раздел6", "Раздел7", "Раздел8", "Раздел9"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readSectionNames(data.QSections, c.first, c.last), c.names) << c.first.toStdString();
}
