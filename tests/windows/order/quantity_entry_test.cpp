// The quantity keypad and the quantity key of the order screens: keys typed
// on the keypad, the current row set or removed, its tile button and the
// totals of both screens.
#include "windows/order/order_fixture.h"
#include "windows/order/tform_klava.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

class QuantityEntry : public OrderFixture {
protected:
    // Tile 31 and the far tile both hold Чай. Хлеб (103) has no tile, which lets
    // FortyFiveTileScreenUsesItsOwnTileButtons order a dish with no button.
    void startWithTiles(bool mainLayout)
    {
        if (mainLayout)
            useMainLayout();
        addDish(101, QStringLiteral("Борщ"), 150.5);
        addDish(102, QStringLiteral("Чай"), 25);
        addDish(103, QStringLiteral("Хлеб"), 4);
        const QString prefix = mainLayout ? QStringLiteral("2anel") : QStringLiteral("Panel");
        addTileRow(prefix + "30", 30, 101);
        addTileRow(prefix + "31", 31, 102);
        // The same dish on a later tile: the first tile is the one that shows it.
        addTileRow(prefix + (mainLayout ? "200" : "400"), mainLayout ? 200 : 400, 102);
        start();
        ASSERT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    }

    static void touch(QWidget* control)
    {
        QTest::mousePress(control, Qt::LeftButton);
        QTest::mouseRelease(control, Qt::LeftButton);
    }

