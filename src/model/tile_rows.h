// What the order screens' tiles and sections show, read from the back
// office's tile rows joined with the open shift's menu, apart from painting
// it: a record per tile row and the nine section names.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class Query;

struct TileRow {
    int tile = 0;
    qint64 kod = 0;
    QString name;
    double price = 0;
    // As the tile shows it: "150р 50к".
    QString priceText;
    // A Windows colour value (red in the lowest byte); 0 for none.
    qint64 colour = 0;
    // Nothing when the row has no picture; an empty picture is empty bytes.
    std::optional<QByteArray> picture;
};

// The tile statements of the 24-tile and the 45-tile screens.
QStringList mainTileStatement();
QStringList p2TileStatement();

// FLOAT_PARAM as a colour value: rounded to the nearest integer, halves to
// even; beyond the range of a colour it counts as no colour.
qint64 tileColourValue(double value);

// The rows of a tile statement, run anew; a tile number outside 1..lastTile
// throws.
std::vector<TileRow> readTileRows(Query& statement, int lastTile);

// The nine section names: "Раздел1" to "Раздел9", each replaced by the
// STRING_PARAM of a MY_PARAM row from firstKey to lastKey whose ninth
// character is the section's number ("zakladka10" names section 1).
std::array<QString, 9> readSectionNames(Query& read, const QString& firstKey, const QString& lastKey);
