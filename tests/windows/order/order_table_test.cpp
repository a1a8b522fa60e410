// Touching tiles: the press effect, portions added and taken away, the
// total, moving through the rows and the reset, on both layouts.
#include "localtable/local_table.h"
#include "windows/order/order_fixture.h"
#include "windows/order/order_grid.h"
#include "windows/send/tform_info.h"

#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QTabWidget>
#include <QTest>

namespace {

class OrderTable : public OrderFixture {
protected:
    // mainLayout chooses Form_Main's tiles, whose rows are named "2anel" + number. Otherwise the
    // 45-tile Form_P2 layout is used, named "Panel" + number. Tiles 30–32 hold three dishes, and a
    // far tile (200 or 400) repeats Чай on a later page. Only the main layout's tile 30 gets a 55
    // x 55 bitmap, matching its image control.
    void startWithTiles(bool mainLayout)
    {
        if (mainLayout)
            useMainLayout();
        addDish(101, QStringLiteral("Борщ"), 150.5);
        addDish(102, QStringLiteral("Чай"), 25);
        addDish(103, QStringLiteral("Вода"), 1.23456);
        const QString prefix = mainLayout ? QStringLiteral("2anel") : QStringLiteral("Panel");
        const int far = mainLayout ? 200 : 400;
        addTileRow(prefix + "30", 30, 101, std::nullopt, mainLayout ? std::optional(bitmap(55, 55)) : std::nullopt);
        addTileRow(prefix + "31", 31, 102);
        addTileRow(prefix + "32", 32, 103);
        addTileRow(prefix + QString::number(far), far, 102);
        start();
        // A message at start means the tile rows did not load cleanly, and every later expectation
        // would be meaningless.
        ASSERT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    }

    // Sends press and release straight to the control, not through the window, so the tile need
    // not be shown.
    static void press(QWidget* control, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(control, button); }
    static void release(QWidget* control, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseRelease(control, button); }
    static void touch(QWidget* control)
    {
        press(control);
        release(control);
    }
    // The main window shown and painted with an order of three rows, the last current.
    void showThreeRowOrder()
    {
        // Touching 30, 31 and 32 in that order gives rows Борщ, Чай, Вода, with row 2 (Вода)
        // current. The final processEvents lets the grid finish painting before a test starts
        // watching paints.
        startWithTiles(true);
        forms->Form_Main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(forms->Form_Main.get()));
        for (const int n : {30, 31, 32})
            touch(tileOf(n).memo);
        QCoreApplication::processEvents();
    }
    QString total() { return forms->Form_Main->screenInUse().Panel999->text(); }
    QColor totalColour() { return forms->Form_Main->screenInUse().Panel999->palette().color(QPalette::Window); }

    struct Place {
        QPoint image, memo, edit, button;
        QFrame::Shadow bevel;
        bool operator==(const Place&) const = default;
    };
    // Collects every part's position plus the panel's bevel, so one comparison checks that a
    // release put the whole tile back. An absent image (Form_P2) counts as a null point.
    Place placeOf(int n)
    {
        const TileControls& t = tileOf(n);
        return {t.image ? t.image->pos() : QPoint(), t.memo->pos(), t.edit->pos(), t.button->pos(), t.panel->frameShadow()};
    }
};

} // namespace

