// What the order screens show of the order table's rules: portions added
// and taken away on the tiles, the total, the current row moved, the reset.
#include "windows/order/tform_main.h"

#include "model/order_session.h"
#include "windows/order/order_grid.h"
#include "windows/order/tform_p2.h"
#include "windows/send/tform_info.h"
#include "windows/forms.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

void TForm_Main::openNewOrder(TotalOn colours)
{
    if (!session_.openOrder())
        return;
    for (OrderScreenControls* screen : bothScreens()) {
        if (colours == TotalOn::ScreenInUse && screen != &screenInUse())
            continue;
        screen->Panel999->clear();
        screen->setOrderColours(true);
    }
}

void TForm_Main::AddTileDish(int i, QPushButton* button, double delta)
{
    openNewOrder(TotalOn::ScreenInUse);
    showTileQuantity(button, session_.addTilePortions(i, delta));
    ShowOrderTotal(TotalOn::ScreenInUse);
}

void TForm_Main::Button1Click(QPushButton* sender)
{
    const int i = tileNumberOf(sender);
    if (i < 1 || i > OrderSession::MaxTiles || session_.TileKod(i) == 0)
        return;
    AddTileDish(i, sender, -1);
}

void TForm_Main::ShowOrderTotal(TotalOn screens)
{
    const QString text = session_.totalText();
    if (screens == TotalOn::BothScreens) {
        Panel999->setText(text);
        forms_.Form_P2->Panel999->setText(text);
    } else {
        screenInUse().Panel999->setText(text);
    }
}

void TForm_Main::Btn_DownClick()
{
    session_.moveDown();
}

void TForm_Main::Btn_UpClick()
{
    session_.moveUp();
}

void TForm_Main::BtnCancelClick()
{
    forms_.Form_Info->Memo1->clear();
    session_.reset();
    for (OrderScreenControls* screen : bothScreens()) {
        screen->Panel999->clear();
        screen->setOrderColours(false);
    }
    screenInUse().clearTileButtons();
}
