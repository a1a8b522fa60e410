// The order being composed and the one who composes it, without a window:
// the local order table and the menu cache with what the grids show of
// them, the dishes on the tiles, the rules of the order, its total as shown,
// the send and the printout's content. The order screens and the dialogs
// show it and forward presses to it; tests drive it on tables of their own.
#pragma once

#include "localtable/local_table.h"
#include "localtable/local_table_model.h"
#include "model/order_rows.h"
#include "model/order_writer.h"
#include "model/printout_content.h"
#include "model/tile_rows.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <vector>

class DataModule;

// The dish a tile orders.
struct TileDish {
    qint64 kod = 0;
    QString name;
    QString priceText;
    double price = 0;
};

class OrderSession {
public:
    // Tile numbers run from 1 to 405 over both layouts; 0 is no tile.
    static constexpr int MaxTiles = 405;

    OrderSession();
    OrderSession(const OrderSession&) = delete;
    OrderSession& operator=(const OrderSession&) = delete;

    // The local tables written anew in programDir (ending in '/') and
    // opened; no tile holds a dish and no order is open.
    void open(const QString& programDir);

    // The tiles from 1 to lastTile hold the rows' dishes and no other; the
    // menu cache keeps only the dishes no tile took.
    void placeTiles(const std::vector<TileRow>& rows, int lastTile);
    qint64 TileKod(int n) const { return tiles_[n].kod; }
    const QString& TileName(int n) const { return tiles_[n].name; }
    const QString& TilePriceText(int n) const { return tiles_[n].priceText; }
    double TilePrice(int n) const { return tiles_[n].price; }
    // The first tile up to lastTile that orders the dish, or 0.
    int tileOf(qint64 kod, int lastTile) const;

    // An order is opened, with no rows, unless one is open. Whether it was.
    bool openOrder();
    // Portions of tile n's dish added, or taken away when delta is negative;
    // the dish's quantity afterwards. The tile must hold a dish.
    double addTilePortions(int n, double delta);
    // The menu cache has a current dish for the goods list to add.
    bool hasListedDish() const { return TMenu.currentRow() >= 0; }
    // One portion of the menu cache's current dish, an order opened first
    // unless one is.
    void addListedDish();
    // The current row's quantity as the keypad gave it; 0 removes the row.
    // The quantity afterwards.
    double setCurrentQuantity(double quantity) { return orderRows.setCurrentQuantity(quantity); }
    // The current row moved down or up, staying on the table.
    void moveDown();
    void moveUp();
    // The total as the total panel shows it, rounded to kopecks; it is the
    // figure the send confirms and writes.
    QString totalText();
    // The total last shown, empty since the order was opened or dropped.
    const QString& shownTotal() const { return shownTotal_; }
    // The order dropped: its rows, an unconfirmed send of it, the open flag.
    void reset();

    // An order is open and has rows: it can be sent or printed.
    bool hasOrder() const;
    // An earlier send of the order on screen that may or may not have
    // written it did: the order is to be dropped, not sent again.
    bool earlierSendWritten(DataModule& data);
    // The order written by the logged-in person with the note and the due
    // time, for the total last shown. The grids follow the order table's
    // rows as it is walked unless the caller detaches them.
    OrderSender::Outcome send(DataModule& data, const QString& note, const QDate& date, const QTime& time);
    // The order is written: closed, the first row current. Dropping it
    // (reset) follows.
    void sent();

    // The printout of the order with its note, headed by the logged-in
    // login at the time given.
    OrderPrintout printout(const QString& note, const QDateTime& when) const;
    // As after walking the order to its end: the last row is current.
    void printed();

    // The order being composed (editing, open for the whole run), the
    // read-only view the total is counted on, and the menu cache.
    LocalTable TKassa;
    LocalTable TCount;
    LocalTable TMenu;
    // What the grids show of TKassa and TMenu.
    LocalTableModel DSKassa;
    LocalTableModel DSMenu;
    // The rules of the order in TKassa.
    OrderRows orderRows {TKassa, TCount, &DSKassa};
    // Sends the order, and remembers a send that may or may not have
    // written it until the order is dropped.
    OrderSender orderSender;

    // An order is being composed.
    bool OrderOpen = false;
    // PERSON.KOD and LOGIN of the logged-in user.
    qint32 CurrentPersonKod = 0;
    QString CurrentLogin;

private:
    std::vector<TileDish> tiles_;
    QString shownTotal_;
};
