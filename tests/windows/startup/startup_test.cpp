// Program start-up: the windows in their order, their scaling and placement,
// the exit button, the application-wide error handling and the program end.
#include "windows/startup/tform_base.h"
#include "windows/history/tform_period.h"
#include "windows/history/tform_status.h"
#include "windows/order/tform_klava.h"
#include "windows/order/tform_spisok.h"
#include "windows/send/tform_date.h"
#include "windows/send/tform_info.h"
#include "windows/order/tform_main.h"
#include "windows/order/tform_p2.h"
#include "ui/application.h"
#include "ui/design.h"
#include "common/file_io.h"
#include "windows/forms.h"
#include "common/terminal_error.h"
#include "windows/startup/tform_net.h"
#include "windows/startup/tform_util.h"
#include "windows/startup/tform_vhod.h"
#include "windows/startup/tform_wait.h"
#include "support/terminal_test.h"

#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Each test starts the program itself, with or without a database, at the screen size it sets
// first.
class StartUp : public TerminalTest {};

} // namespace

TEST_F(StartUp, CreatesEveryWindowOnceScaledToTheScreen)
{
    setScreen({1024, 768});
    startProgram();
    // Form_Base is created last and its connection start finds no database.
    ASSERT_EQ(ui.shown().size(), 2u);
    // The second entry is the modal Form_Net, which the failing connection start opens.
    EXPECT_EQ(ui.shown()[1].kind, Shown::Kind::Modal);
    EXPECT_EQ(ui.shown()[1].text, QStringLiteral("Form_Net"));
    ui.clear();

    // All thirteen windows are created, even though the connection failed.
    const QWidget* windows[] = {forms->Form_Main.get(), forms->Form_Vhod.get(), forms->Form_Net.get(), forms->Form_Util.get(), forms->Form_Wait.get(), forms->Form_Klava.get(), forms->Form_Spisok.get(),
                                forms->Form_Date.get(), forms->Form_Info.get(), forms->Form_Period.get(), forms->Form_Status.get(), forms->Form_P2.get(), forms->Form_Base.get()};
    for (const QWidget* w : windows)
        ASSERT_NE(w, nullptr);
    EXPECT_TRUE(forms->Form_Main->screenScale.ScaleToScreen);
    EXPECT_FALSE(forms->Form_Main->screenScale.WideScreen);
    EXPECT_FALSE(forms->session.OrderOpen);
    EXPECT_FALSE(forms->Form_Main->UseFormP2);

    // 1024/900 for the order screens, 1024/800 for dialogs.
    EXPECT_EQ(forms->Form_Main->size(), QSize(910, 660));
    // At 1024 wide, the designed 800 by 580 times 1024/900 gives 910 by 660. Then (1024 - 910) / 2
    // = 57 centres the window across, and it stays at the top.
    EXPECT_EQ(forms->Form_Main->pos(), QPoint(57, 0));
    EXPECT_EQ(forms->Form_Main->Panel999->height(), 102);
    EXPECT_EQ(forms->Form_P2->size(), QSize(910, 660));
    EXPECT_EQ(forms->Form_Vhod->size(), QSize(252, 232));

    EXPECT_EQ(forms->Form_Main->windowTitle(), QStringLiteral("v1.1.7"));
    EXPECT_EQ(forms->Form_P2->windowTitle(), QStringLiteral("v1.1.7"));
    EXPECT_EQ(forms->Form_Vhod->windowTitle(), QStringLiteral("v1.1.7"));
    EXPECT_EQ(forms->Form_Net->windowTitle(), QStringLiteral("Настройка программы для работы в сети"));
    EXPECT_TRUE(fileExists(programFile(QStringLiteral("Net.txt"))));
    // Both local tables rewritten empty; the order and menu views open.
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("Kassa.dbf"))).size(), 194);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("Menu.dbf"))).size(), 194);
    // Kassa.dbf and Menu.dbf are open through TKassa and TMenu; TCount stays closed at start-up.
    EXPECT_TRUE(forms->session.TKassa.isOpen());
    EXPECT_TRUE(forms->session.TMenu.isOpen());
    EXPECT_FALSE(forms->session.TCount.isOpen());
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
}

TEST_F(StartUp, WideScreenScalesOrderScreensByHeight)
{
    setScreen({1920, 1080});
    startProgramWithoutDatabase();
    EXPECT_TRUE(forms->Form_Main->screenScale.WideScreen);
    // At 1920 by 1080 the order screen is scaled from the height. Its 1234 width leaves (1920 -
    // 1234) / 2 = 343 on the left.
    EXPECT_EQ(forms->Form_Main->size(), QSize(1234, 895));
    EXPECT_EQ(forms->Form_Main->pos(), QPoint(343, 0));
    EXPECT_EQ(forms->Form_Vhod->size(), QSize(355, 326));
    EXPECT_EQ(forms->Form_Wait->size(), QSize(896, 43));
}

