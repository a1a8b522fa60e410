// A robot for the installed terminal: loaded into it with LD_PRELOAD, it
// works the real windows as a waiter would, with key and mouse events into
// the real controls, while the program runs unchanged and headless. It
// logs in as a touch-only PC's waiter does: by taps on the fields and on
// the terminal's on-screen keyboard, each given to whichever window stands
// at the tapped place, the keys found by their captions.
//
// Each start of the terminal takes the first line of the file named by
// ROBOT_PLANS and removes it, so a test can script a run of starts:
//   settings  the first start: the database cannot be opened; the connection
//             settings dialog gets ROBOT_SERVER and ROBOT_DATABASE
//   order <login> <password>
//             the login and password log in, a dish tile is pressed, the
//             order sent, and the exit button ends the program
//   crash     the terminal is killed as soon as the login dialog shows
// A message box that the plan does not expect, or a plan not done within a
// minute, ends the terminal with status 3, says why on standard error and
// in the file ROBOT_PLANS.failed, which a loop that starts the terminal
// again does not hide.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

struct Step {
    const char* name;
    std::function<bool()> ready;
    std::function<void()> act;
};

QString setting(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "robot: %s\n", qPrintable(why));
    std::fflush(stderr);
    QFile failed(setting("ROBOT_PLANS") + QStringLiteral(".failed"));
    if (failed.open(QIODevice::Append)) {
        failed.write(why.toUtf8() + '\n');
        // _Exit runs no destructor: the file is written out here.
        failed.close();
    }
    std::_Exit(3);
}

// The first line of the plans file, taken out of it.
QString takePlan()
{
    QFile file(setting("ROBOT_PLANS"));
    if (!file.open(QIODevice::ReadWrite))
        fail(QStringLiteral("no plans file: ") + file.fileName());
    QList<QByteArray> lines = file.readAll().split('\n');
    const QString plan = QString::fromLatin1(lines.takeFirst().trimmed());
    file.resize(0);
    file.write(lines.join('\n'));
    return plan;
}

QWidget* window(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name))
            return widget;
    return nullptr;
}

template <typename T = QWidget>
T* control(const char* windowName, const char* name)
{
    QWidget* owner = window(windowName);
    T* found = owner ? owner->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found)
        fail(QStringLiteral("no control %1 in %2").arg(QLatin1String(name), QLatin1String(windowName)));
    return found;
}

bool modalIs(const char* name)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && modal->objectName() == QLatin1String(name);
}

QMessageBox* messageBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

bool messageSays(const char* words)
{
    QMessageBox* box = messageBox();
    return box && box->text().contains(QString::fromUtf8(words));
}

