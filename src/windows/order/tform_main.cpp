/*
 * Main window and 24-tile order screen. The constructor builds the tiles and connects each tile
 * control to this window's event filter. That filter sends presses and releases to the shared tile
 * mouse handlers. FormCreate must run before the 45-tile screen and the goods list are created,
 * because they read screenScale. screenInUse and bothScreens are how the order handlers reach one
 * screen or both. Leaving the program is refused while an order is open.
 */
#include "windows/order/tform_main.h"

#include "model/order_session.h"
#include "windows/order/order_grid.h"
#include "windows/order/tform_p2.h"
#include "ui/application.h"
#include "ui/design.h"
#include "ui/environment.h"
#include "windows/forms.h"
#include "ui/interaction.h"
#include "ui/program_version.h"
#include "common/settings_files.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int DesignedWidth = 800;
constexpr int DesignedHeight = 580;
// Window position used when the screen is not scaled.
constexpr int DesignedLeft = 317;
constexpr int DesignedTop = 167;
} // namespace

TForm_Main::TForm_Main(Forms& forms, OrderSession& session)
    : forms_(forms)
    , session_(session)
{
    setObjectName(QStringLiteral("Form_Main"));
    // A fixed single-line frame without title-bar buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(windowDefaultFont());
    setFixedSize(DesignedWidth, DesignedHeight);
    // buildOrderScreen calls connectTile for every tile it creates; session_.DSKassa is passed as
    // the order table the screen shows.
    buildOrderScreen(*this, MainScreenLayout, session_.DSKassa, [this](const TileControls& t) { connectTile(t); });
    connectHandlers();
}

void TForm_Main::connectTile(const TileControls& t)
{
    // Panel, picture, text and price all get this window as filter, so a press anywhere on the
    // tile reaches eventFilter.
    for (QWidget* control : {static_cast<QWidget*>(t.panel), static_cast<QWidget*>(t.image),
                             static_cast<QWidget*>(t.memo), static_cast<QWidget*>(t.edit)})
        control->installEventFilter(this);
    // The captured button lets Button1Click find which tile was pressed through tileNumberOf.
    connectHandler(t.button, &QPushButton::clicked, this, [this, button = t.button] { Button1Click(button); });
}

void TForm_Main::connectHandlers()
{
    connectHandler(Btn_Down, &QPushButton::clicked, this, &TForm_Main::Btn_DownClick);
    connectHandler(Btn_Up, &QPushButton::clicked, this, &TForm_Main::Btn_UpClick);
    connectHandler(BtnCancel, &QPushButton::clicked, this, &TForm_Main::BtnCancelClick);
    connectHandler(Btn_Kolvo, &QPushButton::clicked, this, &TForm_Main::Btn_KolvoClick);
    connectHandler(BtnMenu, &QPushButton::clicked, this, &TForm_Main::BtnMenuClick);
    connectHandler(Btn_Exit, &QPushButton::clicked, this, &TForm_Main::Btn_ExitClick);
    connectHandler(Btn_Status, &QPushButton::clicked, this, &TForm_Main::Btn_StatusClick);
    connectHandler(Btn_Print, &QPushButton::clicked, this, &TForm_Main::Btn_PrintClick);
    connectHandler(BtnKassa, &QPushButton::clicked, this, &TForm_Main::BtnKassaClick);
    connectHandler(BtnInfo, &QPushButton::clicked, this, &TForm_Main::BtnInfoClick);
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* event)
{
    static constexpr std::array<TileMouseRoute<TForm_Main>, 4> routes {{
        {TileControlKind::Panel, &TForm_Main::Panel1MouseDown, &TForm_Main::Panel1MouseUp},
        {TileControlKind::Image, &TForm_Main::Image1MouseDown, &TForm_Main::Image1MouseUp},
        {TileControlKind::Memo, &TForm_Main::Memo1MouseDown, &TForm_Main::Memo1MouseUp},
        {TileControlKind::Edit, &TForm_Main::Edit1MouseDown, &TForm_Main::Edit1MouseUp},
    }};
    // When routeTileMouse does not take the event, it goes on to the default filter.
    return routeTileMouse(*this, watched, event, routes) || QWidget::eventFilter(watched, event);
}

OrderScreenControls& TForm_Main::screenInUse()
{
    // UseFormP2 selects which of the two screens the order handlers draw on and change.
    if (UseFormP2)
        return *forms_.Form_P2;
    return *this;
}

std::array<OrderScreenControls*, 2> TForm_Main::bothScreens()
{
    // Form_Main comes first, so loops over both screens update this window before Form_P2.
    return {this, forms_.Form_P2.get()};
}

void TForm_Main::FormCreate()
{
    setWindowTitle(QLatin1String(ProgramVersionTitle));
    // Must follow the title and precede anything that reads screenScale, such as
    // Form_P2::FormCreate and the goods list's FormCreate.
    applyMainWindowGeometry();
    UseFormP2 = false;
    session_.open(environment().programDir);
    writeDefaultNetTxt(environment().programDir);
}

void TForm_Main::applyMainWindowGeometry()
{
    const QSize screen = environment().screenSize;
    // The scale is measured from Panel999's height, so the screen must already be built, which the
    // constructor does.
    screenScale = {computeScaleToScreen(Panel999->height()), computeWideScreen(screen)};
    if (!screenScale.ScaleToScreen) {
        // Without scaling, the window keeps its designed size at the designed position.
        move(DesignedLeft, DesignedTop);
        return;
    }
    scaleScreen(*this, mainWindowFactor(screen, screenScale.WideScreen));
    // Scaled, the window sits at the top of the screen at the left computed from the screen and
    // window widths.
    move(mainWindowLeft(screen.width(), width()), 0);
}

void TForm_Main::Btn_ExitClick()
{
    // An open order must be sent or reset first; nothing else is asked.
    if (session_.OrderOpen) {
        ui().information(QStringLiteral("Сначала закройте или сбросте заказ !"));
        return;
    }
    if (ui().confirmation(QStringLiteral("Выход из программы"),
                          QStringLiteral("Вы действительно собираетесь выйти из программы ?"))) {
        requestProgramEnd(ProgramEnd::ExitButton);
        // close() triggers closeEvent, which calls requestProgramEnd again, this time without an
        // argument.
        close();
    }
}

void TForm_Main::closeEvent(QCloseEvent* event)
{
    event->accept();
    requestProgramEnd();
}