TEST_F(StartUp, MainWindowKeepsItsDesignedPlaceWhenTheWindowingSystemScaledIt)
{
    setScreen({1920, 1080});
    // A main window of its own beside the program's, made before its creation step.
    startProgramWithoutDatabase();
    OrderSession session;
    // This is a second main window, not the program's, so FormCreate can be run after its panel is
    // changed.
    TForm_Main window(*forms, session);
    // A panel that is no longer at its designed size is how this test presents a window the
    // windowing system has already scaled. FormCreate then turns ScaleToScreen off and keeps 800
    // by 580.
    window.Panel999->resize(398, 113);
    window.FormCreate();
    EXPECT_FALSE(window.screenScale.ScaleToScreen);
    EXPECT_EQ(window.size(), QSize(800, 580));
    EXPECT_EQ(window.pos(), QPoint(317, 167));
}

TEST_F(StartUp, DialogsAreCentredOnFirstShowAndKeepTheirPlace)
{
    setScreen({1920, 1080});
    startProgramWithoutDatabase();
    forms->Form_Vhod->show();
    // The first show centres the scaled dialog: (1920 - 355) / 2 = 782 and (1080 - 326) / 2 = 377.
    EXPECT_EQ(forms->Form_Vhod->pos(), QPoint((1920 - 355) / 2, (1080 - 326) / 2));
    forms->Form_Vhod->move(10, 20);
    forms->Form_Vhod->hide();
    // A later show keeps the position the dialog was moved to.
    forms->Form_Vhod->show();
    EXPECT_EQ(forms->Form_Vhod->pos(), QPoint(10, 20));
    forms->Form_Vhod->hide();
}

TEST_F(StartUp, LastLoginNameIsReadFromNameTxt)
{
    // Written as the login writes Name.txt, one line ended by CR LF; the field gets the name
    // without the ending.
    writeWholeFile(programFile(QStringLiteral("Name.txt")), "\xc8\xe2\xe0\xed\r\n");
    startProgramWithoutDatabase();
    EXPECT_EQ(forms->Form_Vhod->ELogin->text(), QStringLiteral("Иван"));
}

TEST_F(StartUp, FailedCreationStepIsShownAndTheOtherWindowsAreStillCreated)
{
    // A program folder that does not exist: the local tables cannot be
    // written, the rest of the main window's step is skipped, and the
    // connection start finds no Net.txt and ends the program.
    ASSERT_TRUE(folder.remove());
    startProgram();
    // Errors come in creation order: first the local table from the main window's step, then
    // Net.txt from the connection start.
    ASSERT_EQ(ui.errors().size(), 2);
    EXPECT_TRUE(ui.errors()[0].startsWith(QStringLiteral("Файл не найден: ")) && ui.errors()[0].endsWith(QStringLiteral("Kassa.dbf")))
        << ui.errors()[0].toStdString();
    EXPECT_TRUE(ui.errors()[1].startsWith(QStringLiteral("Файл не найден: ")) && ui.errors()[1].endsWith(QStringLiteral("Net.txt")))
        << ui.errors()[1].toStdString();
    EXPECT_NE(forms->Form_Base.get(), nullptr);
    EXPECT_TRUE(programEndRequested());
}

TEST_F(StartUp, ExitButton)
{
    startProgramWithoutDatabase();
    struct Case {
        bool orderOpen;
        bool confirm;
        QStringList messages;
        bool confirmationShown;
        bool ends;
    };
    // An open order is refused with a message and no question. Otherwise the confirmation decides,
    // and only a yes ends the program.
    const Case cases[] = {
        {true, true, {QStringLiteral("Сначала закройте или сбросте заказ !")}, false, false},
        {false, false, {}, true, false},
        {false, true, {}, true, true},
    };
    for (const Case& c : cases) {
        ui.clear();
        // Clears the previous case's end request, so each case is judged on its own.
        resetProgramEnd();
        forms->session.OrderOpen = c.orderOpen;
        // A reply is queued only when the case expects the question to be asked.
        if (c.confirmationShown)
            ui.answerConfirmation(c.confirm);
        forms->Form_Main->Btn_Exit->click();
        EXPECT_EQ(ui.messages(), c.messages);
        // The question counts as shown only if it is the last thing recorded by this click.
        const bool confirmationShown = !ui.shown().empty() && ui.shown().back().kind == Shown::Kind::Confirmation;
        EXPECT_EQ(confirmationShown, c.confirmationShown);
        if (confirmationShown) {
            EXPECT_EQ(ui.shown().back().title, QStringLiteral("Выход из программы"));
            EXPECT_EQ(ui.shown().back().text, QStringLiteral("Вы действительно собираетесь выйти из программы ?"));
        }
        EXPECT_EQ(programEndRequested(), c.ends) << c.orderOpen << c.confirm;
        // Only the exit button ends with status 0, which tells whatever keeps
        // the terminal running not to start it again.
        if (c.ends) {
            EXPECT_EQ(programExitStatus(), 0);
        }
    }
}

