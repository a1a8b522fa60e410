// The on-screen keyboard on a real X server, driven by taps alone: presses
// and releases at places on the screen, given to whichever window stands
// there, with every dialog in a real modal loop. The keys are found by the
// captions they show. At 800 x 600 and 1920 x 1080: the login, its Enter
// the login's OK and a hardware key typing beside the taps; a note with a
// line break and a digit reaching the database; the connection settings'
// address and path. The keyboard never covers the field being typed into
// nor the dialog's buttons, on the screen's own pixels, and each dialog
// stands where it stood once the keyboard has gone.
#include "windows/order/order_fixture.h"
#include "windows/send/tform_info.h"
#include "windows/startup/tform_net.h"
#include "windows/startup/tform_vhod.h"
#include "common/file_io.h"
#include "ui/touch_keyboard.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

// Screenshots for a person to look at, beside the test program.
QString screenshotPath(const QString& name)
{
    QDir().mkpath(QStringLiteral("x-screens"));
    return QStringLiteral("x-screens/") + name + QStringLiteral(".png");
}

class TouchKeyboardTest : public OrderFixture, public ::testing::WithParamInterface<QSize> {
protected:
    TouchKeyboardTest()
    {
        setScreen(GetParam());
        ui.runModalLoops(true);
        addSoupTeaAndWater();
        useMainLayout();
        database.run(QStringLiteral("INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (5, 'anna', '1');"));
    }

    QString size() const { return QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height()); }

    // A tap on the screen: a press and a release at the point, in whichever
    // window stands there.
    static void tap(QPoint global)
    {
        QWindow* window = QGuiApplication::topLevelAt(global);
        ASSERT_NE(window, nullptr) << "no window at " << global.x() << "," << global.y();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
        QCoreApplication::processEvents();
    }
    static void tap(const QWidget* widget) { tap(widget->mapToGlobal(widget->rect().center())); }

    // The key showing the caption, when the keyboard shows one.
    QPushButton* key(const QString& caption) const
    {
        for (QPushButton* button : keyboard->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == caption)
                return button;
        return nullptr;
    }

    // Taps the text on the keys, switching layouts and the shift key as a
    // person would, by what the keys show.
    void tapText(const QString& text)
    {
        for (const QChar c : text) {
            if (c == u'\n') {
                tapKey(KeyCaption::Enter);
                continue;
            }
            if (c == u' ') {
                tapKey(KeyCaption::Space);
                continue;
            }
            const QString shown(c);
            if (!key(shown) && !key(shown.toLower())) {
                for (const QString& switcher : {KeyCaption::ToLetters, KeyCaption::ToDigits, KeyCaption::ToLatin,
                                                 KeyCaption::ToRussian, KeyCaption::ToDigits}) {
                    if (key(shown) || key(shown.toLower()))
                        break;
                    if (key(switcher))
                        tapKey(switcher);
                }
            }
            if (c.isUpper() && !key(shown))
                tapKey(KeyCaption::Shift);
            tapKey(shown);
        }
    }
    void tapKey(const QString& caption)
    {
        QPushButton* button = key(caption);
        ASSERT_NE(button, nullptr) << "no key «" << caption.toStdString() << "» on the keyboard";
        tap(button);
    }

    // The keyboard is on screen within a second of the tap on the field.
    bool keyboardComesFor(QWidget* field)
    {
        tap(field);
        const QDeadlineTimer deadline(1000);
        while (!keyboard->isVisible() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(100);
        return keyboard->isVisible();
    }

    // Nothing the keyboard serves lies under it: by the windows' places,
    // and by the screen's pixels, which show each control as it draws itself.
    void expectClear(const QList<QWidget*>& served, const QString& shot)
    {
        const QRect board = keyboard->frameGeometry();
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        screen.copy(QRect(QPoint(0, 0), GetParam())).save(screenshotPath(shot));
        for (QWidget* widget : served) {
            const QRect place(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            EXPECT_FALSE(place.intersects(board)) << widget->objectName().toStdString() << " lies under the keyboard";
            EXPECT_TRUE(QRect(QPoint(0, 0), GetParam()).contains(place)) << widget->objectName().toStdString() << " is off screen";
            const QImage drawn = widget->grab().toImage().convertToFormat(screen.format());
            const QImage shown = screen.copy(place);
            int differing = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    differing += drawn.pixel(x, y) != shown.pixel(x, y);
            EXPECT_LT(differing, drawn.width() * drawn.height() / 20)
                << widget->objectName().toStdString() << " is not what the screen shows there";
        }
    }

    std::unique_ptr<TouchKeyboard> keyboard = std::make_unique<TouchKeyboard>();
};

} // namespace