void pressOk()
{
    QMessageBox* box = messageBox();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

// Replaces an edit's text as a person does: select all, then type.
void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// A tap at the place in the widget, given to whichever window stands there.
void tap(QWidget* widget, QPoint place)
{
    const QPoint global = widget->mapToGlobal(place);
    QWindow* window = QGuiApplication::topLevelAt(global);
    if (!window)
        fail(QStringLiteral("no window where %1 stands").arg(widget->objectName()));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
    QCoreApplication::processEvents();
}

// The key of the on-screen keyboard that shows the caption.
QPushButton* key(const QString& caption)
{
    QWidget* keyboard = window("TouchKeyboard");
    if (!keyboard || !keyboard->isVisible())
        return nullptr;
    for (QPushButton* button : keyboard->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == caption)
            return button;
    return nullptr;
}

void tapKey(const QString& caption)
{
    QPushButton* button = key(caption);
    if (!button)
        fail(QStringLiteral("no key «%1» on the on-screen keyboard").arg(caption));
    tap(button, button->rect().center());
}

// Replaces an edit's text by taps: on the edit's end, the keyboard's
// backspace as often as it holds characters, then the text's keys, the
// layouts switched by what the keys show.
void tapType(QLineEdit* edit, const QString& text)
{
    tap(edit, QPoint(edit->width() - 3, edit->height() / 2));
    if (!key(QStringLiteral("⌫")))
        fail(QStringLiteral("no on-screen keyboard for %1").arg(edit->objectName()));
    for (qsizetype i = edit->text().size(); i > 0; --i)
        tapKey(QStringLiteral("⌫"));
    for (const QChar c : text) {
        const QString shown(c);
        for (const char* layout : {"123", "English", "АБВ", "русский", "123"}) {
            if (key(shown))
                break;
            if (key(QString::fromUtf8(layout)))
                tapKey(QString::fromUtf8(layout));
        }
        tapKey(shown);
    }
}

bool orderScreenIdle()
{
    QWidget* main = window("Form_Main");
    return main && main->isVisible() && !QApplication::activeModalWidget();
}

QString total() { return control<QLabel>("Form_Main", "Panel999")->text(); }

std::vector<Step> settingsPlan()
{
    return {
        {"the database cannot be opened", [] { return messageSays("Невозможно открыть базу данных"); }, pressOk},
        {"connection settings", [] { return modalIs("Form_Net"); },
         [] {
             click(control("Form_Net", "RadioGroup1Item1"));
             const QStringList parts = setting("ROBOT_SERVER").split(u'.');
             for (int i = 0; i < 4; ++i)
                 type(control<QLineEdit>("Form_Net", qPrintable(QStringLiteral("E_IP%1").arg(i + 1))), parts.value(i));
             type(control<QLineEdit>("Form_Net", "E_Path"), setting("ROBOT_DATABASE"));
             click(control("Form_Net", "BtnOK"));
         }},
        {"restart needed", [] { return messageSays("необходимо перезапустить программу"); }, pressOk},
    };
}

std::vector<Step> orderPlan(const QString& login, const QString& password)
{
    return {
        {"login", [] { return modalIs("Form_Vhod"); },
         [login, password] {
             tapType(control<QLineEdit>("Form_Vhod", "ELogin"), login);
             tapType(control<QLineEdit>("Form_Vhod", "EPassword"), password);
             QWidget* ok = control("Form_Vhod", "BitBtn1");
             tap(ok, ok->rect().center());
         }},
        {"a dish tile", orderScreenIdle,
         [] {
             QWidget* tile = control("Form_Main", "Panel1");
             QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(5, 5));
             QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(5, 5));
         }},
        {"send", [] { return orderScreenIdle() && !total().isEmpty(); }, [] { click(control("Form_Main", "BtnKassa")); }},
        {"due date", [] { return modalIs("Form_Date"); }, [] { click(control("Form_Date", "BitBtn1")); }},
        {"send confirmed", [] { return messageSays("отправить заказ"); }, pressOk},
        {"exit", [] { return orderScreenIdle() && total().isEmpty(); }, [] { click(control("Form_Main", "Btn_Exit")); }},
        {"exit confirmed", [] { return messageSays("выйти из программы"); }, pressOk},
    };
}

std::vector<Step> crashPlan()
{
    return {{"login shown", [] { return modalIs("Form_Vhod"); }, [] { ::kill(::getpid(), SIGKILL); }}};
}

class Robot : public QObject {
public:
    explicit Robot(std::vector<Step> steps) : steps_(std::move(steps))
    {
        clock_.start();
        connect(&poll_, &QTimer::timeout, this, &Robot::look);
        poll_.start(50);
    }

private:
    // A step's action may open a modal dialog and run its loop; it runs
    // apart from the poll, so the poll goes on looking meanwhile.
    void look()
    {
        if (clock_.elapsed() > 60000)
            fail(QStringLiteral("waited a minute for: ") + QLatin1String(next_ < steps_.size() ? steps_[next_].name : "the end"));
        if (next_ < steps_.size() && steps_[next_].ready()) {
            const Step& step = steps_[next_++];
            std::fprintf(stderr, "robot: %s\n", step.name);
            QTimer::singleShot(0, this, step.act);
            return;
        }
        // The box a step has just taken on is still up until its answer runs.
        if (QMessageBox* box = messageBox(); box && !(next_ > 0 && steps_[next_ - 1].ready()))
            fail(QStringLiteral("unexpected message: ") + box->text());
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer poll_;
    QElapsedTimer clock_;
};

void startRobot()
{
    // The launcher's shell and other programs started with the robot in
    // their environment are left alone.
    if (QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath() != QLatin1String("/usr/lib/order-terminal/order-terminal"))
        return;
    const QString line = takePlan();
    std::fprintf(stderr, "robot: plan %s\n", qPrintable(line));
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    const QString plan = words.value(0);
    std::vector<Step> steps;
    if (plan == u"settings")
        steps = settingsPlan();
    else if (plan == u"order" && words.size() == 3)
        steps = orderPlan(words[1], words[2]);
    else if (plan == u"crash")
        steps = crashPlan();
    else
        fail(QStringLiteral("unknown plan: ") + plan);
    (new Robot(std::move(steps)))->setParent(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startRobot)
