// What the order screens do with the order table: adding and removing
// portions from the tiles, the total, moving the current row, and the reset.
#include "windows/order/tform_main.h"

#include "common/number_format.h"
#include "windows/order/order_grid.h"
#include "windows/order/tform_p2.h"
#include "windows/send/tform_info.h"
#include "windows/forms.h"
#include "ui/program_state.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

void TForm_Main::openNewOrder(TotalOn colours)
{
    orderRows.clear();
    for (OrderScreenControls* screen : bothScreens()) {
        if (colours == TotalOn::ScreenInUse && screen != &screenInUse())
            continue;
        screen->Panel999->clear();
        screen->setOrderColours(true);
    }
    OrderOpen = true;
}

void TForm_Main::AddTileDish(int i, QPushButton* button, double delta)
{
    if (!OrderOpen)
        openNewOrder(TotalOn::ScreenInUse);
    showTileQuantity(button, orderRows.addPortions({TileKod[i], TileName[i], TilePrice[i]}, delta));
    ShowOrderTotal(TotalOn::ScreenInUse);
}

void TForm_Main::Button1Click(QPushButton* sender)
{
    const int i = tileNumberOf(sender);
    if (i < 1 || i > MaxTiles || TileKod[i] == 0)
        return;
    AddTileDish(i, sender, -1);
}

void TForm_Main::ShowOrderTotal(TotalOn screens)
{
    const QString text = formatNumber(orderRows.total(), u"0.00");
    if (screens == TotalOn::BothScreens) {
        Panel999->setText(text);
        forms_.Form_P2->Panel999->setText(text);
    } else {
        screenInUse().Panel999->setText(text);
    }
}

void TForm_Main::Btn_DownClick()
{
    if (!TKassa.atEnd())
        TKassa.next();
}

void TForm_Main::Btn_UpClick()
{
    if (!TKassa.atStart())
        TKassa.prior();
}

void TForm_Main::BtnCancelClick()
{
    forms_.Form_Info->Memo1->clear();
    orderRows.clear();
    orderSender.forget();
    OrderOpen = false;
    for (OrderScreenControls* screen : bothScreens()) {
        screen->Panel999->clear();
        screen->setOrderColours(false);
    }
    screenInUse().clearTileButtons();
}