TEST_F(StartUp, ExitButtonOfTheFortyFiveTileScreenUsesTheSameHandler)
{
    startProgramWithoutDatabase();
    forms->session.OrderOpen = true;
    forms->Form_P2->Btn_Exit->click();
    // While an order is open, Form_P2's exit button gives the same refusal as Form_Main's.
    EXPECT_EQ(ui.messages(), QStringList {QStringLiteral("Сначала закройте или сбросте заказ !")});
}

TEST_F(StartUp, ClosingTheFortyFiveTileScreenEndsTheProgram)
{
    startProgramWithoutDatabase();
    forms->Form_P2->show();
    forms->Form_P2->close();
    EXPECT_TRUE(programEndRequested());
    // Closing gives status 1, not the exit button's 0.
    EXPECT_EQ(programExitStatus(), 1);
}

TEST_F(StartUp, ExceptionFromAHandlerIsShownAndTheProgramGoesOn)
{
    startProgramWithoutDatabase();
    QPushButton button(QStringLiteral("boom"));
    int clicks = 0;
    // connectHandler catches what the handler throws and shows its text as an error. The button
    // stays connected, so the second click runs the handler again.
    connectHandler(&button, &QPushButton::clicked, &button, [&clicks] {
        ++clicks;
        throw TerminalError(QStringLiteral("Сервер недоступен"));
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ui.errors(), QStringList({QStringLiteral("Сервер недоступен"), QStringLiteral("Сервер недоступен")}));
    EXPECT_FALSE(programEndRequested());
}

// An object whose own event handler fails, with no handler edge of ours
// in between: the application object is the backstop.
class FailingReceiver final : public QObject {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw TerminalError(QStringLiteral("Отказ обработчика"));
        return QObject::event(event);
    }
};

TEST_F(StartUp, ExceptionReachingTheApplicationObjectIsShown)
{
    startProgramWithoutDatabase();
    FailingReceiver receiver;
    QEvent event(QEvent::User);
    // sendEvent returns false because the failing event handler never returns; the application
    // object catches the exception and shows its text.
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_EQ(ui.errors(), QStringList({QStringLiteral("Отказ обработчика")}));
    EXPECT_FALSE(programEndRequested());
}

TEST_F(StartUp, ClosingTheMainWindowEndsEveryNestedModalLoop)
{
    startProgramWithoutDatabase();
    forms->Form_Main->show();
    bool innerReturned = false;
    bool outerReturned = false;
    bool timedOut = false;
    QTimer safety;
    safety.setSingleShot(true);
    // If closing does not unwind the loops, this ends exec after ten seconds with timedOut set, so
    // the test fails instead of hanging.
    QObject::connect(&safety, &QTimer::timeout, &safety, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    safety.start(10000);
    // A chain of zero-delay timers runs three loops deep: the application's loop opens outer,
    // outer's loop opens inner, and inner's loop closes the main window.
    QTimer::singleShot(0, forms->Form_Main.get(), [&] {
        QDialog outer;
        QTimer::singleShot(0, &outer, [&] {
            QDialog inner;
            QTimer::singleShot(0, &inner, [this] { forms->Form_Main->close(); });
            inner.exec();
            innerReturned = true;
        });
        outer.exec();
        outerReturned = true;
    });
    QCoreApplication::exec();
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(innerReturned);
    EXPECT_TRUE(outerReturned);
    EXPECT_TRUE(programEndRequested());
}

TEST(Fonts, DesignedFontsResolveToMetricCompatibleFaces)
{
    for (const char* family : {"Arial", "MS Sans Serif"}) {
        QFont font = designFont(QString::fromLatin1(family), 13);
        font.setPixelSize(13);
        // Both design families, asked for at 13 pixels, must resolve to the face named here.
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans")) << family;
    }
}
