// What the order screens do with the order table: adding and removing
// portions from the tiles, the total, moving the current row, and the reset.
#include "order/tform_main.h"

#include "order/localtable/number_format.h"
#include "order/localtable/prepare_local_tables.h"
#include "order/order_grid.h"
#include "order/tform_p2.h"
#include "send/tform_info.h"
#include "startup/forms.h"
#include "ui/program_state.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace LocalColumn;

namespace {
// Deletes the current row, starting from the first, until no live row remains.
void emptyTable(LocalTable& table)
{
    table.open();
    table.first();
    while (table.LiveRowCount() > 0)
        table.deleteRow();
}

void showTileQuantity(QPushButton* button, double quantity)
{
    button->setText(formatNumber(quantity, u"0.####"));
    button->show();
}

void hideTileQuantity(QPushButton* button)
{
    button->setText(QString());
    button->hide();
}
} // namespace

// Empties the order table and clears the total. With ScreenInUse, only the screen in use is
// cleared and coloured; any other value does both screens.
void TForm_Main::openNewOrder(TotalOn colours)
{
    emptyTable(TKassa);
    for (OrderScreenControls* screen : bothScreens()) {
        if (colours == TotalOn::ScreenInUse && screen != &screenInUse())
            continue;
        screen->Panel999->clear();
        screen->setOrderColours(true);
    }
    OrderOpen = true;
}

// On success, TKassa stays on the first row whose KOD equals kod; otherwise its cursor ends past
// the last row.
bool TForm_Main::findOrderRow(qint64 kod)
{
    // Detached, so that neither grid follows the search.
    const DetachedView detached(DSKassa);
    for (TKassa.first(); !TKassa.atEnd(); TKassa.next())
        if (TKassa.asInteger(KOD) == kod)
            return true;
    return false;
}

// delta is added to an existing row's KOLVO. At 0 or below, the row is deleted and the tile's
// count is hidden, so quantity 1 with delta -1 removes the dish. A dish not yet in the order gets
// a new row with quantity 1.
void TForm_Main::AddTileDish(int i, QPushButton* button, double delta)
{
    if (!OrderOpen)
        openNewOrder(TotalOn::ScreenInUse);
    if (findOrderRow(TileKod[i])) {
        const double quantity = TKassa.asDouble(KOLVO) + delta;
        if (quantity > 0) {
            TKassa.edit();
            TKassa.setDouble(KOLVO, quantity);
            TKassa.post();
            showTileQuantity(button, TKassa.asDouble(KOLVO));
        } else {
            TKassa.deleteRow();
            hideTileQuantity(button);
        }
    } else {
        TKassa.append();
        TKassa.setInteger(KOD, TileKod[i]);
        TKassa.setText(NAME, TileName[i]);
        TKassa.setDouble(CENA, TilePrice[i]);
        TKassa.setDouble(KOLVO, 1);
        TKassa.post();
        showTileQuantity(button, TKassa.asDouble(KOLVO));
    }
    // Only the screen in use gets the new total.
    ShowOrderTotal(TotalOn::ScreenInUse);
}

void TForm_Main::Button1Click(QPushButton* sender)
{
    const int i = tileNumberOf(sender);
    // Buttons whose tile number lies outside 1..MaxTiles, or whose tile holds no dish (TileKod 0),
    // do nothing.
    if (i < 1 || i > MaxTiles || TileKod[i] == 0)
        return;
    AddTileDish(i, sender, -1);
}

// Sums SUMMA over TCount's live rows and shows the sum with two decimals. BothScreens writes both
// forms' totals; any other value writes only the screen in use.
void TForm_Main::ShowOrderTotal(TotalOn screens)
{
    double sum = 0;
    TCount.open();
    for (int row = 0; row < TCount.LiveRowCount(); ++row)
        sum += TCount.row(row).asDouble(SUMMA);
    TCount.close();
    const QString text = formatNumber(sum, u"0.00");
    if (screens == TotalOn::BothScreens) {
        Form_Main->Panel999->setText(text);
        Form_P2->Panel999->setText(text);
    } else {
        screenInUse().Panel999->setText(text);
    }
}

void TForm_Main::Btn_DownClick()
{
    // The cursor moves only while a neighbouring row exists, so it never leaves the table.
    if (!TKassa.atEnd())
        TKassa.next();
}

void TForm_Main::Btn_UpClick()
{
    if (!TKassa.atStart())
        TKassa.prior();
}

// Clears the note, the rows, the unconfirmed-send record and both totals. The next tile press then
// opens a new order.
void TForm_Main::BtnCancelClick()
{
    Form_Info->Memo1->clear();
    emptyTable(TKassa);
    unconfirmedSend.reset();
    OrderOpen = false;
    for (OrderScreenControls* screen : bothScreens()) {
        screen->Panel999->clear();
        screen->setOrderColours(false);
    }
    screenInUse().clearTileButtons();
}
