#include "model/order_session.h"

#include "common/number_format.h"
#include "common/terminal_error.h"
#include "localtable/local_columns.h"
#include "localtable/prepare_local_tables.h"

#include <QLocale>
#include <algorithm>
#include <unordered_map>
#include <utility>

using namespace LocalColumn;

namespace {

// Removes, for every tile row, the first row of the menu cache with its
// dish's code that no earlier tile row took: a dish on two tiles takes two
// rows. One pass over the cache, however many tiles there are.
void removeFromMenuCache(LocalTable& menu, std::unordered_map<qint64, int> placed)
{
    menu.first();
    while (!menu.atEnd() && !placed.empty()) {
        const auto dish = placed.find(menu.asInteger(KOD));
        if (dish == placed.end()) {
            menu.next();
            continue;
        }
        if (--dish->second == 0)
            placed.erase(dish);
        // The next row becomes current; after the last, the one before it,
        // which has been looked at already.
        menu.deleteRow();
    }
}

// The total panel's figure, read back with the locale's rules.
double shownAmount(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    if (!ok)
        throw TerminalError(QStringLiteral("Сумма «%1» не число.").arg(text));
    return value;
}

} // namespace

OrderSession::OrderSession()
    : tiles_(MaxTiles + 1)
{
    DSKassa.setColumns({
        {QStringLiteral("NAME"), QString(), QString()},
        {QStringLiteral("CENA"), QString(), QString()},
        {QStringLiteral("KOLVO"), QString(), QStringLiteral("0.###")},
        {QStringLiteral("SUMMA"), QString(), QStringLiteral("0.00")},
    });
    DSKassa.setTable(&TKassa);
    DSMenu.setColumns({
        {QStringLiteral("NAME"), QStringLiteral("Наименование"), QString()},
        {QStringLiteral("CENA"), QStringLiteral("Цена"), QString()},
    });
    DSMenu.setTable(&TMenu);
}

void OrderSession::open(const QString& programDir)
{
    OrderOpen = false;
    PrepareLocalTables(programDir, TKassa, TCount, TMenu);
    std::fill(tiles_.begin(), tiles_.end(), TileDish {});
}

void OrderSession::placeTiles(const std::vector<TileRow>& rows, int lastTile)
{
    std::fill(tiles_.begin() + 1, tiles_.begin() + lastTile + 1, TileDish {});
    std::unordered_map<qint64, int> placed;
    for (const TileRow& row : rows) {
        // The tile keeps the code as the 32-bit integer it always was.
        tiles_[row.tile] = {static_cast<qint32>(row.kod), row.name, row.priceText, row.price};
        ++placed[row.kod];
    }
    // The goods list's grid must not follow the menu cache's searches.
    const DetachedView detached(DSMenu);
    removeFromMenuCache(TMenu, std::move(placed));
}

int OrderSession::tileOf(qint64 kod, int lastTile) const
{
    for (int i = 1; i <= lastTile; ++i)
        if (tiles_[i].kod == kod)
            return i;
    return 0;
}

bool OrderSession::openOrder()
{
    if (OrderOpen)
        return false;
    orderRows.clear();
    shownTotal_.clear();
    OrderOpen = true;
    return true;
}

double OrderSession::addTilePortions(int n, double delta)
{
    const TileDish& tile = tiles_[n];
    return orderRows.addPortions({tile.kod, tile.name, tile.price}, delta);
}

void OrderSession::addListedDish()
{
    openOrder();
    orderRows.addPortions({TMenu.asInteger(KOD), TMenu.asText(NAME), TMenu.asDouble(CENA)}, 1);
}

void OrderSession::moveDown()
{
    if (!TKassa.atEnd())
        TKassa.next();
}

void OrderSession::moveUp()
{
    if (!TKassa.atStart())
        TKassa.prior();
}

QString OrderSession::totalText()
{
    shownTotal_ = formatNumber(orderRows.total(), u"0.00");
    return shownTotal_;
}

void OrderSession::reset()
{
    orderRows.clear();
    orderSender.forget();
    shownTotal_.clear();
    OrderOpen = false;
}

bool OrderSession::hasOrder() const
{
    return OrderOpen && TKassa.LiveRowCount() > 0;
}

bool OrderSession::earlierSendWritten(DataModule& data)
{
    return orderSender.hasUnconfirmed() && orderSender.earlierSendWritten(data);
}

OrderSender::Outcome OrderSession::send(DataModule& data, const QString& note, const QDate& date, const QTime& time)
{
    OrderHeader header;
    header.login = CurrentLogin;
    header.note = note;
    header.person = CurrentPersonKod;
    header.date = date;
    header.time = time;
    header.amount = shownAmount(shownTotal_);
    return orderSender.send(data, TKassa, header);
}

void OrderSession::sent()
{
    TKassa.first();
    OrderOpen = false;
}

OrderPrintout OrderSession::printout(const QString& note, const QDateTime& when) const
{
    OrderPrintout printout;
    printout.heading = printoutHeading(CurrentLogin, when);
    for (int i = 0; i < TKassa.LiveRowCount(); ++i) {
        const LocalRow row = TKassa.row(i);
        printout.lines.push_back({row.asText(NAME), row.asDouble(CENA), row.asDouble(KOLVO), row.asDouble(SUMMA)});
    }
    printout.note = noteLines(note);
    return printout;
}

void OrderSession::printed()
{
    TKassa.setCurrentRow(TKassa.LiveRowCount() - 1);
}