    // Presses the keys for the characters: digits, ',' the separator, '<' delete.
    static void press(const TForm_Klava& keypad, const QString& keys)
    {
        for (const QChar key : keys) {
            // '0', ',' and '<' have buttons whose names break the digit pattern, so they are
            // mapped by hand; other digits are found as "BitBtn" plus the digit. A failed
            // ASSERT_NE returns only from this helper, so the test goes on and reports the
            // failure.
            QPushButton* button = key == u',' ? keypad.BitBtn11
                                  : key == u'<' ? keypad.BitBtn13
                                  : key == u'0' ? keypad.BitBtn10
                                                : keypad.findChild<QPushButton*>(QStringLiteral("BitBtn") + key);
            ASSERT_NE(button, nullptr) << key.toLatin1();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // The next keypad gets the keys and is confirmed with the check mark;
    // display is what it showed then.
    void typeAndConfirm(const QString& keys, QString* display = nullptr)
    {
        // The answer is queued for the next modal dialog, so this must be called before the click
        // that shows the keypad. The display pointer is written while the dialog runs and must
        // outlive that click. Returning the dialog's result after the check mark passes the
        // acceptance on to the caller.
        ui.answerModal([keys, display](QDialog& dialog) {
            auto& keypad = static_cast<TForm_Klava&>(dialog);
            EXPECT_EQ(keypad.Edit1->text(), QString()) << "a new showing starts empty";
            press(keypad, keys);
            if (display)
                *display = keypad.Edit1->text();
            QTest::mouseClick(keypad.BitBtn12, Qt::LeftButton);
            return dialog.result();
        });
    }

    // Joins both screens' totals, so one comparison shows they stay in step.
    QString totals() { return forms->Form_Main->Panel999->text() + QStringLiteral(" / ") + forms->Form_P2->Panel999->text(); }
    int keypadShowings() const
    {
        int count = 0;
        // Counts the modal showings of Form_Klava recorded by ui, to check when the quantity key
        // shows the keypad.
        for (const Shown& s : ui.shown())
            count += s.kind == Shown::Kind::Modal && s.text == QLatin1String("Form_Klava");
        return count;
    }
};

} // namespace

TEST_F(QuantityEntry, KeysLieAtTheirPlacesAndTheDialogScales)
{
    setScreen({800, 600});
    startWithTiles(true);
    struct Case {
        const char* name;
        QRect place;
        QString caption;
    };
    // Keys sit on a 60-wide, 48-high step as 53 x 41 buttons, and the check mark spans all four
    // rows (40 + 185 = 225, the dialog's height).
    const Case cases[] = {
        {"Edit1", {0, 0, 233, 37}, {}},
        {"BitBtn1", {0, 40, 53, 41}, "1"},    {"BitBtn2", {60, 40, 53, 41}, "2"},    {"BitBtn3", {120, 40, 53, 41}, "3"},
        {"BitBtn4", {0, 88, 53, 41}, "4"},    {"BitBtn5", {60, 88, 53, 41}, "5"},    {"BitBtn6", {120, 88, 53, 41}, "6"},
        {"BitBtn7", {0, 136, 53, 41}, "7"},   {"BitBtn8", {60, 136, 53, 41}, "8"},   {"BitBtn9", {120, 136, 53, 41}, "9"},
        {"BitBtn11", {0, 184, 53, 41}, ","},  {"BitBtn10", {60, 184, 53, 41}, "0"},  {"BitBtn13", {120, 184, 53, 41}, {}},
        {"BitBtn12", {180, 40, 53, 185}, {}},
    };
    for (const Case& c : cases) {
        auto* control = forms->Form_Klava->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.place) << c.name;
        EXPECT_EQ(control->font().family(), QStringLiteral("Arial")) << c.name;
        EXPECT_EQ(control->font().pixelSize(), 32) << c.name;
        EXPECT_TRUE(control->font().bold()) << c.name;
        if (auto* key = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(key->text(), c.caption) << c.name;
        }
    }
    EXPECT_EQ(forms->Form_Klava->size(), QSize(233, 225));
    // No caption: blank rather than empty, which window systems fill with the program's name.
    forms->Form_Klava->show();
    EXPECT_EQ(forms->Form_Klava->windowHandle()->title(), QStringLiteral(" "));
    forms->Form_Klava->hide();
    EXPECT_TRUE(forms->Form_Klava->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(forms->Form_Klava->BitBtn12->icon().isNull());
    EXPECT_FALSE(forms->Form_Klava->BitBtn13->icon().isNull());
    // The display takes no focus and no typing, so only the keypad buttons change it.
    EXPECT_TRUE(forms->Form_Klava->Edit1->isReadOnly());
    EXPECT_EQ(forms->Form_Klava->Edit1->focusPolicy(), Qt::NoFocus);

    // Dialogs are scaled by width / 800 on a 4:3 screen.
    forms.reset();
    setScreen({1600, 1200});
    start();
    EXPECT_EQ(forms->Form_Klava->size(), QSize(466, 450));
    EXPECT_EQ(forms->Form_Klava->BitBtn12->geometry(), QRect(360, 80, 106, 370));
    EXPECT_EQ(forms->Form_Klava->BitBtn12->font().pixelSize(), 64);
}

TEST_F(QuantityEntry, TypedQuantitySetsTheCurrentRow)
{
    startWithTiles(true);
    touch(tileOf(31).memo);
    touch(tileOf(30).memo); // the current row
    QPushButton* button = tileOf(30).button;

    struct Case {
        QString keys;
        QString display;
        double quantity;
        QString caption;
        QString totals;
    };
    // Totals are the row's quantity × 150.5 plus one Чай at 25. For example, 2.5 × 150.5 + 25 =
    // 401,25, and 1.2346 × 150.5 + 25 = 210.8073, shown as 210,81. The largest case gives
    // 99999999999.9999 × 150.5 + 25 ≈ 15050000000024,98.
    const Case cases[] = {
        {"2,5", "2,5", 2.5, "2,5", "401,25 / 401,25"},
        {"1,23456", "1,23456", 1.2346, "1,2346", "210,81 / 210,81"},
        {"2,,5", "2,5", 2.5, "2,5", "401,25 / 401,25"},         // a second separator is not entered
        {"3,<,5", "3,5", 3.5, "3,5", "551,75 / 551,75"},        // deleting the separator allows a new one
        {"<<12<3", "13", 13, "13", "1981,50 / 1981,50"},        // delete on an empty display does nothing
        {",5", ",5", 0.5, "0,5", "100,25 / 100,25"},
        {"4,", "4,", 4, "4", "627,00 / 627,00"},
        {"0000000000000007", "0000000000000007", 7, "7", "1078,50 / 1078,50"}, // leading zeros take no room
        {"99999999999,9999", "99999999999,9999", 99999999999.9999, "99999999999,9999", "15050000000024,98 / 15050000000024,98"},
    };
    for (const Case& c : cases) {
        QString display;
        typeAndConfirm(c.keys, &display);
        // Each case rewrites the same current row, Борщ (KOD 101); the earlier case's quantity
        // does not carry into the new showing, which starts empty.
        forms->Form_Main->Btn_Kolvo->click();
        EXPECT_EQ(display, c.display) << c.keys.toStdString();
        EXPECT_EQ(forms->session.TKassa.asDouble(QStringLiteral("KOLVO")), c.quantity) << c.keys.toStdString();
        EXPECT_EQ(forms->session.TKassa.asInteger(QStringLiteral("KOD")), 101) << c.keys.toStdString();
        EXPECT_EQ(button->text(), c.caption) << c.keys.toStdString();
        EXPECT_EQ(totals(), c.totals) << c.keys.toStdString();
    }
    EXPECT_TRUE(button->isVisibleTo(tileOf(30).panel));
    // Setting Борщ's quantity leaves Чай's row and tile button at 1.
    EXPECT_EQ(tileOf(31).button->text(), QStringLiteral("1"));
    EXPECT_TRUE(ui.messages().isEmpty());

    // After a key the check mark has the focus, so Enter confirms.
    ui.answerModal([](QDialog& dialog) {
        auto& keypad = static_cast<TForm_Klava&>(dialog);
        press(keypad, QStringLiteral("5"));
        EXPECT_EQ(keypad.focusWidget(), keypad.BitBtn12);
        press(keypad, QStringLiteral(","));
        EXPECT_EQ(keypad.focusWidget(), keypad.BitBtn12);
        // Rejected leaves the order unchanged, so the extra showing only checks the focus.
        return QDialog::Rejected;
    });
    forms->Form_Main->Btn_Kolvo->click();
}

TEST_F(QuantityEntry, ZeroRemovesTheCurrentRowAndHidesItsTileButton)
{
    startWithTiles(true);
    // An empty display, a lone separator, zeros, and a quantity that rounds to nothing.
    for (const QString& keys : {QString(), QStringLiteral(","), QStringLiteral("0,0"), QStringLiteral("0,00004")}) {
        touch(tileOf(30).memo);
        touch(tileOf(31).memo);
        forms->Form_Main->Btn_Up->click(); // Борщ is current, Чай follows it
        typeAndConfirm(keys);
        forms->Form_Main->Btn_Kolvo->click();
        EXPECT_EQ(orderRows(), QStringList {"102 x 1"}) << keys.toStdString();
        // With row 0 gone, Чай moves up to row 0 and becomes current.
        EXPECT_EQ(forms->session.TKassa.currentRow(), 0) << keys.toStdString();
        EXPECT_EQ(tileOf(30).button->text(), QString()) << keys.toStdString();
        EXPECT_FALSE(tileOf(30).button->isVisibleTo(tileOf(30).panel)) << keys.toStdString();
        EXPECT_EQ(tileOf(31).button->text(), QStringLiteral("1")) << keys.toStdString();
        EXPECT_EQ(totals(), QStringLiteral("25,00 / 25,00")) << keys.toStdString();
        QTest::mouseClick(tileOf(31).button, Qt::LeftButton);
    }

    // The last row removed: the order stays open, and the key no longer shows the keypad.
    touch(tileOf(30).memo);
    typeAndConfirm(QString());
    forms->Form_Main->Btn_Kolvo->click();
    EXPECT_TRUE(orderRows().isEmpty());
    EXPECT_TRUE(forms->session.OrderOpen);
    EXPECT_EQ(totals(), QStringLiteral("0,00 / 0,00"));
    // With no rows left, the key shows no keypad, so the count of showings does not change.
    const int showings = keypadShowings();
    forms->Form_Main->Btn_Kolvo->click();
    EXPECT_EQ(keypadShowings(), showings);
}

TEST_F(QuantityEntry, NoOrderOpenShowsNoKeypad)
{
    startWithTiles(true);
    // Btn_Kolvo checks that an order is open before anything else. This holds both before any
    // touch and after the reset closes the order.
    forms->Form_Main->Btn_Kolvo->click();
    EXPECT_EQ(keypadShowings(), 0);
    touch(tileOf(30).memo);
    forms->Form_Main->BtnCancel->click();
    forms->Form_Main->Btn_Kolvo->click();
    EXPECT_EQ(keypadShowings(), 0);
}

TEST_F(QuantityEntry, CloseBoxChangesNothing)
{
    startWithTiles(true);
    touch(tileOf(30).memo);
    touch(tileOf(30).memo);
    for (const QString& keys : {QStringLiteral("5"), QString()}) {
        ui.answerModal([keys](QDialog& dialog) {
            press(static_cast<TForm_Klava&>(dialog), keys);
            // Closing through the close box leaves the result unset, so neither a typed key nor an
            // empty display is applied. Both showings still count.
            dialog.close();
            return dialog.result();
        });
        forms->Form_Main->Btn_Kolvo->click();
        EXPECT_EQ(orderRows(), QStringList {"101 x 2"});
        EXPECT_EQ(tileOf(30).button->text(), QStringLiteral("2"));
        EXPECT_EQ(forms->Form_Main->Panel999->text(), QStringLiteral("301,00"));
    }
    EXPECT_EQ(keypadShowings(), 2);
}

TEST_F(QuantityEntry, TooLargeQuantityIsRefusedAndChangesNothing)
{
    startWithTiles(true);
    touch(tileOf(30).memo);
    // Tried inputs: exactly the limit, one with a fifth decimal, and a 40-digit number beyond any
    // 64-bit integer. Each must give the same single message and leave the row at 1.
    for (const QString& keys : {QStringLiteral("100000000000"), QStringLiteral("99999999999,99999"),
                               QStringLiteral("1234567890123456789012345678901234567890,5")}) {
        // Clears earlier messages so each input is matched against its own message alone.
        ui.clear();
        typeAndConfirm(keys);
        forms->Form_Main->Btn_Kolvo->click();
        EXPECT_EQ(ui.messages(), QStringList {QStringLiteral("Слишком большое количество ! Количество должно быть меньше 100\u00A0000\u00A0000\u00A0000.")})
            << keys.toStdString();
        EXPECT_EQ(orderRows(), QStringList {"101 x 1"}) << keys.toStdString();
        EXPECT_EQ(tileOf(30).button->text(), QStringLiteral("1")) << keys.toStdString();
        EXPECT_EQ(forms->Form_Main->Panel999->text(), QStringLiteral("150,50")) << keys.toStdString();
    }
}

TEST_F(QuantityEntry, FortyFiveTileScreenUsesItsOwnTileButtons)
{
    startWithTiles(false);
    ASSERT_TRUE(forms->Form_Main->UseFormP2);
    touch(forms->Form_P2->tile(400).panel); // Чай, which also lies on tile 31
    typeAndConfirm(QStringLiteral("3"));
    forms->Form_P2->Btn_Kolvo->click();
    EXPECT_EQ(orderRows(), QStringList {"102 x 3"});
    // The quantity goes to the first tile with the dish, 31, even though the touch came from tile
    // 400. Tile 400's button keeps the 1 set by its own touch, and Form_Main's tile 31 is never
    // updated. 3 × 25 = 75,00.
    EXPECT_EQ(forms->Form_P2->tile(31).button->text(), QStringLiteral("3"));
    EXPECT_EQ(forms->Form_P2->tile(400).button->text(), QStringLiteral("1"));
    EXPECT_EQ(forms->Form_Main->tile(31).button->text(), QString());
    EXPECT_EQ(totals(), QStringLiteral("75,00 / 75,00"));

    // A dish without a tile has no button to update.
    forms->session.TKassa.append();
    forms->session.TKassa.setInteger(QStringLiteral("KOD"), 103);
    forms->session.TKassa.setDouble(QStringLiteral("CENA"), 4);
    forms->session.TKassa.setDouble(QStringLiteral("KOLVO"), 1);
    forms->session.TKassa.post();
    typeAndConfirm(QStringLiteral("6"));
    forms->Form_P2->Btn_Kolvo->click();
    EXPECT_EQ(orderRows(), QStringList({"102 x 3", "103 x 6"}));
    EXPECT_EQ(forms->Form_P2->tile(31).button->text(), QStringLiteral("3"));
    EXPECT_EQ(totals(), QStringLiteral("99,00 / 99,00"));
}
