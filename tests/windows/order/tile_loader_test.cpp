// Filling the tiles from the database on both layouts: texts, colours,
// pictures, the menu cache and the section names.
#include "windows/order/order_fixture.h"
#include "windows/order/tform_spisok.h"
#include "ui/application.h"

#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Each test fills the fixture's database with dishes, tile rows and section rows first, calls
// start(), and then reads back what start() left in the session and on the screen's tile controls.
class TileLoader : public OrderFixture {
protected:
    // The tile's colour is read from the Window role of the palette, so panel, memo and edit are
    // each compared by the colour they would paint as their background.
    static QColor background(const QWidget* w) { return w->palette().color(QPalette::Window); }

    // Collects the KOD of each live TMenu row, in row order and as text, so a test can compare the
    // whole menu cache with one list and print it when it differs.
    QStringList menuCacheCodes() const
    {
        QStringList codes;
        for (int i = 0; i < forms->session.TMenu.LiveRowCount(); ++i)
            codes << QString::number(forms->session.TMenu.row(i).asInteger(QStringLiteral("KOD")));
        return codes;
    }
};

} // namespace

// Rows keyed "2anel" feed the 24-tile screen; the "Panel9" row and the "zakladka3" section belong
// to the 45-tile layout and are expected to have no effect here.
TEST_F(TileLoader, FillsTheTwentyFourTileScreen)
{
    useMainLayout();
    addDish(101, QStringLiteral("Борщ"), 150.5);
    addDish(102, QStringLiteral("Чай"), 25);
    addDish(103, QStringLiteral("Кофе"), 90);
    addDish(104, QStringLiteral("Сок"), 60);
    addDish(105, QStringLiteral("Пирог"), 45.25);
    addDish(106, QStringLiteral("Квас"), 30);
    addDish(107, QStringLiteral("Салат"), 120);
    // The trailing true marks the dish that tile 6 refers to; the test expects it never to reach a
    // tile.
    addDish(199, QStringLiteral("Закрытый"), 10, true);
    // The stored colour number is read with red in the low byte: 255 gives red, 65280 (0xFF00)
    // gives green, and 16711680 (0xFF0000) gives blue. 0.0, a negative number and a missing value
    // all give the button face colour.
    addTileRow(QStringLiteral("2anel1"), 1, 101, 255.0, bitmap(55, 55));
    addTileRow(QStringLiteral("2anel2"), 2, 102, 65280.0);
    addTileRow(QStringLiteral("2anel3"), 3, 103, 0.0);
    // An empty byte array as the picture is expected to leave the image shown but with a null
    // pixmap.
    addTileRow(QStringLiteral("2anel4"), 4, 104, -16777201.0, QByteArray());
    addTileRow(QStringLiteral("2anel5"), 5, 105);
    addTileRow(QStringLiteral("2anel6"), 6, 199, 255.0); // dish of the closed shift only
    addTileRow(QStringLiteral("2anel7"), 7, 106, 0.0, bitmap(40, 40));
    addTileRow(QStringLiteral("2anel8"), 8, 106, 0.0, bitmap(55, 55)); // the same dish on a second tile
    addTileRow(QStringLiteral("Panel9"), 9, 107);         // a row of the other layout
    addTileRow(QStringLiteral("2anel30"), 30, 107, 16711680.5);
    addSection(QStringLiteral("2akladka2"), QStringLiteral("Супы"));
    // The key number 10 lands on the first tab, as the expected tab list puts "Первый" before
    // "Супы" from key 2.
    addSection(QStringLiteral("2akladka10"), QStringLiteral("Первый"));
    addSection(QStringLiteral("zakladka3"), QStringLiteral("Чужой"));
    start();

    // Any message start() raised is joined into the failure text.
    ASSERT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    // useMainLayout() should leave UseFormP2 false, so the tiles below are read from Form_Main.
    ASSERT_FALSE(forms->Form_Main->UseFormP2);
    const QColor buttonFace = buttonFaceColour();
    EXPECT_EQ(forms->session.TileKod(1), 101);
    EXPECT_EQ(forms->session.TileName(1), QStringLiteral("Борщ"));
    // 150.5 is shown as whole roubles followed by two-digit kopecks.
    EXPECT_EQ(forms->session.TilePriceText(1), QStringLiteral("150р 50к"));
    EXPECT_EQ(forms->session.TilePrice(1), 150.5);

    struct ColourCase {
        int tile;
        QColor colour;
    };
    // Each entry is checked on all three parts of the tile, since the panel and both text boxes
    // must carry the same colour.
    const ColourCase colours[] = {
        {1, QColor(255, 0, 0)}, {2, QColor(0, 255, 0)}, {3, buttonFace}, {4, buttonFace}, {5, buttonFace},
        {30, QColor(0, 0, 255)}, // 16711680.5 rounds to even
    };
    for (const ColourCase& c : colours) {
        const TileControls& t = forms->Form_Main->tile(c.tile);
        EXPECT_EQ(background(t.panel), c.colour) << c.tile;
        EXPECT_EQ(background(t.memo), c.colour) << c.tile;
        EXPECT_EQ(background(t.edit), c.colour) << c.tile;
    }

    // A picture, and the text boxes beside it; no picture: the whole width.
    const TileControls& withPicture = forms->Form_Main->tile(1);
    EXPECT_TRUE(withPicture.image->isVisibleTo(withPicture.panel));
    EXPECT_EQ(withPicture.image->pixmap().size(), QSize(55, 55));
    // The 55-pixel picture pushes the memo from x 5 to x 61 and narrows it from 187 to 133 pixels;
    // the edit box moves to x 61 with it.
    EXPECT_EQ(withPicture.memo->geometry(), QRect(61, 2, 133, 41));
    EXPECT_EQ(withPicture.edit->x(), 61);
    const TileControls& without = forms->Form_Main->tile(2);
    EXPECT_FALSE(without.image->isVisibleTo(without.panel));
    EXPECT_EQ(without.memo->geometry(), QRect(5, 2, 187, 41));
    EXPECT_EQ(without.edit->x(), 5);
    // An empty picture: shown, with nothing in it.
    const TileControls& empty = forms->Form_Main->tile(4);
    EXPECT_TRUE(empty.image->isVisibleTo(empty.panel));
    EXPECT_TRUE(empty.image->pixmap().isNull());
    // The same picture on two tiles is decoded once; another one on its own.
    EXPECT_EQ(forms->Form_Main->tile(8).image->pixmap().cacheKey(), withPicture.image->pixmap().cacheKey());
    EXPECT_EQ(forms->Form_Main->tile(7).image->pixmap().size(), QSize(40, 40));

    // The closed shift's dish and the other layout's row leave their tiles empty.
    EXPECT_EQ(forms->session.TileKod(6), 0);
    EXPECT_EQ(forms->Form_Main->tile(6).memo->text(), QString());
    EXPECT_EQ(background(forms->Form_Main->tile(6).panel), buttonFace);
    EXPECT_EQ(forms->session.TileKod(9), 0);
    EXPECT_EQ(forms->session.TileKod(7), 106);
    EXPECT_EQ(forms->session.TileKod(8), 106);

    // Placed dishes leave the menu cache: 107 stays only through tile 30.
    EXPECT_TRUE(menuCacheCodes().isEmpty()) << menuCacheCodes().join(',').toStdString();

    // Tabs are 0-based and the list form's section buttons are 1-based, so tab k-1 and button k
    // describe the same section.
    QStringList tabs;
    QStringList buttons;
    for (int k = 1; k <= 9; ++k) {
        tabs << forms->Form_Main->PageControl1->tabText(k - 1);
        buttons << forms->Form_Spisok->SectionButton[k]->text();
    }
    // Sections with no row get "Раздел" followed by their number.
    const QStringList sections {"Первый", "Супы", "Раздел3", "Раздел4", "Раздел5", "Раздел6", "Раздел7", "Раздел8", "Раздел9"};
    EXPECT_EQ(tabs, sections);
    EXPECT_EQ(buttons, sections);
    EXPECT_EQ(forms->Form_Main->PageControl1->currentIndex(), 0);
}

