// The order session with no window: the presses of the order screens as
// calls on the model, over local tables in a folder of the test's own, and
// the send on a database of the test's own.
#include "common/terminal_error.h"
#include "localtable/local_columns.h"
#include "model/data_module.h"
#include "model/order_session.h"
#include "support/restaurant_rows.h"

#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace LocalColumn;

namespace {

// Soup on tiles 1 and 3, tea on tile 2; the menu cache also holds water and bread.
void fillSession(OrderSession& session, const QString& folder)
{
    // The folder path is passed with a trailing slash.
    session.open(folder + u'/');
    // All four dishes go into the menu cache before the tiles are placed.
    for (const OrderDish& dish : {OrderDish {101, QStringLiteral("Борщ"), 150.5}, OrderDish {102, QStringLiteral("Чай"), 25},
                                  OrderDish {103, QStringLiteral("Вода"), 1.5}, OrderDish {104, QStringLiteral("Хлеб"), 3}}) {
        session.TMenu.append();
        session.TMenu.setInteger(KOD, dish.kod);
        session.TMenu.setText(NAME, dish.name);
        session.TMenu.setDouble(CENA, dish.price);
        session.TMenu.post();
    }
    session.placeTiles({{1, 101, QStringLiteral("Борщ"), 150.5, QStringLiteral("150р 50к"), 0, std::nullopt},
                        {2, 102, QStringLiteral("Чай"), 25, QStringLiteral("25р"), 0, std::nullopt},
                        {3, 101, QStringLiteral("Борщ"), 150.5, QStringLiteral("150р 50к"), 0, std::nullopt}},
                       24);
}

// The goods list's choice: the menu cache's row of the dish.
void chooseListed(OrderSession& session, qint64 kod)
{
    // On success the menu cache's cursor is left on the chosen dish, which addListedDish then
    // uses.
    for (session.TMenu.first(); !session.TMenu.atEnd(); session.TMenu.next())
        if (session.TMenu.asInteger(KOD) == kod)
            return;
    FAIL() << "dish " << kod << " is not in the goods list";
}

// The totals as a Russian terminal shows them.
struct RussianLocale {
    // Totals are checked in their Russian form, such as "150,50".
    RussianLocale() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    ~RussianLocale() { QLocale::setDefault(QLocale::c()); }
};

class OrderSessionTest : public ::testing::Test {
protected:
    // The locale member is declared first, so it is already Russian while the session is being
    // filled.
    OrderSessionTest() { fillSession(session, folder.path()); }

    RussianLocale russian;
    QTemporaryDir folder;
    OrderSession session;
};

} // namespace

TEST_F(OrderSessionTest, TilesHoldTheirDishesAndTheGoodsListTheRest)
{
    EXPECT_EQ(session.TileKod(1), 101);
    EXPECT_EQ(session.TileName(2), QStringLiteral("Чай"));
    EXPECT_EQ(session.TilePriceText(3), QStringLiteral("150р 50к"));
    EXPECT_EQ(session.TilePrice(3), 150.5);
    // A tile with no dish reports code 0, and tileOf gives 0 for a dish on no tile.
    EXPECT_EQ(session.TileKod(4), 0);
    EXPECT_EQ(session.tileOf(102, 24), 2);
    EXPECT_EQ(session.tileOf(104, 24), 0);
    // A dish on two tiles takes two rows of the cache; there was one.
    QStringList listed;
    // After the tiles are placed, only dishes on no tile remain in the menu cache; Soup's two
    // tiles removed the one Soup row there.
    for (int i = 0; i < session.TMenu.LiveRowCount(); ++i)
        listed << session.TMenu.row(i).asText(NAME);
    EXPECT_EQ(listed, QStringList({QStringLiteral("Вода"), QStringLiteral("Хлеб")}));

    // Placing the tiles again leaves no dish of the earlier placing.
    session.placeTiles({{5, 102, QStringLiteral("Чай"), 25, QStringLiteral("25р"), 0, std::nullopt}}, 24);
    // Tile 1 from the earlier placing is empty now.
    EXPECT_EQ(session.TileKod(1), 0);
    EXPECT_EQ(session.TileKod(5), 102);
}