TEST_F(OrderTable, PressShiftsTheTileAndOrdersAPortionReleaseRestoresIt)
{
    startWithTiles(true);
    const Place before = placeOf(30);
    press(tileOf(30).memo);
    const Place pressed = placeOf(30);
    EXPECT_EQ(pressed.image, before.image + QPoint(2, 2));
    EXPECT_EQ(pressed.memo, before.memo + QPoint(2, 2));
    EXPECT_EQ(pressed.edit, before.edit + QPoint(2, 2));
    EXPECT_EQ(pressed.button, before.button + QPoint(2, 2));
    EXPECT_EQ(pressed.bevel, QFrame::Sunken);
    // The portion is added on the press, before the release.
    EXPECT_EQ(orderRows(), QStringList {"101 x 1"});
    EXPECT_TRUE(forms->session.OrderOpen);
    EXPECT_EQ(tileOf(30).button->text(), QStringLiteral("1"));
    EXPECT_TRUE(tileOf(30).button->isVisibleTo(tileOf(30).panel));
    EXPECT_EQ(total(), QStringLiteral("150,50"));
    // While an order is open the total panel takes the window colour; after a reset it turns
    // button-face, as ResetEmptiesTheOrderAndTheNote checks.
    EXPECT_EQ(totalColour(), windowColour());
    release(tileOf(30).memo);
    EXPECT_EQ(placeOf(30), before);

    // Every part of the tile presses it, with any mouse button.
    touch(tileOf(30).panel);
    touch(tileOf(30).image);
    press(tileOf(30).edit, Qt::RightButton);
    release(tileOf(30).edit, Qt::RightButton);
    // Three more presses (panel, image, right button on the edit) make four portions, and 4 ×
    // 150.5 = 602,00.
    EXPECT_EQ(orderRows(), QStringList {"101 x 4"});
    EXPECT_EQ(tileOf(30).button->text(), QStringLiteral("4"));
    EXPECT_EQ(total(), QStringLiteral("602,00"));
    EXPECT_EQ(placeOf(30), before);

    // The second press of a double tap is a press of its own: sent through
    // the window, as the windowing system delivers it.
    forms->Form_Main->show();
    forms->Form_Main->PageControl1->setCurrentIndex(1); // tile 31 lies on page 2
    ASSERT_TRUE(QTest::qWaitForWindowExposed(forms->Form_Main.get()));
    QWidget* memo = tileOf(31).memo;
    // The point is mapped from the memo into window coordinates because the event goes to the
    // window handle, which routes it to whatever child lies there. The first click and the
    // double-click's second press each add a Чай, so 102 ends at 2.
    QTest::mouseDClick(forms->Form_Main->windowHandle(), Qt::LeftButton, {}, memo->mapTo(forms->Form_Main.get(), memo->rect().center()));
    EXPECT_EQ(orderRows(), QStringList({"101 x 4", "102 x 2"}));
    // After the double-click's release the tile is no longer drawn pressed.
    EXPECT_EQ(placeOf(31).bevel, QFrame::Raised);
}

TEST_F(OrderTable, EmptyTileShowsThePressAndOrdersNothing)
{
    startWithTiles(true);
    // Tile 5 has no row in the tile table, so it shows the press but orders nothing.
    const Place before = placeOf(5);
    press(tileOf(5).panel);
    EXPECT_EQ(placeOf(5).bevel, QFrame::Sunken);
    EXPECT_FALSE(forms->session.OrderOpen);
    EXPECT_TRUE(orderRows().isEmpty());
    release(tileOf(5).panel);
    EXPECT_EQ(placeOf(5), before);
}

TEST_F(OrderTable, QuantityButtonTakesPortionsAway)
{
    startWithTiles(true);
    touch(tileOf(30).memo);
    touch(tileOf(30).memo);
    touch(tileOf(31).memo);
    QPushButton* button = tileOf(30).button;
    // The quantity button takes one portion away: Борщ 2 → 1, and the total 150.5 + 25 = 175,50.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(orderRows(), QStringList({"101 x 1", "102 x 1"}));
    EXPECT_EQ(button->text(), QStringLiteral("1"));
    EXPECT_EQ(total(), QStringLiteral("175,50"));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(orderRows(), QStringList {"102 x 1"});
    EXPECT_EQ(button->text(), QString());
    EXPECT_FALSE(button->isVisibleTo(tileOf(30).panel));
    QTest::mouseClick(tileOf(31).button, Qt::LeftButton);
    EXPECT_TRUE(orderRows().isEmpty());
    // Removing every row empties the order but leaves it open; only the reset closes it, so the
    // total shows 0,00 rather than going blank.
    EXPECT_TRUE(forms->session.OrderOpen);
    EXPECT_EQ(total(), QStringLiteral("0,00"));

    // Fractional quantities: 2.5 goes to 1.5, 0.5 goes away.
    touch(tileOf(30).memo);
    // The row is edited straight in the table to reach quantities a touch cannot make; the button
    // still takes exactly 1 away, and what is left at or below 0 removes the row.
    forms->session.TKassa.edit();
    forms->session.TKassa.setDouble(QStringLiteral("KOLVO"), 2.5);
    forms->session.TKassa.post();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("1,5"));
    forms->session.TKassa.edit();
    forms->session.TKassa.setDouble(QStringLiteral("KOLVO"), 0.5);
    forms->session.TKassa.post();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(orderRows().isEmpty());

    // Taking away a dish that has no row adds it once.
    forms->Form_Main->AddTileDish(31, tileOf(31).button, -1);
    EXPECT_EQ(orderRows(), QStringList {"102 x 1"});
}

// Records the region of each paint of a widget.
class PaintRegions final : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(OrderTable, AnotherPortionRepaintsOnlyItsRowOfTheGrid)
{
    ASSERT_NO_FATAL_FAILURE(showThreeRowOrder());

    OrderGrid* grid = forms->Form_Main->GridKassa;
    PaintRegions paints;
    grid->viewport()->installEventFilter(&paints);
    touch(tileOf(31).memo);
    QCoreApplication::processEvents();
    grid->viewport()->removeEventFilter(&paints);

    // Column 2 of row 1 is Чай's quantity, now 2.
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), QStringLiteral("2"));
    const QRect row(0, grid->rowViewportPosition(1), grid->viewport()->width(), grid->rowHeight(1));
    EXPECT_FALSE(paints.painted.isEmpty());
    // If the painted area's bounding rectangle lies within row 1's strip, no other row was
    // repainted.
    EXPECT_EQ(paints.painted.boundingRect() & row, paints.painted.boundingRect());
}

// Rows of the indicator column with the triangle in them, from a fresh rendering.
static QList<int> markedRows(QHeaderView& indicator)
{
    const QImage image = indicator.viewport()->grab().toImage();
    QList<int> rows;
    for (int row = 0; row < indicator.count(); ++row) {
        const int top = indicator.sectionViewportPosition(row);
        bool marked = false;
        for (int y = top; y < top + indicator.sectionSize(row) && !marked; ++y)
            for (int x = 0; x < image.width() - 1 && !marked; ++x)
                marked = qGray(image.pixel(x, y)) < 64;
        if (marked)
            rows << row;
    }
    return rows;
}

TEST_F(OrderTable, TheIndicatorMovesWithTheCurrentRowRepaintingBothRows)
{
    ASSERT_NO_FATAL_FAILURE(showThreeRowOrder());
    QHeaderView& indicator = *forms->Form_Main->GridKassa->verticalHeader();
    // Row 2 (Вода) is current after showThreeRowOrder.
    EXPECT_EQ(markedRows(indicator), QList<int> {2});

    PaintRegions paints;
    indicator.viewport()->installEventFilter(&paints);
    QTest::mouseClick(forms->Form_Main->Btn_Up, Qt::LeftButton);
    QCoreApplication::processEvents();
    indicator.viewport()->removeEventFilter(&paints);

    EXPECT_EQ(markedRows(indicator), QList<int> {1});
    // Both the row the triangle left and the row it moved to are repainted, while row 0 is not
    // touched.
    for (const int row : {1, 2}) {
        const QRect section(0, indicator.sectionViewportPosition(row), indicator.viewport()->width(), indicator.sectionSize(row));
        EXPECT_TRUE(paints.painted.contains(section)) << "row " << row;
    }
    const QRect untouched(0, indicator.sectionViewportPosition(0), indicator.viewport()->width(), indicator.sectionSize(0));
    EXPECT_FALSE(paints.painted.intersects(untouched));
}

TEST_F(OrderTable, PricesAreHeldToFourDecimals)
{
    startWithTiles(true);
    touch(tileOf(32).memo);
    touch(tileOf(32).memo);
    // 1.23456 is held as 1.2346, so two portions total 2.4692, shown as 2,47.
    EXPECT_EQ(forms->session.TKassa.asDouble(QStringLiteral("CENA")), 1.2346);
    EXPECT_EQ(total(), QStringLiteral("2,47"));
}

TEST_F(OrderTable, DownAndUpStopAtTheEnds)
{
    startWithTiles(true);
    touch(tileOf(30).memo);
    touch(tileOf(31).memo);
    touch(tileOf(32).memo);
    LocalTable& table = forms->session.TKassa;
    EXPECT_EQ(table.currentRow(), 2);
    // At the last row Btn_Down leaves the current row as it is, and Btn_Up does the same at row 0.
    // The DSKassa check shows the grid's model follows the table's position.
    forms->Form_Main->Btn_Down->click();
    EXPECT_EQ(table.currentRow(), 2);
    forms->Form_Main->Btn_Up->click();
    forms->Form_Main->Btn_Up->click();
    EXPECT_EQ(table.currentRow(), 0);
    forms->Form_Main->Btn_Up->click();
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_EQ(forms->session.DSKassa.currentRow(), 0);
    // Rows added and removed keep the grid's column widths.
    EXPECT_EQ(forms->Form_Main->GridKassa->columnWidth(0), 208);
    EXPECT_EQ(forms->Form_P2->GridKassa->columnWidth(3), 65);
    forms->Form_Main->Btn_Down->click();
    EXPECT_EQ(table.currentRow(), 1);
}

TEST_F(OrderTable, ResetEmptiesTheOrderAndTheNote)
{
    startWithTiles(true);
    // The note on Form_Info counts as part of the order, so the reset must clear it too.
    forms->Form_Info->Memo1->setPlainText(QStringLiteral("к 12:00"));
    touch(tileOf(30).memo);
    touch(tileOf(31).memo);
    forms->Form_Main->BtnCancel->click();
    EXPECT_TRUE(orderRows().isEmpty());
    EXPECT_FALSE(forms->session.OrderOpen);
    EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), QString());
    // The reset clears the total and recolours both screens, not only the one in use.
    for (OrderScreenControls* screen : {static_cast<OrderScreenControls*>(forms->Form_Main.get()), static_cast<OrderScreenControls*>(forms->Form_P2.get())}) {
        EXPECT_EQ(screen->Panel999->text(), QString());
        EXPECT_EQ(screen->Panel999->palette().color(QPalette::Window), buttonFaceColour());
        EXPECT_EQ(screen->GridKassa->palette().color(QPalette::Base), buttonFaceColour());
    }
    EXPECT_EQ(tileOf(30).button->text(), QString());
    EXPECT_FALSE(tileOf(30).button->isVisibleTo(tileOf(30).panel));

    // The next press opens a new order.
    touch(tileOf(31).memo);
    EXPECT_EQ(orderRows(), QStringList {"102 x 1"});
    EXPECT_EQ(total(), QStringLiteral("25,00"));
}

TEST_F(OrderTable, FortyFiveTileScreenWorksTheSameThroughFormMain)
{
    startWithTiles(false);
    // With no main layout set, the terminal works through Form_P2, and tileOf follows that screen.
    ASSERT_TRUE(forms->Form_Main->UseFormP2);
    const Place before = placeOf(400);
    press(forms->Form_P2->tile(400).panel);
    EXPECT_EQ(placeOf(400).memo, before.memo + QPoint(2, 2));
    EXPECT_EQ(placeOf(400).bevel, QFrame::Sunken);
    release(forms->Form_P2->tile(400).panel);
    EXPECT_EQ(placeOf(400), before);
    EXPECT_EQ(orderRows(), QStringList {"102 x 1"});
    EXPECT_EQ(forms->Form_P2->tile(400).button->text(), QStringLiteral("1"));
    EXPECT_EQ(forms->Form_P2->Panel999->text(), QStringLiteral("25,00"));
    // The total appears on Form_P2 only, the screen in use; Form_Main's stays empty.
    EXPECT_EQ(forms->Form_Main->Panel999->text(), QString());

    QTest::mouseClick(forms->Form_P2->tile(400).button, Qt::LeftButton);
    EXPECT_TRUE(orderRows().isEmpty());
    // Touching the edit of tile 30 opens an order that BtnCancel then closes. Tile 30's dish row
    // still exists in this layout, so the order is non-empty before the reset.
    touch(forms->Form_P2->tile(30).edit);
    forms->Form_P2->BtnCancel->click();
    EXPECT_FALSE(forms->session.OrderOpen);
    EXPECT_TRUE(orderRows().isEmpty());
    EXPECT_FALSE(forms->Form_P2->tile(30).button->isVisibleTo(forms->Form_P2->tile(30).panel));
}

TEST_F(OrderTable, TotalUsesTheLocaleDecimalSeparator)
{
    // Set before start so the screens format with '.'; the fixture otherwise fixes the Russian
    // locale, whose ',' every other test expects.
    QLocale::setDefault(QLocale::c());
    startWithTiles(true);
    touch(tileOf(30).memo);
    EXPECT_EQ(total(), QStringLiteral("150.50"));
}
