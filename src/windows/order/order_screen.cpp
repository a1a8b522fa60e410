/*
 * Builds the controls of both order screens from a layout table: the total panel, the order grid,
 * nine tab pages and ten bottom buttons at once, and the tiles only when one is first asked for.
 * buildOrderScreen must come first, because tile creation reads the stored layout, the tab pages
 * and the tile hook. A scaleScreen call before the first tile() makes the tiles use its factor.
 * Each tile control is named by its kind and tile number, and the free functions below read those
 * names back, so an event filter can route a press by the control's name alone.
 */
#include "windows/order/order_screen.h"

#include "common/number_format.h"

#include "ui/button_pictures.h"
#include "windows/order/order_grid.h"
#include "ui/design.h"
#include "ui/scaling.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <optional>

namespace {

// Tiles step 198 across and 68 down, and the last of the four columns is one pixel narrower:
// column 3, row 1 gives (594, 68, 196, 67).
QRect mainTilePanel(int column, int row)
{
    return QRect(198 * column, 68 * row, column == 3 ? 196 : 197, 67);
}

// Tiles step 158 across from x = 1 and 47 down with no gap between rows: column 4, row 8 gives
// (633, 376, 157, 47).
QRect p2TilePanel(int column, int row)
{
    return QRect(1 + 158 * column, 47 * row, 157, 47);
}

const QString Arial = QStringLiteral("Arial");
const QString SansSerif = QStringLiteral("MS Sans Serif");

// Either side of a tab caption, as the designed tab control had it.
constexpr int TabPadding = 6;

// A top-left aligned label that fills its own background; it serves as a tile's memo box
// (wrapping) and edit box (one line).
QLabel* placeTextBox(QWidget* panel, const QString& name, const QRect& geometry, const QFont& font, bool wrap)
{
    auto* box = placeControl<QLabel>(panel, name, geometry);
    box->setFont(font);
    box->setWordWrap(wrap);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setAutoFillBackground(true);
    return box;
}

} // namespace

// The values follow the field order of OrderScreenLayout: 24 tiles per page in 4 columns make 6
// rows, and 216 tiles over the nine pages, with pictures. The last value, 66, is the summaWidth
// given to the grid's fourth column.
const OrderScreenLayout MainScreenLayout {
    24, 4, 90, QRect(0, 90, 800, 447), 21, mainTilePanel,
    true, QRect(2, 6, 55, 55), QRect(61, 2, 133, 41), QRect(65, 42, 72, 21), QRect(135, 43, 59, 21), 13, 13,
    537, 43,
    {0, 88, 147, 236, 324, 412, 473, 534, 623, 712},
    {88, 58, 88, 88, 88, 60, 60, 88, 88, 88},
    66,
};

// 45 tiles per page in 5 columns make 9 rows and 405 tiles; pictures is false, so image is an
// empty rect and no image label is made.
const OrderScreenLayout P2ScreenLayout {
    45, 5, 80, QRect(0, 80, 800, 461), 19, p2TilePanel,
    false, QRect(), QRect(2, 1, 149, 21), QRect(2, 30, 72, 16), QRect(112, 23, 40, 21), 13, 11,
    541, 39,
    {0, 88, 145, 234, 323, 412, 473, 534, 623, 712},
    {88, 57, 88, 88, 88, 60, 60, 88, 88, 88},
    65,
};

QColor buttonFaceColour()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor windowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

void setBackgroundColour(QWidget& control, const QColor& colour)
{
    // A palette that would change nothing is not set: setting one costs a
    // palette propagation, and hundreds of tile boxes are painted at a start.
    if (control.palette().color(QPalette::Window) == colour)
        return;
    QPalette palette = control.palette();
    palette.setColor(QPalette::Window, colour);
    control.setPalette(palette);
}

namespace {

// tileControlKind and tileNumberOf share this table, so both read a control's name the same way.
struct TilePrefix {
    QLatin1String prefix;
    TileControlKind kind;
};
constexpr TilePrefix TilePrefixes[] = {
    {QLatin1String("Panel"), TileControlKind::Panel}, {QLatin1String("Image"), TileControlKind::Image},
    {QLatin1String("Memo"), TileControlKind::Memo},   {QLatin1String("Edit"), TileControlKind::Edit},
    {QLatin1String("Button"), TileControlKind::Button},
};

} // namespace

// Returns the kind of the first prefix the name starts with; a name that starts with none of them,
// an empty name included, gives None.
TileControlKind tileControlKind(const QObject* control)
{
    const QString name = control->objectName();
    for (const TilePrefix& p : TilePrefixes)
        if (name.startsWith(p.prefix))
            return p.kind;
    return TileControlKind::None;
}

