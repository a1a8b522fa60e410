/*
 * 45-tile order screen. It shows the same order table as Form_Main and forwards every press to
 * Form_Main: tile presses and releases go to TilePress and TileRelease, and quantity buttons and
 * bottom buttons go to Form_Main's handlers. Those handlers pick the screen to draw on through
 * screenInUse. Any way the dialog finishes closes Form_Main as well. FormCreate reads Form_Main's
 * screenScale and title, so Form_Main::FormCreate must have run first.
 */
#include "windows/order/tform_p2.h"

#include "windows/order/tform_main.h"
#include "ui/application.h"
#include "ui/design.h"
#include "ui/environment.h"
#include "windows/forms.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TForm_P2::TForm_P2(Forms& forms, LocalTableModel& orderRows)
    : TerminalDialog(QString())
    , forms_(forms)
{
    setObjectName(QStringLiteral("Form_P2"));
    // A sizeable frame that still keeps the size of its content.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(windowDefaultFont());
    setDesignedSize(800, 580);
    // orderRows is passed as the grid's table, so both screens show the same order rows.
    buildOrderScreen(*this, P2ScreenLayout, orderRows, [this](const TileControls& t) { connectTile(t); });
    connectHandlers();
}

void TForm_P2::connectTile(const TileControls& t)
{
    // Unlike Form_Main, pictures get no filter, so a press on a tile's picture does not order.
    for (QWidget* control : {static_cast<QWidget*>(t.panel), static_cast<QWidget*>(t.memo), static_cast<QWidget*>(t.edit)})
        control->installEventFilter(this);
    connectHandler(t.button, &QPushButton::clicked, this, [this, button = t.button] { Button1Click(button); });
}

void TForm_P2::connectHandlers()
{
    // Each bottom button runs its namesake's handler on Form_Main, which works on the screen in use.
    const std::pair<QPushButton*, void (TForm_Main::*)()> bottoms[] = {
        {BtnKassa, &TForm_Main::BtnKassaClick},   {Btn_Print, &TForm_Main::Btn_PrintClick}, {Btn_Status, &TForm_Main::Btn_StatusClick},
        {BtnInfo, &TForm_Main::BtnInfoClick},     {Btn_Kolvo, &TForm_Main::Btn_KolvoClick}, {Btn_Down, &TForm_Main::Btn_DownClick},
        {Btn_Up, &TForm_Main::Btn_UpClick},       {BtnMenu, &TForm_Main::BtnMenuClick},     {BtnCancel, &TForm_Main::BtnCancelClick},
        {Btn_Exit, &TForm_Main::Btn_ExitClick},
    };
    for (const auto& [own, handler] : bottoms)
        connectHandler(own, &QPushButton::clicked, this, [this, handler] { (forms_.Form_Main.get()->*handler)(); });
}

bool TForm_P2::eventFilter(QObject* watched, QEvent* event)
{
    static constexpr std::array<TileMouseRoute<TForm_P2>, 3> routes {{
        {TileControlKind::Panel, &TForm_P2::Panel1MouseDown, &TForm_P2::Panel1MouseUp},
        {TileControlKind::Memo, &TForm_P2::Memo1MouseDown, &TForm_P2::Memo1MouseUp},
        {TileControlKind::Edit, &TForm_P2::Edit1MouseDown, &TForm_P2::Edit1MouseUp},
    }};
    // Events that no route takes go on to the dialog's default filter.
    return routeTileMouse(*this, watched, event, routes) || TerminalDialog::eventFilter(watched, event);
}

// The tile number comes from the sender; TilePress and TileRelease act on the screen in use.
void TForm_P2::Panel1MouseDown(QWidget* sender) { forms_.Form_Main->TilePress(tileNumberOf(sender)); }
void TForm_P2::Panel1MouseUp(QWidget* sender) { forms_.Form_Main->TileRelease(tileNumberOf(sender)); }
void TForm_P2::Memo1MouseDown(QWidget* sender) { forms_.Form_Main->TilePress(tileNumberOf(sender)); }
void TForm_P2::Memo1MouseUp(QWidget* sender) { forms_.Form_Main->TileRelease(tileNumberOf(sender)); }
void TForm_P2::Edit1MouseDown(QWidget* sender) { forms_.Form_Main->TilePress(tileNumberOf(sender)); }
void TForm_P2::Edit1MouseUp(QWidget* sender) { forms_.Form_Main->TileRelease(tileNumberOf(sender)); }

void TForm_P2::Button1Click(QPushButton* sender)
{
    // A quantity button removes a portion through the same handler as on Form_Main.
    forms_.Form_Main->Button1Click(sender);
}

void TForm_P2::FormCreate()
{
    const ScreenScale& scale = forms_.Form_Main->screenScale;
    // Without ScaleToScreen, the window keeps its designed 800 by 580.
    if (scale.ScaleToScreen)
        scaleScreen(*this, mainWindowFactor(environment().screenSize, scale.WideScreen));
    setWindowTitle(forms_.Form_Main->windowTitle());
}

void TForm_P2::FormClose()
{
    forms_.Form_Main->close();
}

void TForm_P2::done(int result)
{
    // The base dialog finishes first, then Form_Main is closed. Accept, reject and every other
    // path through done end the same way.
    TerminalDialog::done(result);
    FormClose();
}

void TForm_P2::keyPressEvent(QKeyEvent* event)
{
    // Esc must not close the order screen: that would end the program.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // All keys other than Esc keep the dialog's usual handling.
    TerminalDialog::keyPressEvent(event);
}
