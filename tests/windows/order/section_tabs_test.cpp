// The section tabs of both order screens: nine typical section names fit on
// one row at every screen size, in the tab fonts the screens were designed
// with, and the tab under the pointer lights up.
#include "windows/order/order_fixture.h"
#include "ui/design.h"

#include <QFontMetrics>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Short names as the back office gives them: together about 630 pixels in
// Arial 21, the tab font of the 24-tile screen at design size.
const QStringList SectionNames {"Салаты", "Супы", "Гриль", "Гарниры", "Выпечка", "Десерты", "Напитки", "Бар", "Раздел9"};

struct TabCase {
    QSize screen;
    bool fortyFiveTiles;
    int tabFontSize; // the designed size scaled with the window
};

std::ostream& operator<<(std::ostream& out, const TabCase& c)
{
    return out << c.screen.width() << "x" << c.screen.height() << (c.fortyFiveTiles ? " 45 tiles" : " 24 tiles");
}

class OrderScreenTabs : public OrderFixture, public ::testing::WithParamInterface<TabCase> {
protected:
    // Starts the terminal on the case's screen and layout with the nine
    // section names, and shows its order screen.
    OrderScreenControls& startWithSections(const TabCase& c)
    {
        setScreen(c.screen);
        if (!c.fortyFiveTiles)
            useMainLayout();
        const QString key = c.fortyFiveTiles ? QStringLiteral("zakladka%1") : QStringLiteral("2akladka%1");
        for (int k = 1; k <= 9; ++k)
            addSection(key.arg(k), SectionNames.at(k - 1));
        start();
        OrderScreenControls& screen = c.fortyFiveTiles ? static_cast<OrderScreenControls&>(*forms->Form_P2) : *forms->Form_Main;
        QWidget* window = screen.PageControl1->window();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return screen;
    }
};

} // namespace

TEST(OrderScreenTabNames, AddUpToATypicalRowWidth)
{
    const QFontMetrics metrics(designFont(QStringLiteral("Arial"), 21));
    int width = 0;
    for (const QString& name : SectionNames)
        width += metrics.horizontalAdvance(name);
    EXPECT_NEAR(width, 630, 10);
}

TEST_P(OrderScreenTabs, AllNineFitOnOneRowInTheDesignedFont)
{
    const TabCase c = GetParam();
    OrderScreenControls& screen = startWithSections(c);
    ASSERT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();

    QTabBar* bar = screen.PageControl1->tabBar();
    ASSERT_EQ(bar->count(), 9);
    for (int k = 0; k < 9; ++k)
        ASSERT_EQ(bar->tabText(k), SectionNames.at(k));
    EXPECT_EQ(bar->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(bar->font().pixelSize(), c.tabFontSize);

    // Each caption is drawn whole, and the row ends inside the bar, so the
    // bar has no reason for scroll arrows.
    const QFontMetrics metrics(bar->font());
    for (int k = 0; k < 9; ++k)
        EXPECT_GE(bar->tabRect(k).width(), metrics.horizontalAdvance(bar->tabText(k))) << k;
    EXPECT_LE(bar->tabRect(8).right(), bar->width() - 1);
    EXPECT_LE(bar->width(), screen.PageControl1->width());
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible());
}

TEST_P(OrderScreenTabs, TheTabUnderThePointerLightsUp)
{
    OrderScreenControls& screen = startWithSections(GetParam());
    QTabBar* bar = screen.PageControl1->tabBar();
    const QRect tab = bar->tabRect(4);

    QTest::mouseMove(bar, bar->tabRect(8).center());
    const QImage away = bar->grab(tab).toImage();
    QTest::mouseMove(bar, tab.center());
    const QImage under = bar->grab(tab).toImage();
    EXPECT_TRUE(under != away) << "the tab under the pointer looks as before";
    // It goes out when the pointer moves on.
    QTest::mouseMove(bar, bar->tabRect(0).center());
    EXPECT_TRUE(bar->grab(tab).toImage() == away) << "the tab stays lit after the pointer left it";
}

INSTANTIATE_TEST_SUITE_P(OrderScreenSizes, OrderScreenTabs,
                         ::testing::Values(TabCase {{800, 600}, false, 19}, TabCase {{900, 700}, false, 21},
                                           TabCase {{1920, 1080}, false, 32}, TabCase {{800, 600}, true, 17},
                                           TabCase {{900, 700}, true, 19}, TabCase {{1920, 1080}, true, 29}));