// Reads what follows the matched prefix: "Button7" gives 7, while a bare "Memo" or "EditX" fails
// toInt and gives 0, as does a name with no prefix.
int tileNumberOf(const QObject* control)
{
    const QString name = control->objectName();
    for (const TilePrefix& p : TilePrefixes) {
        if (name.startsWith(p.prefix)) {
            bool ok = false;
            const int number = QStringView(name).mid(p.prefix.size()).toInt(&ok);
            return ok ? number : 0;
        }
    }
    return 0;
}

bool isPressEvent(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}

bool isReleaseEvent(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonRelease;
}

// layout_ and connectTile_ are kept for createTiles, which runs later; the screen starts in the
// colours for no open order.
void OrderScreenControls::buildOrderScreen(QWidget& window, const OrderScreenLayout& layout, LocalTableModel& orderRows,
                                           TileHook connectTile)
{
    layout_ = &layout;
    connectTile_ = std::move(connectTile);
    createTotalAndGrid(window, layout, orderRows);
    createSections(window, layout);
    createBottomButtons(window, layout);
    setOrderColours(false);
}

void OrderScreenControls::scaleScreen(QWidget& window, ScaleFactor factor)
{
    scaleWindow(window, factor);
    scale_ = factor;
}

// Building on the first call lets this const getter fill the mutable tiles_. Index 0 returns the
// unused empty entry, and an index above tileCount() makes at() throw std::out_of_range.
const TileControls& OrderScreenControls::tile(int i) const
{
    if (tiles_.empty())
        createTiles();
    return tiles_.at(i);
}

void OrderScreenControls::createTotalAndGrid(QWidget& window, const OrderScreenLayout& layout, LocalTableModel& orderRows)
{
    Panel999 = placeControl<QLabel>(&window, QStringLiteral("Panel999"), QRect(0, 0, 398, layout.totalHeight));
    Panel999->setFont(designFont(Arial, 77, true));
    Panel999->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel999->setAutoFillBackground(true);

    // The first four columns get these widths, the last taken from the layout: on the main screen
    // 208 + 55 + 39 + 66 = 368 of the grid's 400.
    GridKassa = new OrderGrid(&window, orderRows, {208, 55, 39, layout.summaWidth});
    GridKassa->setGeometry(400, 0, 400, layout.totalHeight);
    GridKassa->setFont(designFont(SansSerif, 13));
}

void OrderScreenControls::createSections(QWidget& window, const OrderScreenLayout& layout)
{
    PageControl1 = placeControl<QTabWidget>(&window, QStringLiteral("PageControl1"), layout.pageControl);
    PageControl1->tabBar()->setFont(designFont(Arial, layout.tabFontSize));
    setDesignTabs(*PageControl1->tabBar(), TabPadding);
    // Pages 1 to 9 fill TabSheet[1..9], and TabSheet[0] stays null; addTab gives each page its
    // parent, and every caption starts empty.
    for (int page = 1; page <= 9; ++page) {
        TabSheet[page] = new QWidget;
        TabSheet[page]->setObjectName(QStringLiteral("TabSheet%1").arg(page));
        PageControl1->addTab(TabSheet[page], QString());
    }
}

void OrderScreenControls::createTiles() const
{
    const OrderScreenLayout& layout = *layout_;
    const int count = tileCount();
    tiles_.assign(count + 1, TileControls {});
    // Built at the window's scale: its places and fonts scaled once here.
    const QRect image = scaled(layout.image, scale_);
    const QRect memo = scaled(layout.memo, scale_);
    const QRect edit = scaled(layout.edit, scale_);
    const QRect button = scaled(layout.button, scale_);
    const QFont memoFont = scaledFont(designFont(SansSerif, layout.memoFontSize), scale_);
    const QFont editFont = scaledFont(designFont(SansSerif, layout.editFontSize), scale_);
    const QFont firstPageButtonFont = scaledFont(designFont(SansSerif, 11), scale_);
    const QFont buttonFont = scaledFont(designFont(Arial, 11), scale_);
    for (int i = 1; i <= count; ++i) {
        // Tiles fill the pages in order. On the main layout, tile 24 gives page 1, position 23,
        // column 3, row 5, and tile 25 gives page 2, position 0, column 0, row 0.
        const int page = (i - 1) / layout.tilesPerPage + 1;
        const int position = (i - 1) % layout.tilesPerPage;
        TileControls& tile = tiles_[i];
        const QString number = QString::number(i);
        tile.panel = placeControl<QFrame>(TabSheet[page], QStringLiteral("Panel") + number,
                                          scaled(layout.tilePanel(position % layout.columns, position / layout.columns), scale_));
        tile.panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        tile.panel->setAutoFillBackground(true);
        if (layout.pictures) {
            tile.image = placeControl<QLabel>(tile.panel, QStringLiteral("Image") + number, image);
            tile.image->setScaledContents(true);
        }
        tile.memo = placeTextBox(tile.panel, QStringLiteral("Memo") + number, memo, memoFont, true);
        tile.edit = placeTextBox(tile.panel, QStringLiteral("Edit") + number, edit, editFont, false);
        tile.button = placeControl<QPushButton>(tile.panel, QStringLiteral("Button") + number, button);
        tile.button->setFont(page == 1 ? firstPageButtonFont : buttonFont);
        tile.button->setFocusPolicy(Qt::NoFocus);
        // The quantity button stays hidden until showTileQuantity is given a quantity above 0.
        tile.button->hide();
        // Shown with its page, even when that page is on screen already.
        tile.panel->show();
        // The hook runs once per tile, after all of that tile's controls exist.
        connectTile_(tile);
    }
}