TEST_P(TouchKeyboardTest, TapsAloneLogIn)
{
    QPoint loginWasAt;
    bool comes = false;
    ui.answerModal([&](QDialog& dialog) {
        loginWasAt = dialog.pos();
        forms->Form_Vhod->ELogin->clear();
        comes = keyboardComesFor(forms->Form_Vhod->ELogin);
        if (!comes)
            return int(QDialog::Rejected);
        EXPECT_EQ(keyboard->layout(), TouchKeyboard::Layout::Russian);
        expectClear({forms->Form_Vhod->ELogin, forms->Form_Vhod->EPassword, forms->Form_Vhod->BitBtn1, forms->Form_Vhod->BitBtn2},
                    QStringLiteral("login-") + size());
        tapText(QStringLiteral("ann"));
        // A hardware keyboard types as well while the keyboard is shown.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_A, Qt::NoModifier);
        tap(forms->Form_Vhod->EPassword);
        tapText(QStringLiteral("1"));
        EXPECT_EQ(forms->Form_Vhod->ELogin->text(), QStringLiteral("anna"));
        EXPECT_EQ(forms->Form_Vhod->EPassword->text(), QStringLiteral("1"));
        // OK by a tap; or Enter, which does what it does in the field: the login's OK.
        if (GetParam().width() == 800)
            tapKey(KeyCaption::Enter);
        else
            tap(forms->Form_Vhod->BitBtn1);
        return dialog.result();
    });
    start();
    ASSERT_TRUE(comes) << "no keyboard within a second of the tap on ELogin";
    EXPECT_EQ(forms->session.CurrentLogin, QStringLiteral("anna"));
    EXPECT_TRUE(forms->Form_Main->isVisible());
    EXPECT_FALSE(keyboard->isVisible());
    EXPECT_EQ(forms->Form_Vhod->pos(), loginWasAt);
}

TEST_P(TouchKeyboardTest, TapsAloneWriteTheNoteAndEnterBreaksItsLine)
{
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    tap(tileOf(1).memo);
    tap(tileOf(2).memo);
    const QString note = QStringLiteral("Без лука\nстол 2");
    QPoint noteWasAt;
    bool comes = false;
    ui.answerModal([&](QDialog& dialog) {
        noteWasAt = dialog.pos();
        comes = keyboardComesFor(forms->Form_Info->Memo1);
        if (!comes)
            return int(QDialog::Rejected);
        expectClear({forms->Form_Info->Memo1, forms->Form_Info->BitBtn1, forms->Form_Info->BitBtn2}, QStringLiteral("note-") + size());
        tapText(note);
        tap(forms->Form_Info->BitBtn1);
        return dialog.result();
    });
    tap(forms->Form_Main->BtnInfo);
    ASSERT_TRUE(comes) << "no keyboard within a second of the tap on the note";
    EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), note);
    EXPECT_FALSE(keyboard->isVisible());
    EXPECT_EQ(forms->Form_Info->pos(), noteWasAt);

    ui.runModalLoops(false);
    pressSend();
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    EXPECT_EQ(select(QStringLiteral("SELECT MY_INFO FROM ZAKAZ"), {QStringLiteral("MY_INFO")}),
              QStringList {QStringLiteral("Без лука\r\nстол 2")});
}

TEST_P(TouchKeyboardTest, TapsAloneSetTheServersAddress)
{
    startProgramWithoutDatabase();
    bool digits = false;
    bool latin = false;
    ui.answerModal([&](QDialog&) {
        tap(forms->Form_Net->RadioGroup1Items[1]);
        const QStringList parts {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("1"), QStringLiteral("10")};
        for (int i = 0; i < 4; ++i) {
            forms->Form_Net->E_IP[i]->clear();
            if (!keyboardComesFor(forms->Form_Net->E_IP[i]))
                return int(QDialog::Rejected);
            digits = keyboard->layout() == TouchKeyboard::Layout::Digits;
            tapText(parts[i]);
        }
        expectClear({forms->Form_Net->E_IP[3], forms->Form_Net->BtnOK, forms->Form_Net->BtnCancel}, QStringLiteral("settings-") + size());
        forms->Form_Net->E_Path->clear();
        if (!keyboardComesFor(forms->Form_Net->E_Path))
            return int(QDialog::Rejected);
        latin = keyboard->layout() == TouchKeyboard::Layout::Latin;
        tapText(QStringLiteral("/var/lib/firebird/3.0/data/devazire.fdb"));
        tap(forms->Form_Net->BtnOK);
        return int(QDialog::Accepted);
    });
    ui.execModal(*forms->Form_Net);
    EXPECT_TRUE(digits) << "the address's parts did not open the keyboard on digits";
    EXPECT_TRUE(latin) << "the path did not open the keyboard on Latin letters";
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("Net.txt"))),
              QByteArray("Net-IP\r\n192.168.1.10:/var/lib/firebird/3.0/data/devazire.fdb\r\n"));
}

INSTANTIATE_TEST_SUITE_P(, TouchKeyboardTest, ::testing::Values(QSize(800, 600), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });
