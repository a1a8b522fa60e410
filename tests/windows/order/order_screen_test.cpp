// The two order screens as built: tile geometry, names, the bottom row,
// scaling, and the price texts of the tiles.
#include "windows/order/order_grid.h"
#include "model/price_text.h"
#include "windows/order/tform_main.h"
#include "windows/order/tform_p2.h"
#include "support/terminal_test.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Gives each test the started-terminal helpers (setScreen, startProgramWithoutDatabase, forms) and
// adds nothing of its own.
class OrderScreens : public TerminalTest {};

// Compares the panel because it carries the image, memo, edit and button as children, so their
// geometries below are relative to it.
QRect tileGeometry(const TileControls& tile) { return tile.panel->geometry(); }

} // namespace

TEST_F(OrderScreens, TilesLieWhereTheyWereDesigned)
{
    // Width / 900 = 1: the order screens keep their designed sizes.
    setScreen({900, 700});
    startProgramWithoutDatabase();

    struct Case {
        OrderScreenControls* screen;
        int tile;
        int page;
        QRect panel;
    };
    // Tile 24 is the last on page 1 and tile 25 the first on page 2, so Form_Main holds 24 tiles a
    // page (216 / 24 = 9 pages). Form_P2 holds 45 a page (405 / 45 = 9). The last tile of each
    // page sits 1 pixel narrower than the first.
    const Case cases[] = {
        {forms->Form_Main.get(), 1, 1, QRect(0, 0, 197, 67)},
        {forms->Form_Main.get(), 24, 1, QRect(594, 340, 196, 67)},
        {forms->Form_Main.get(), 25, 2, QRect(0, 0, 197, 67)},
        {forms->Form_Main.get(), 216, 9, QRect(594, 340, 196, 67)},
        {forms->Form_P2.get(), 1, 1, QRect(1, 0, 157, 47)},
        {forms->Form_P2.get(), 45, 1, QRect(633, 376, 157, 47)},
        {forms->Form_P2.get(), 46, 2, QRect(1, 0, 157, 47)},
        {forms->Form_P2.get(), 405, 9, QRect(633, 376, 157, 47)},
    };
    for (const Case& c : cases) {
        const TileControls& tile = c.screen->tile(c.tile);
        EXPECT_EQ(tileGeometry(tile), c.panel) << c.tile;
        EXPECT_EQ(tile.panel->parentWidget(), c.screen->TabSheet[c.page]) << c.tile;
        EXPECT_EQ(tile.panel->objectName(), QStringLiteral("Panel%1").arg(c.tile));
        EXPECT_EQ(tile.memo->objectName(), QStringLiteral("Memo%1").arg(c.tile));
        EXPECT_EQ(tile.edit->objectName(), QStringLiteral("Edit%1").arg(c.tile));
        EXPECT_EQ(tile.button->objectName(), QStringLiteral("Button%1").arg(c.tile));
        // The quantity button stays hidden until a portion of the tile's dish is ordered.
        EXPECT_FALSE(tile.button->isVisibleTo(tile.panel));
    }
    EXPECT_EQ(forms->Form_Main->tileCount(), 216);
    EXPECT_EQ(forms->Form_P2->tileCount(), 405);
    // The 45-tile screen has no picture control, so its tiles report a null image.
    EXPECT_EQ(forms->Form_P2->tile(1).image, nullptr);

    const TileControls& t = forms->Form_Main->tile(30);
    EXPECT_EQ(t.image->geometry(), QRect(2, 6, 55, 55));
    EXPECT_EQ(t.memo->geometry(), QRect(61, 2, 133, 41));
    EXPECT_EQ(t.edit->geometry(), QRect(65, 42, 72, 21));
    EXPECT_EQ(t.button->geometry(), QRect(135, 43, 59, 21));
    EXPECT_EQ(forms->Form_P2->tile(30).memo->geometry(), QRect(2, 1, 149, 21));
    EXPECT_EQ(forms->Form_P2->tile(30).button->geometry(), QRect(112, 23, 40, 21));

    // Designed geometries, checked at factor 1; the next test checks them again after scaling.
    EXPECT_EQ(forms->Form_Main->Panel999->geometry(), QRect(0, 0, 398, 90));
    EXPECT_EQ(forms->Form_Main->GridKassa->geometry(), QRect(400, 0, 400, 90));
    EXPECT_EQ(forms->Form_Main->PageControl1->geometry(), QRect(0, 90, 800, 447));
    EXPECT_EQ(forms->Form_P2->PageControl1->geometry(), QRect(0, 80, 800, 461));
    EXPECT_EQ(forms->Form_Main->Btn_Exit->geometry(), QRect(712, 537, 88, 43));
    EXPECT_EQ(forms->Form_P2->Btn_Print->geometry(), QRect(88, 541, 57, 39));
    EXPECT_EQ(forms->Form_Main->Btn_Kolvo->text(), QStringLiteral("0,00"));
    EXPECT_EQ(forms->Form_Main->BtnMenu->toolTip(), QStringLiteral("Список товаров не вошедших на кнопки панелей"));
    EXPECT_EQ(forms->Form_Main->GridKassa->columnWidth(0), 208);
    EXPECT_EQ(forms->Form_Main->GridKassa->columnWidth(3), 66);
    EXPECT_EQ(forms->Form_P2->GridKassa->columnWidth(3), 65);
}

TEST_F(OrderScreens, BothScreensScaleByTheMainWindowFactor)
{
    setScreen({1920, 1080});
    startProgramWithoutDatabase();
    // 1080 / 700.
    EXPECT_EQ(forms->Form_P2->size(), QSize(1234, 895));
    // Panel999 is designed 80 high (PageControl1 starts at y 80), and 80 × 1.543 ≈ 123.4 gives
    // 123.
    EXPECT_EQ(forms->Form_P2->Panel999->height(), 123);
    // Tile 24's (594, 340, 196, 67) scales to about (916.5, 524.6, 302.4, 103.4), giving (916,
    // 525, 302, 103).
    EXPECT_EQ(forms->Form_Main->tile(24).panel->geometry(), QRect(916, 525, 302, 103));
    EXPECT_EQ(forms->Form_Main->tile(24).memo->font().pixelSize(), 20);
    // Column widths scale too: 208 × 1.543 ≈ 321 and 65 × 1.543 ≈ 100.
    EXPECT_EQ(forms->Form_Main->GridKassa->columnWidth(0), 321);
    EXPECT_EQ(forms->Form_P2->GridKassa->columnWidth(3), 100);
}

TEST_F(OrderScreens, TilesBuiltWhileTheirScreenIsOnScreenShowWithIt)
{
    setScreen({1920, 1080});
    startProgramWithoutDatabase();
    // No loader has run, so no tile of this screen has been asked for yet.
    forms->Form_P2->show();
    const TileControls& tile = forms->Form_P2->tile(1);
    EXPECT_TRUE(tile.panel->isVisible());
    EXPECT_TRUE(tile.memo->isVisible());
    EXPECT_FALSE(tile.button->isVisible());
    // Tile 1's designed (1, 0, 157, 47) at factor 1.543 gives (2, 0, 242, 73).
    EXPECT_EQ(tile.panel->geometry(), QRect(2, 0, 242, 73));
    EXPECT_FALSE(forms->Form_P2->tile(46).panel->isVisible()) << "page 2 is not the current page";
    forms->Form_P2->hide();
}

TEST_F(OrderScreens, BothGridsShowTheSameRows)
{
    startProgramWithoutDatabase();
    // Both grids share the session's single DSKassa model, so a row added on one screen appears on
    // the other.
    EXPECT_EQ(forms->Form_Main->GridKassa->model(), &forms->session.DSKassa);
    EXPECT_EQ(forms->Form_P2->GridKassa->model(), &forms->session.DSKassa);
    EXPECT_FALSE(forms->Form_Main->GridKassa->horizontalHeader()->isVisible());
}

TEST(PriceText, RoundsTheExactProductHalvesToEven)
{
    // 0.125 and 0.375 are exact in binary, so ×100 gives exact halves 12.5 and 37.5, going to the
    // even 12 and 38. The expected 01 and 03 for 0.015 and 0.025 show those products are not exact
    // halves. A negative price puts the sign on both parts.
    const std::pair<double, const char*> cases[] = {
        {150.5, "150р 50к"}, {0.07, "0р 07к"},  {1500, "1500р 00к"}, {0.125, "0р 12к"}, {0.375, "0р 38к"},
        {0.015, "0р 01к"},   {0.025, "0р 03к"}, {12.5, "12р 50к"},   {0, "0р 00к"},     {-1.05, "-1р -05к"},
    };
    for (const auto& [price, text] : cases)
        EXPECT_EQ(TilePriceTextOf(price), QString::fromUtf8(text)) << price;
}
