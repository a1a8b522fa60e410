// The 24-tile order screen and main window of the program. It shows the
// order session on the order screen in use and holds the handlers of the
// tiles and the bottom buttons for both layouts, which the 45-tile screen
// passes its presses to; each hands the press to the session and shows what
// it changed.
#pragma once

#include "model/tile_rows.h"
#include "ui/screen_geometry.h"
#include "windows/order/order_screen.h"

#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class Forms;
class OrderSession;
class QPushButton;
class Query;

class TForm_Main : public QWidget, public OrderScreenControls {
    Q_OBJECT

public:
    TForm_Main(Forms& forms, OrderSession& session);

    // Creation step: screen flags and geometry, the local tables, the
    // default Net.txt and no dish on any tile.
    void FormCreate();

    // Measured by the creation step; the windows created later scale by it.
    ScreenScale screenScale;
    // The 45-tile window is the order screen in use.
    bool UseFormP2 = false;

    // The order screen in use: Form_P2 when UseFormP2 is set, else Form_Main.
    OrderScreenControls& screenInUse();
    // Both order screens, Form_Main's first.
    std::array<OrderScreenControls*, 2> bothScreens();

    // Fill the tiles of the 24-tile or the 45-tile screen from the database.
    void LoadMainTiles();
    void LoadP2Tiles();

    // Press and release of tile n on the screen in use; a press orders one portion.
    void TilePress(int n);
    void TileRelease(int n);

    // Mouse handlers of the tile controls, shared by all tiles.
    void Panel1MouseDown(QWidget* sender);
    void Panel1MouseUp(QWidget* sender);
    void Image1MouseDown(QWidget* sender);
    void Image1MouseUp(QWidget* sender);
    void Memo1MouseDown(QWidget* sender);
    void Memo1MouseUp(QWidget* sender);
    void Edit1MouseDown(QWidget* sender);
    void Edit1MouseUp(QWidget* sender);

    // The order table.
    void AddTileDish(int i, QPushButton* button, double delta);
    void Button1Click(QPushButton* sender);
    enum class TotalOn { ScreenInUse, BothScreens };
    void ShowOrderTotal(TotalOn screens);
    void Btn_DownClick();
    void Btn_UpClick();
    void BtnCancelClick();
    // The quantity keypad, and the list of the dishes without a tile.
    void Btn_KolvoClick();
    void BtnMenuClick();

    void Btn_ExitClick();
    // The user's orders over a period, and the printout of the order.
    void Btn_StatusClick();
    void Btn_PrintClick();
    // Sending the order, and its note.
    void BtnKassaClick();
    void BtnInfoClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Forms& forms_;
    OrderSession& session_;
    void connectTile(const TileControls& tile);
    void connectHandlers();
    void applyMainWindowGeometry();
    // Steps shared by both loaders.
    void loadTiles(OrderScreenControls& screen, Query& tileStatement, const QString& firstSection,
                   const QString& lastSection);
    // Every tile in the button face colour with no quantity, then the rows
    // read: texts, colours and pictures.
    static void paintTilesEmpty(OrderScreenControls& screen);
    static void paintTiles(OrderScreenControls& screen, const std::vector<TileRow>& rows);
    void nameSections(OrderScreenControls& screen, const std::array<QString, 9>& names);
    // An order opened when none is, its screens coloured for it.
    void openNewOrder(TotalOn colours);
    // The clean-up after the order reached the database.
    void clearSentOrder();

    // The tile whose press has not been released yet, or 0.
    int pressedTile_ = 0;
};
