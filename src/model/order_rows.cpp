/*
 * Keeps the order table to one row per dish and works through its current row. find leaves that
 * row on the dish, addPortions and setCurrentQuantity then change or delete it, and currentDish
 * reads it, so a call leaves the cursor where the next expects it. total sums amounts on the
 * separate count view, and keypadQuantity turns the keypad's text into a quantity the table holds
 * as typed.
 */
#include "model/order_rows.h"

#include "localtable/local_table.h"
#include "localtable/local_table_model.h"
#include "localtable/local_columns.h"

#include <cmath>
#include <optional>

using namespace LocalColumn;

namespace {

// A double keeps 15 significant digits, so with the 4 decimals the order
// table stores, quantities of up to 11 whole digits are held exactly as
// typed; the column's own 15 whole places would let larger ones change.
constexpr int WholeDigits = 11;

} // namespace

OrderRows::OrderRows(LocalTable& rows, LocalTable& count, LocalTableModel* grids)
    : rows_(rows)
    , count_(count)
    , grids_(grids)
{
}

bool OrderRows::find(qint64 kod)
{
    // Detached, so that no grid follows the search row by row.
    std::optional<DetachedView> detached;
    if (grids_)
        detached.emplace(*grids_);
    for (rows_.first(); !rows_.atEnd(); rows_.next())
        if (rows_.asInteger(KOD) == kod)
            return true;
    return false;
}

double OrderRows::addPortions(const OrderDish& dish, double delta)
{
    // A dish not yet in the order starts at one portion, whatever delta is; find has left the
    // cursor past the last row.
    if (!find(dish.kod)) {
        rows_.append();
        rows_.setInteger(KOD, dish.kod);
        rows_.setText(NAME, dish.name);
        rows_.setDouble(CENA, dish.price);
        rows_.setDouble(KOLVO, 1);
        rows_.post();
        return rows_.asDouble(KOLVO);
    }
    // Example: a row of 2 with delta -1 becomes 1; a row of 1 with delta -1 reaches 0 and is
    // removed.
    return setCurrentQuantity(rows_.asDouble(KOLVO) + delta);
}

double OrderRows::setCurrentQuantity(double quantity)
{
    if (quantity <= 0) {
        rows_.deleteRow();
        return 0;
    }
    rows_.edit();
    rows_.setDouble(KOLVO, quantity);
    rows_.post();
    return rows_.asDouble(KOLVO);
}

qint64 OrderRows::currentDish() const
{
    return rows_.asInteger(KOD);
}

double OrderRows::total()
{
    double sum = 0;
    // The count view is opened for each total and closed after it, so every call reads its rows
    // afresh.
    count_.open();
    for (int row = 0; row < count_.LiveRowCount(); ++row)
        sum += count_.row(row).asDouble(SUMMA);
    count_.close();
    return sum;
}

void OrderRows::clear()
{
    rows_.open();
    rows_.first();
    // Each deleteRow removes the current row and moves to another one, until no live row is left.
    while (rows_.LiveRowCount() > 0)
        rows_.deleteRow();
}

std::optional<double> keypadQuantity(const QString& display, const QString& decimalPoint)
{
    const qsizetype at = display.indexOf(decimalPoint);
    QString whole = at < 0 ? display : display.left(at);
    const QString fraction = at < 0 ? QString() : display.mid(at + decimalPoint.size());
    // Leading zeros are dropped so that they do not count toward WholeDigits, e.g. "007" has one
    // whole digit.
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > WholeDigits)
        return std::nullopt;
    const QString plain = (whole.isEmpty() ? QStringLiteral("0") : whole) + u'.' + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
    const double rounded = std::round(plain.toDouble() * 10000) / 10000;
    // Rounding can push an 11-digit value over the limit: 99999999999.99999 rounds to 1e11 and is
    // refused.
    if (rounded >= KeypadQuantityLimit)
        return std::nullopt;
    return rounded;
}