// Without useMainLayout() the 45-tile screen is used, and only "Panel" and "zakladka" keys feed
// it.
TEST_F(TileLoader, FillsTheFortyFiveTileScreen)
{
    addDish(101, QStringLiteral("Борщ"), 150.5);
    addDish(102, QStringLiteral("Чай"), 25);
    addDish(103, QStringLiteral("Кофе"), 90);
    addTileRow(QStringLiteral("Panel400"), 400, 101, 255.0);
    addTileRow(QStringLiteral("2anel1"), 1, 102);
    // zakladka10 becomes the first tab and zakladka5 the fifth, which is also SectionButton[5].
    addSection(QStringLiteral("zakladka10"), QStringLiteral("Первый"));
    addSection(QStringLiteral("zakladka5"), QStringLiteral("Напитки"));
    addSection(QStringLiteral("2akladka2"), QStringLiteral("Чужой"));
    start();

    ASSERT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    ASSERT_TRUE(forms->Form_Main->UseFormP2);
    EXPECT_EQ(forms->session.TileKod(400), 101);
    EXPECT_EQ(forms->Form_P2->tile(400).memo->text(), QStringLiteral("Борщ"));
    EXPECT_EQ(forms->Form_P2->tile(400).edit->text(), QStringLiteral("150р 50к"));
    EXPECT_EQ(background(forms->Form_P2->tile(400).panel), QColor(255, 0, 0));
    // The "2anel1" row belongs to the 24-tile layout and leaves tile 1 empty here.
    EXPECT_EQ(forms->session.TileKod(1), 0);
    // Dishes 102 and 103 are not placed on this layout, so both stay in the menu cache.
    EXPECT_EQ(menuCacheCodes(), QStringList({"103", "102"})); // name order: Кофе, Чай
    EXPECT_EQ(forms->Form_P2->PageControl1->tabText(0), QStringLiteral("Первый"));
    EXPECT_EQ(forms->Form_P2->PageControl1->tabText(1), QStringLiteral("Раздел2"));
    EXPECT_EQ(forms->Form_P2->PageControl1->tabText(4), QStringLiteral("Напитки"));
    EXPECT_EQ(forms->Form_Spisok->SectionButton[5]->text(), QStringLiteral("Напитки"));
    // The 24-tile screen's tabs stay unnamed.
    EXPECT_EQ(forms->Form_Main->PageControl1->tabText(1), QString());
}

// A picture in a format other than a Windows bitmap makes start() show the database error and ask
// for the program to end.
TEST_F(TileLoader, APictureThatIsNotAWindowsBitmapEndsTheStart)
{
    useMainLayout();
    addDish(101, QStringLiteral("Борщ"), 150.5);
    // Qt could show it; the terminal takes Windows bitmaps only.
    QImage image(55, 55, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The PNG is encoded into memory through a QBuffer, so the tile row gets real PNG bytes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // std::nullopt leaves the tile row with no colour.
    addTileRow(QStringLiteral("2anel1"), 1, 101, std::nullopt, png);
    start();
    EXPECT_EQ(ui.messages(), QStringList {QStringLiteral(
                                 "Невозможно открыть базу данных ! Проверте настройки подключения к серверу и перезапустите программу !!!")});
    EXPECT_TRUE(programEndRequested());
}