void OrderScreenControls::createBottomButtons(QWidget& window, const OrderScreenLayout& layout)
{
    // button is a reference to the member pointer, so the assignment in the loop fills BtnKassa
    // and the others.
    struct Bottom {
        QPushButton*& button;
        const char* name;
        QString caption;
        QString hint;
        QFont font;
        std::optional<ButtonPicture> picture;
    };
    const QFont windowFont = window.font();
    const QFont smallSans = designFont(SansSerif, 11);
    Bottom bottoms[] = {
        {BtnKassa, "BtnKassa", QStringLiteral("Заказать"), QStringLiteral("Отправить заказ"), windowFont, ButtonPicture::Kassa},
        {Btn_Print, "Btn_Print", QString(), QStringLiteral("Печать заказа"), windowFont, ButtonPicture::Print},
        {Btn_Status, "Btn_Status", QStringLiteral("Статус"), QStringLiteral("Информация о статусе заказов"), smallSans, ButtonPicture::Status},
        {BtnInfo, "BtnInfo", QStringLiteral("Информ."), QString(), smallSans, ButtonPicture::Info},
        {Btn_Kolvo, "Btn_Kolvo", QStringLiteral("0,00"), QStringLiteral("Количество"), designFont(Arial, 32, true), std::nullopt},
        {Btn_Down, "Btn_Down", QString(), QStringLiteral("Следующая строка заказа"), windowFont, ButtonPicture::Down},
        {Btn_Up, "Btn_Up", QString(), QStringLiteral("Предыдущая строка заказа"), windowFont, ButtonPicture::Up},
        {BtnMenu, "BtnMenu", QStringLiteral("Меню"), QStringLiteral("Список товаров не вошедших на кнопки панелей"), smallSans, ButtonPicture::Menu},
        {BtnCancel, "BtnCancel", QStringLiteral("Сброс"), QStringLiteral("Сброс заказа"), windowFont, ButtonPicture::Cancel},
        {Btn_Exit, "Btn_Exit", QStringLiteral("Выход"), QStringLiteral("Выход из программы"), windowFont, ButtonPicture::Exit},
    };
    // Each of the ten entries takes its place from index k of the layout's ten lefts and ten
    // widths.
    for (int k = 0; k < 10; ++k) {
        Bottom& b = bottoms[k];
        b.button = placeControl<QPushButton>(&window, QLatin1String(b.name),
                                             QRect(layout.bottomLefts[k], layout.bottomTop, layout.bottomWidths[k], layout.bottomHeight));
        b.button->setText(b.caption);
        b.button->setToolTip(b.hint);
        b.button->setFont(b.font);
        b.button->setFocusPolicy(Qt::NoFocus);
        if (b.picture) {
            b.button->setIcon(buttonIcon(*b.picture));
            b.button->setIconSize(buttonPictureSize(*b.picture));
        }
    }
}

void OrderScreenControls::setOrderColours(bool orderOpen)
{
    const QColor colour = orderOpen ? windowColour() : buttonFaceColour();
    setBackgroundColour(*Panel999, colour);
    GridKassa->setBackground(colour);
}

void showTileQuantity(QPushButton* button, double quantity)
{
    // Only a quantity above 0 is shown; zero and negative values clear the caption and hide the
    // button.
    if (quantity > 0) {
        button->setText(formatNumber(quantity, u"0.####"));
        button->show();
    } else {
        button->setText(QString());
        button->hide();
    }
}

void OrderScreenControls::clearTileButtons()
{
    // Tiles not built yet have none to clear.
    for (std::size_t i = 1; i < tiles_.size(); ++i)
        showTileQuantity(tiles_[i].button, 0);
}
