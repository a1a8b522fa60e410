// The order rules on an order table in a folder of the test's own: no
// server, no window. Each case is a run of steps and the rows, the current
// row and the total they leave.
#include "localtable/local_table.h"
#include "localtable/prepare_local_tables.h"
#include "model/order_rows.h"
#include "support/restaurant_rows.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each dish is a code, a name and a price.
const OrderDish Soup {101, QStringLiteral("Борщ"), 150.5};
const OrderDish Tea {102, QStringLiteral("Чай"), 25};
const OrderDish Water {103, QStringLiteral("Вода"), 1.5};

class OrderRulesTest : public ::testing::Test {
protected:
    // The order is built on kassa and count before the constructor body prepares and opens the
    // tables in the test's own temporary folder.
    OrderRulesTest() { PrepareLocalTables(folder.path() + u'/', kassa, count, menu); }

    // Each order row as text of the form "code x quantity", for example "101 x 2".
    QStringList rows() const { return orderTableRows(kassa); }

    QTemporaryDir folder;
    LocalTable kassa;
    LocalTable count;
    LocalTable menu;
    OrderRows order {kassa, count};
};

} // namespace

TEST_F(OrderRulesTest, PortionsQuantitiesAndTheTotal)
{
    const struct {
        const char* what;
        // The returned value is compared against the quantity field.
        std::function<double(OrderRows&)> steps; // the last step's quantity
        double quantity;
        QStringList rows;
        qint64 current;
        double total;
    } cases[] = {
        {"a new dish gets a row with one portion", [](OrderRows& o) { return o.addPortions(Soup, 1); }, 1, {"101 x 1"}, 101, 150.5},
        {"a dish again adds to its row",
         [](OrderRows& o) {
             // The second Soup raises its own row to 2 and makes it current; the total is 2 x
             // 150.5 + 25 = 326.
             o.addPortions(Soup, 1);
             o.addPortions(Tea, 1);
             return o.addPortions(Soup, 1);
         },
         2, {"101 x 2", "102 x 1"}, 101, 326},
        {"taking away the last portion removes the row",
         [](OrderRows& o) {
             o.addPortions(Soup, 1);
             o.addPortions(Tea, 1);
             // Taking Soup's only portion away returns 0, deletes its row and leaves Tea's row
             // current.
             return o.addPortions(Soup, -1);
         },
         0, {"102 x 1"}, 102, 25},
        {"a dish not in the order gets one portion even when taken away",
         [](OrderRows& o) { return o.addPortions(Water, -1); }, 1, {"103 x 1"}, 103, 1.5},
        {"the current row's quantity is set",
         [](OrderRows& o) {
             o.addPortions(Soup, 1);
             o.addPortions(Tea, 1);
             // The current row is Tea, the last one added; 150.5 + 0.5 x 25 = 163.
             return o.setCurrentQuantity(0.5);
         },
         0.5, {"101 x 1", "102 x 0.5"}, 102, 163},
        {"a quantity of 0 removes the current row",
         [](OrderRows& o) {
             o.addPortions(Soup, 1);
             o.addPortions(Tea, 1);
             // Removing Tea's row makes Soup's row current.
             return o.setCurrentQuantity(0);
         },
         0, {"101 x 1"}, 101, 150.5},
        {"clearing leaves nothing",
         [](OrderRows& o) {
             o.addPortions(Soup, 3);
             o.clear();
             return 0.0;
         },
         0, {}, 0, 0},
    };
    for (const auto& c : cases) {
        // All cases share one set of tables, so each case starts by clearing the order.
        order.clear();
        EXPECT_DOUBLE_EQ(c.steps(order), c.quantity) << c.what;
        EXPECT_EQ(rows(), c.rows) << c.what;
        // The current dish is checked only when rows remain.
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(order.currentDish(), c.current) << c.what;
        }
        EXPECT_DOUBLE_EQ(order.total(), c.total) << c.what;
    }
}

TEST(KeypadQuantity, TheDisplayAsAQuantity)
{
    const struct {
        const char* display;
        std::optional<double> quantity;
    } cases[] = {
        {"", 0.0},
        {",", 0.0},
        {"3", 3.0},
        {"0,5", 0.5},
        {",25", 0.25},
        {"007", 7.0},
        {"1,23456", 1.2346},
        {"0,00004", 0.0},
        {"99999999999", 99999999999.0},
        {"99999999999,99999", std::nullopt},
        {"100000000000", std::nullopt},
    };
    // The keypad text is read with "," as the separator and rounded to four decimals, so 1,23456
    // gives 1.2346 and 0,00004 gives 0. An empty text or a bare separator gives 0. Eleven integer
    // digits are accepted, while twelve digits, or eleven with decimals, give no quantity.
    for (const auto& c : cases)
        EXPECT_EQ(keypadQuantity(QString::fromLatin1(c.display), QStringLiteral(",")), c.quantity) << c.display;
}
