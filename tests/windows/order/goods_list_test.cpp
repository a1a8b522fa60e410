// The list of the dishes without a tile: choosing, confirming and cancelling,
// the section buttons, and what an addition does to the order.
#include "windows/order/order_fixture.h"
#include "windows/order/order_grid.h"
#include "windows/order/tform_spisok.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Each test builds its menu in the database, starts the program, and drives Form_Spisok through
// answers queued before BtnMenu is clicked.
class GoodsList : public OrderFixture {
protected:
    // Борщ lies on tile 30; Вода, Морс and Хлеб have no tile and make the list, in name order.
    void startWithList(bool mainLayout)
    {
        if (mainLayout)
            useMainLayout();
        addDish(101, QStringLiteral("Борщ"), 150.5);
        addDish(203, QStringLiteral("Хлеб"), 4);
        addDish(201, QStringLiteral("Вода"), 30);
        addDish(202, QStringLiteral("Морс"), 45.5);
        // The tile row's panel name prefix follows the layout: "2anel" with the main layout,
        // "Panel" otherwise.
        addTileRow((mainLayout ? QStringLiteral("2anel") : QStringLiteral("Panel")) + "30", 30, 101);
        start();
        ASSERT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    }

    static QPoint rowCentre(const TForm_Spisok& list, int row)
    {
        // The centre of the row's first-column cell, in viewport coordinates.
        return list.GridMenu->visualRect(list.GridMenu->model()->index(row, 0)).center();
    }
    static void clickRow(const TForm_Spisok& list, int row)
    {
        QTest::mouseClick(list.GridMenu->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
    }

    // The next list showing: the row touched (if any), then the button pressed.
    void answerList(int row, const char* button)
    {
        // The answer runs when the list is next shown modally. A row of −1 skips the touch. The
        // returned dialog result is what the button set.
        ui.answerModal([row, button](QDialog& dialog) {
            auto& list = static_cast<TForm_Spisok&>(dialog);
            if (row >= 0)
                clickRow(list, row);
            QTest::mouseClick(list.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            return dialog.result();
        });
    }

    // Section button 4 closes the list and turns the screen in use, not the other one, to page 4.
    void sectionButtonTurnsTheScreenInUse(const OrderScreenControls& other)
    {
        OrderScreenControls& inUse = forms->Form_Main->screenInUse();
        ASSERT_NE(&inUse, &other);
        answerList(1, "Button4");
        inUse.BtnMenu->click();
        EXPECT_EQ(inUse.PageControl1->currentWidget(), inUse.TabSheet[4]);
        EXPECT_EQ(other.PageControl1->currentIndex(), 0);
        EXPECT_FALSE(forms->Form_Spisok->isVisible());
        // A section button adds nothing, yet the row touched before it becomes the menu's current
        // row.
        EXPECT_TRUE(orderRows().isEmpty());
        EXPECT_EQ(menuRow(), 1);
    }

    // Counts Form_Spisok modal showings; each bool adds 0 or 1.
    int listShowings() const
    {
        int count = 0;
        for (const Shown& s : ui.shown())
            count += s.kind == Shown::Kind::Modal && s.text == QLatin1String("Form_Spisok");
        return count;
    }

    // Joins both screens' totals. An empty order gives " / ".
    QString totals() { return forms->Form_Main->Panel999->text() + QStringLiteral(" / ") + forms->Form_P2->Panel999->text(); }
    int menuRow() { return forms->session.TMenu.currentRow(); }
    // Tiles are numbered from 1 to tileCount. A tile counts if its button has text or is visible
    // within its panel.
    bool anyTileButtonShown()
    {
        const OrderScreenControls& screen = forms->Form_Main->screenInUse();
        for (int i = 1; i <= screen.tileCount(); ++i)
            if (!screen.tile(i).button->text().isEmpty() || screen.tile(i).button->isVisibleTo(screen.tile(i).panel))
                return true;
        return false;
    }
};

} // namespace

TEST_F(GoodsList, ListShowsTheDishesWithoutATile)
{
    setScreen({800, 600});
    startWithList(true);
    const QTableView& grid = *forms->Form_Spisok->GridMenu;
    const QAbstractItemModel& model = *grid.model();
    // Only the three untiled dishes appear, in name order. Prices follow the Russian locale's
    // decimal comma, as in "45,5".
    ASSERT_EQ(model.rowCount(), 3);
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.index(row, 0).data().toString() + u' ' + model.index(row, 1).data().toString();
    EXPECT_EQ(rows, QStringList({"Вода 30", "Морс 45,5", "Хлеб 4"}));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Наименование"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Цена"));
    EXPECT_EQ(grid.columnWidth(0), 425);
    EXPECT_EQ(grid.columnWidth(1), 114);
    EXPECT_EQ(grid.geometry(), QRect(0, 0, 597, 417));
    EXPECT_EQ(grid.font().pixelSize(), 16);
    EXPECT_TRUE(grid.font().bold());
    EXPECT_EQ(grid.horizontalHeader()->font().pixelSize(), 11);
    EXPECT_EQ(grid.horizontalHeader()->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(forms->Form_Spisok->BitBtn1->geometry(), QRect(0, 420, 295, 49));
    EXPECT_EQ(forms->Form_Spisok->BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_EQ(forms->Form_Spisok->BitBtn2->geometry(), QRect(302, 420, 295, 49));
    EXPECT_EQ(forms->Form_Spisok->BitBtn2->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(forms->Form_Spisok->SectionButton[9]->geometry(), QRect(600, 417, 171, 52));
    EXPECT_EQ(forms->Form_Spisok->size(), QSize(771, 469));
    EXPECT_EQ(forms->Form_Spisok->windowTitle(), QStringLiteral("Дополнительный список товаров"));

    // Scaled by 900 / 800, the columns keep their scaled widths after the menu is loaded into the list.
    forms.reset();
    setScreen({900, 700});
    start();
    EXPECT_EQ(forms->Form_Spisok->GridMenu->model()->rowCount(), 3);
    // 425 · 900/800 = 478.125 and 114 · 900/800 = 128.25, truncated to 478 and 128.
    EXPECT_EQ(forms->Form_Spisok->GridMenu->columnWidth(0), 478);
    EXPECT_EQ(forms->Form_Spisok->GridMenu->columnWidth(1), 128);
}

TEST_F(GoodsList, ConfirmedDishIsAddedOrIncremented)
{
    startWithList(true);
    // Row 1 is Морс, dish 202; rows read as "code x quantity".
    answerList(1, "BitBtn1");
    forms->Form_Main->BtnMenu->click();
    // The first addition opens the order on both screens.
    EXPECT_TRUE(forms->session.OrderOpen);
    EXPECT_EQ(orderRows(), QStringList {"202 x 1"});
    EXPECT_EQ(totals(), QStringLiteral("45,50 / 45,50"));
    for (OrderScreenControls* screen : {static_cast<OrderScreenControls*>(forms->Form_Main.get()), static_cast<OrderScreenControls*>(forms->Form_P2.get())}) {
        EXPECT_EQ(screen->Panel999->palette().color(QPalette::Window), windowColour());
        EXPECT_EQ(screen->GridKassa->palette().color(QPalette::Base), windowColour());
    }

    // The same dish again, with the list opened on it: one row, quantity 2.
    ui.answerModal([](QDialog& dialog) {
        auto& list = static_cast<TForm_Spisok&>(dialog);
        // The list reopens on the row chosen last time.
        EXPECT_EQ(list.GridMenu->selectionModel()->currentIndex().row(), 1);
        QTest::mouseClick(list.BitBtn1, Qt::LeftButton);
        return dialog.result();
    });
    forms->Form_Main->BtnMenu->click();
    EXPECT_EQ(orderRows(), QStringList {"202 x 2"});
    // 2 × 45.5 = 91.00 on both screens.
    EXPECT_EQ(totals(), QStringLiteral("91,00 / 91,00"));

    // A double-click on a row adds that dish at once; it becomes the current row.
    ui.answerModal([](QDialog& dialog) {
        auto& list = static_cast<TForm_Spisok&>(dialog);
        // The double-click alone hides the list, with no OK pressed.
        QTest::mouseDClick(list.GridMenu->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
        EXPECT_TRUE(list.isHidden());
        return dialog.result();
    });
    forms->Form_Main->BtnMenu->click();
    EXPECT_EQ(orderRows(), QStringList({"202 x 2", "201 x 1"}));
    // The new row is appended as row 1 and becomes current.
    EXPECT_EQ(forms->session.TKassa.currentRow(), 1);

    // A dish whose row is not current is found and incremented, alongside tile dishes.
    QTest::mousePress(tileOf(30).memo, Qt::LeftButton);
    QTest::mouseRelease(tileOf(30).memo, Qt::LeftButton);
    answerList(1, "BitBtn1");
    forms->Form_Main->BtnMenu->click();
    // Морс is found at row 0 and raised to 3, which makes row 0 current.
    EXPECT_EQ(orderRows(), QStringList({"202 x 3", "201 x 1", "101 x 1"}));
    EXPECT_EQ(forms->session.TKassa.currentRow(), 0);
    // Total: 3 × 45.5 + 30 + 150.5 = 317.00.
    EXPECT_EQ(totals(), QStringLiteral("317,00 / 317,00"));
    // The tile shows its own dish's count of 1.
    EXPECT_EQ(tileOf(30).button->text(), QStringLiteral("1"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(GoodsList, DishesFromTheListTouchNoTileButton)
{
    startWithList(true);
    answerList(0, "BitBtn1");
    forms->Form_Main->BtnMenu->click();
    EXPECT_EQ(orderRows(), QStringList {"201 x 1"});
    EXPECT_FALSE(anyTileButtonShown());
}

TEST_F(GoodsList, CancelAndSectionButtonsAddNothing)
{
    startWithList(true);
    // Cancel after touching row 2 adds nothing and leaves the order closed, but row 2 stays
    // current in the menu.
    answerList(2, "BitBtn2");
    forms->Form_Main->BtnMenu->click();
    EXPECT_TRUE(orderRows().isEmpty());
    EXPECT_FALSE(forms->session.OrderOpen);
    EXPECT_EQ(menuRow(), 2);

    answerList(0, "Button4");
    forms->Form_Main->BtnMenu->click();
    EXPECT_TRUE(orderRows().isEmpty());
    EXPECT_FALSE(forms->session.OrderOpen);
    // With no order, both totals are empty.
    EXPECT_EQ(totals(), QStringLiteral(" / "));
    EXPECT_EQ(menuRow(), 0);

    // The chosen row is where the next showing starts.
    ui.answerModal([](QDialog& dialog) {
        auto& list = static_cast<TForm_Spisok&>(dialog);
        // Row 0, touched before Button4, is where the next showing starts.
        EXPECT_EQ(list.GridMenu->selectionModel()->currentIndex().row(), 0);
        QTest::mouseClick(list.BitBtn1, Qt::LeftButton);
        return dialog.result();
    });
    forms->Form_Main->BtnMenu->click();
    EXPECT_EQ(orderRows(), QStringList {"201 x 1"});
}

TEST_F(GoodsList, SectionButtonTurnsTheTwentyFourTileScreen)
{
    startWithList(true);
    // With the main layout, Form_P2 is the screen not in use.
    sectionButtonTurnsTheScreenInUse(*forms->Form_P2);
}

TEST_F(GoodsList, SectionButtonTurnsTheFortyFiveTileScreen)
{
    startWithList(false);
    // Without the main layout, Form_Main is the screen not in use.
    sectionButtonTurnsTheScreenInUse(*forms->Form_Main);
}

TEST_F(GoodsList, EmptyListAddsNothingAndSaysNothing)
{
    useMainLayout();
    addDish(101, QStringLiteral("Борщ"), 150.5);
    addTileRow(QStringLiteral("2anel30"), 30, 101);
    start();
    // Борщ has a tile, so the list has no rows.
    ASSERT_EQ(forms->session.TMenu.LiveRowCount(), 0);
    answerList(-1, "BitBtn1");
    forms->Form_Main->BtnMenu->click();
    ui.answerModal([](QDialog& dialog) {
        auto& list = static_cast<TForm_Spisok&>(dialog);
        // A double-click on empty grid space, with no row under it.
        QTest::mouseDClick(list.GridMenu->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
        return dialog.result();
    });
    forms->Form_Main->BtnMenu->click();
    // Both showings happened, yet neither produced a message or an addition.
    EXPECT_EQ(listShowings(), 2);
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_FALSE(forms->session.OrderOpen);
    EXPECT_TRUE(orderRows().isEmpty());
    // The order never opened, so Panel999 keeps the button-face colour.
    EXPECT_EQ(forms->Form_Main->Panel999->palette().color(QPalette::Window), buttonFaceColour());
}

TEST_F(GoodsList, ADoubleClickOnTheTitleRowAddsTheChosenDish)
{
    startWithList(true);
    ui.answerModal([](QDialog& dialog) {
        auto& list = static_cast<TForm_Spisok&>(dialog);
        clickRow(list, 1);
        QHeaderView* titles = list.GridMenu->horizontalHeader();
        // Double-clicks the first header section, centred. The dish added is the row touched
        // before, Морс.
        QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionSize(0) / 2, titles->height() / 2));
        EXPECT_TRUE(list.isHidden());
        return dialog.result();
    });
    forms->Form_Main->BtnMenu->click();
    EXPECT_EQ(orderRows(), QStringList {"202 x 1"});
}