TEST_F(OrderSessionTest, ThePressesOfTheOrderScreens)
{
    const struct {
        const char* what;
        std::function<void(OrderSession&)> presses;
        QStringList rows;
        QString total;
        bool open;
    } cases[] = {
        {"a tile press opens an order with a portion",
         [](OrderSession& s) { s.addTilePortions(1, 1); }, {"101 x 1"}, QStringLiteral("150,50"), true},
        {"a dish on two tiles is one row",
         [](OrderSession& s) {
             s.addTilePortions(1, 1);
             s.addTilePortions(2, 1);
             s.addTilePortions(3, 1);
         },
         {"101 x 2", "102 x 1"}, QStringLiteral("326,00"), true},
        {"the tile's quantity button takes the last portion and the row away",
         [](OrderSession& s) {
             s.addTilePortions(1, 1);
             s.addTilePortions(2, 1);
             s.addTilePortions(1, -1);
         },
         {"102 x 1"}, QStringLiteral("25,00"), true},
        {"the keypad sets the current row's quantity",
         [](OrderSession& s) {
             s.addTilePortions(1, 1);
             s.addTilePortions(2, 1);
             s.moveUp();
             s.setCurrentQuantity(2.5);
         },
         {"101 x 2.5", "102 x 1"}, QStringLiteral("401,25"), true},
        {"a keypad quantity of 0 removes the current row",
         [](OrderSession& s) {
             s.addTilePortions(1, 1);
             s.addTilePortions(2, 1);
             // Tea, the last row added, is current, so the keypad quantity of 0 removes Tea's row.
             s.setCurrentQuantity(0);
         },
         {"101 x 1"}, QStringLiteral("150,50"), true},
        {"the goods list adds a portion of the chosen dish, opening the order",
         [](OrderSession& s) {
             // Bread at price 3 comes only from the goods list, so it appears as "104 x 2" with a
             // total of "6,00".
             chooseListed(s, 104);
             s.addListedDish();
             s.addListedDish();
         },
         {"104 x 2"}, QStringLiteral("6,00"), true},
        {"the reset drops the order",
         [](OrderSession& s) {
             s.addTilePortions(1, 1);
             s.totalText();
             // Reset closes the order and clears its rows; the total is read again as "0,00".
             s.reset();
         },
         {}, QStringLiteral("0,00"), false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh folder and session, so no rows or tiles carry over from earlier
        // cases.
        QTemporaryDir own;
        OrderSession s;
        fillSession(s, own.path());
        s.openOrder();
        c.presses(s);
        EXPECT_EQ(orderTableRows(s.TKassa), c.rows) << c.what;
        EXPECT_EQ(s.OrderOpen, c.open) << c.what;
        // hasOrder is true only for an open order that has rows.
        EXPECT_EQ(s.hasOrder(), c.open && !c.rows.isEmpty()) << c.what;
        if (!c.open) {
            // For a closed order nothing has been shown before totalText is called.
            EXPECT_EQ(s.shownTotal(), QString()) << c.what;
        }
        EXPECT_EQ(s.totalText(), c.total) << c.what;
        // Calling totalText makes its text the shown total.
        EXPECT_EQ(s.shownTotal(), c.total) << c.what;
    }
}

TEST_F(OrderSessionTest, AnOrderOpensOnceAndStartsEmpty)
{
    EXPECT_TRUE(session.openOrder());
    session.addTilePortions(2, 1);
    EXPECT_EQ(session.totalText(), QStringLiteral("25,00"));
    // A second openOrder returns false and leaves the open order's rows and shown total unchanged.
    EXPECT_FALSE(session.openOrder());
    EXPECT_EQ(orderTableRows(session.TKassa), QStringList {"102 x 1"});
    EXPECT_EQ(session.shownTotal(), QStringLiteral("25,00"));

    session.reset();
    // After reset an order opens again, with no rows and no total shown.
    EXPECT_TRUE(session.openOrder());
    EXPECT_TRUE(orderTableRows(session.TKassa).isEmpty());
    EXPECT_EQ(session.shownTotal(), QString());
}

TEST_F(OrderSessionTest, TheRowMovesStayOnTheTable)
{
    session.openOrder();
    session.addTilePortions(1, 1);
    session.addTilePortions(2, 1);
    // Tea, the last row added, is already the last row, so moving down stays on it.
    session.moveDown();
    EXPECT_EQ(session.orderRows.currentDish(), 102);
    session.moveUp();
    // The second moveUp, at the first row, stays on Soup.
    session.moveUp();
    EXPECT_EQ(session.orderRows.currentDish(), 101);
}

TEST_F(OrderSessionTest, AnEmptyGoodsListHasNoDishToAdd)
{
    EXPECT_TRUE(session.hasListedDish());
    while (session.TMenu.LiveRowCount() > 0)
        session.TMenu.deleteRow();
    // With every cache row deleted, there is no dish left to add.
    EXPECT_FALSE(session.hasListedDish());
}

TEST_F(OrderSessionTest, ThePrintoutHoldsTheLoginTheRowsAndTheNote)
{
    session.CurrentLogin = QStringLiteral("anna");
    session.openOrder();
    session.addTilePortions(1, 1);
    session.addTilePortions(1, 1);
    session.addTilePortions(2, 1);
    session.moveUp();
    const QDateTime when(QDate(2026, 12, 31), QTime(18, 5));
    // The note's trailing newline adds no empty line to the printout.
    const OrderPrintout printout = session.printout(QStringLiteral("у окна\nбез лука\n"), when);
    EXPECT_EQ(printout.heading, printoutHeading(QStringLiteral("anna"), when));
    ASSERT_EQ(printout.lines.size(), 2u);
    EXPECT_EQ(printout.lines[0].name, QStringLiteral("Борщ"));
    EXPECT_EQ(printout.lines[0].quantity, 2);
    // Two tile presses on the same dish make one line: quantity 2 and a sum of 2 x 150.5 = 301.
    EXPECT_EQ(printout.lines[0].sum, 301);
    EXPECT_EQ(printout.lines[1].price, 25);
    EXPECT_EQ(printout.note, QStringList({QStringLiteral("у окна"), QStringLiteral("без лука")}));
    session.printed();
    // After printed, the current dish is Tea (102), although moveUp had made Soup current.
    EXPECT_EQ(session.orderRows.currentDish(), 102);
}

namespace {

// The test's own database comes from RestaurantRows and holds soup, tea and water; the DataModule
// is attached to it as a logged-in user.
class OrderSessionSend : public ::testing::Test, public RestaurantRows {
protected:
    OrderSessionSend()
    {
        addSoupTeaAndWater();
        fillSession(session, folder.path());
        session.CurrentLogin = QStringLiteral("anna");
        // This person code is the KOD_KLIENT written with the order.
        session.CurrentPersonKod = 5;
        attachAsLoggedIn(data, database.connectionString());
    }

    RussianLocale russian;
    QTemporaryDir folder;
    OrderSession session;
    DataModule data;
};

} // namespace

TEST_F(OrderSessionSend, WritesTheOrderOnScreenForTheTotalShown)
{
    session.openOrder();
    session.addTilePortions(1, 1);
    // Tiles 1 and 3 hold the same Soup, so its row reaches 2.
    session.addTilePortions(3, 1);
    session.addTilePortions(2, 1);
    // totalText sets the shown total that send writes as SUMMA.
    ASSERT_EQ(session.totalText(), QStringLiteral("326,00"));
    // The ZAKAZ row holds the login, the person code, the note and the given date and time; each
    // order row becomes one ZAKAZ_STR row.
    ASSERT_EQ(session.send(data, QStringLiteral("у окна"), QDate(2026, 12, 31), QTime(18, 30)), OrderSender::Outcome::Sent);
    EXPECT_EQ(select(QStringLiteral("SELECT INFO_ZAKAZ, KOD_KLIENT, KOD_MENU, DATE_OPEN, TIME_OPEN, SUMMA, MY_INFO FROM ZAKAZ"),
                     {"INFO_ZAKAZ", "KOD_KLIENT", "KOD_MENU", "DATE_OPEN", "TIME_OPEN", "SUMMA", "MY_INFO"}),
              QStringList {QStringLiteral("anna|5|1|2026-12-31|18:30:00.000|326|у окна")});
    EXPECT_EQ(select(QStringLiteral("SELECT KOD_BLUDO_CALC, KOLVO FROM ZAKAZ_STR ORDER BY KOD"), {"KOD_BLUDO_CALC", "KOLVO"}),
              QStringList({"101|2", "102|1"}));

    session.sent();
    // After sent the order is closed but its rows stay until reset.
    EXPECT_FALSE(session.OrderOpen);
    EXPECT_EQ(session.orderRows.currentDish(), 101);
    session.reset();
    EXPECT_TRUE(orderTableRows(session.TKassa).isEmpty());
}

TEST_F(OrderSessionSend, NoTotalShownSendsNothing)
{
    session.openOrder();
    session.addTilePortions(1, 1);
    try {
        // totalText was never called, so no total is shown and send throws before anything is
        // written.
        session.send(data, QString(), QDate(2026, 12, 31), QTime(18, 30));
        FAIL() << "an order with no total shown was sent";
    } catch (const TerminalError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Сумма «» не число."));
    }
    EXPECT_TRUE(select(QStringLiteral("SELECT KOD FROM ZAKAZ"), {"KOD"}).isEmpty());
}
