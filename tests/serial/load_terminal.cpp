// One terminal of the load test: the real terminal in this process on the
// offscreen platform, started as main() starts it but with its own program
// folder, logged in through its login dialog, sending orders composed by
// tile presses, each with a note of its own typed into the note dialog.
//
//   load-terminal FOLDER LOGIN PASSWORD ORDERS SEED NAME RESULT [GO]
//
// RESULT gets one line per order sent:
//   note <TAB> send latency in ms <TAB> dish x quantity, space separated
// The latency runs from the send confirmation answered to the order screen
// cleared. Anything the terminal shows besides the login, the note, the
// due-date dialog and the confirmations ends the run with exit status 1.
//
// With GO, the network between the terminal and the server is faulty: once
// logged in, the terminal writes RESULT.ready and waits for the file GO to
// appear before it sends; then it rides out what a broken connection
// brings (the order stays on screen with a message) by pressing
// "Заказать" again, as a waiter would, no sooner than 200 ms after the
// last press began, until the order is sent or found already written.
// RESULT.faults gets the number of such messages, the number of orders
// found already written, and the longest time in ms that a press left the
// waiter without a word: from the press, or from a box the press showed,
// to the next box or the press's end.
#include "db/database.h"
#include "windows/order/tform_main.h"
#include "windows/send/tform_date.h"
#include "windows/send/send_messages.h"
#include "windows/send/tform_info.h"
#include "ui/application.h"
#include "ui/environment.h"
#include "common/file_io.h"
#include "windows/forms.h"
#include "support/scripted_interaction.h"
#include "common/single_instance.h"
#include "common/terminal_error.h"
#include "windows/startup/tform_vhod.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int MaxLines = 20;
constexpr int MaxPortions = 3;

const QString SendTitle = QStringLiteral("Отправка заказа");
const QString ExitTitle = QStringLiteral("Выход из программы");

// What the terminal says when the server could not be reached or was busy;
// the order stays on screen.
const QStringList FaultMessages {NoConnectionMessage, UnconfirmedMessage, OldAttachmentMessage, BusyMessage};

// Presses of "Заказать" for one order before the run gives up on it, and
// the least time in ms from one press to the next after a fault.
constexpr int MaxPressesPerOrder = 30;
constexpr qint64 PressPace = 200;

struct Options {
    QString folder;
    QString login;
    QString password;
    int orders = 0;
    unsigned seed = 0;
    QString name;
    QString result;
    // Set when the network is faulty.
    QString go;
};

struct Line {
    qint64 dish = 0;
    int quantity = 0;
};

struct SentOrder {
    QString note;
    double latencyMs = 0;
    std::vector<Line> lines;
};

QElapsedTimer runClock;

// Answers what a working shift brings up: the login, the note typed into
// the note dialog, the due-date dialog and the send confirmation. Anything
// else the terminal shows ends the run; with a faulty network, the messages
// of a broken connection are expected and counted.
struct LoadAnswers {
    LoadAnswers(ScriptedInteraction& ui, const QString& login, const QString& password) : ui(ui)
    {
        ui.answerEveryModal(QStringLiteral("Form_Vhod"), [login, password](QDialog& dialog) {
            auto& vhod = static_cast<TForm_Vhod&>(dialog);
            vhod.ELogin->clear();
            QTest::keyClicks(vhod.ELogin, login);
            vhod.EPassword->clear();
            QTest::keyClicks(vhod.EPassword, password);
            QTest::mouseClick(vhod.BitBtn1, Qt::LeftButton);
            return vhod.result();
        });
        ui.answerEveryModal(QStringLiteral("Form_Info"), [this](QDialog& dialog) {
            auto& info = static_cast<TForm_Info&>(dialog);
            info.Memo1->clear();
            QTest::keyClicks(info.Memo1, note);
            QTest::mouseClick(info.BitBtn1, Qt::LeftButton);
            return info.result();
        });
        ui.answerEveryModal(QStringLiteral("Form_Date"), [](QDialog& dialog) {
            auto& date = static_cast<TForm_Date&>(dialog);
            QTest::mouseClick(date.BitBtn1, Qt::LeftButton);
            return date.result();
        });
        ui.answerEveryConfirmation(SendTitle, true);
        ui.onShown = [this](const Shown& shown) {
            if (shown.kind == Shown::Kind::Confirmation && shown.title == SendTitle)
                confirmedAt = runClock.nsecsElapsed();
            if (pressing)
                heardFrom();
        };
    }

    // A press of "Заказать" begins or ends.
    void pressBegins()
    {
        pressing = true;
        lastWord = runClock.nsecsElapsed();
    }
    void pressEnds()
    {
        heardFrom();
        pressing = false;
    }

    // Throws when the terminal showed anything unexpected during the step.
    void requireQuiet(const QString& step)
    {
        ui.requireAnswered(step, [this](const Shown& shown) {
            if (!ridesOutFaults)
                return false;
            if (shown.kind == Shown::Kind::Information && shown.text == AlreadyWrittenMessage) {
                ++foundWritten;
                return true;
            }
            if (shown.kind == Shown::Kind::Error && FaultMessages.contains(shown.text)) {
                ++faults;
                return true;
            }
            return false;
        });
    }

    ScriptedInteraction& ui;
    // The note the next note dialog gets typed into it.
    QString note;
    // When the last send confirmation was answered; -1 before.
    qint64 confirmedAt = -1;
    // The network is faulty: its messages are expected, and counted; and
    // orders that a press after a fault found already written.
    bool ridesOutFaults = false;
    int faults = 0;
    int foundWritten = 0;
    // The longest wait of a press without a box shown, in ns.
    qint64 longestSilence = 0;

private:
    void heardFrom()
    {
        const qint64 now = runClock.nsecsElapsed();
        longestSilence = std::max(longestSilence, now - lastWord);
        lastWord = now;
    }

    bool pressing = false;
    qint64 lastWord = 0;
};

Options parseOptions(int argc, char** argv)
{
    if (argc != 8 && argc != 9)
        throw TerminalError(QStringLiteral("usage: load-terminal FOLDER LOGIN PASSWORD ORDERS SEED NAME RESULT [GO]"));
    Options options;
    options.folder = QString::fromLocal8Bit(argv[1]);
    options.login = QString::fromLocal8Bit(argv[2]);
    options.password = QString::fromLocal8Bit(argv[3]);
    bool ordersOk = false, seedOk = false;
    options.orders = QByteArray(argv[4]).toInt(&ordersOk);
    options.seed = QByteArray(argv[5]).toUInt(&seedOk);
    options.name = QString::fromLocal8Bit(argv[6]);
    options.result = QString::fromLocal8Bit(argv[7]);
    if (argc == 9)
        options.go = QString::fromLocal8Bit(argv[8]);
    if (!ordersOk || options.orders < 0 || !seedOk)
        throw TerminalError(QStringLiteral("ORDERS and SEED must be whole numbers"));
    return options;
}

// The tiles of the order screen that carry a dish.
std::vector<int> dishTiles(Forms& forms)
{
    std::vector<int> tiles;
    const OrderScreenControls& screen = forms.Form_Main->screenInUse();
    for (int n = 1; n <= screen.tileCount(); ++n)
        if (forms.session.TileKod(n) != 0)
            tiles.push_back(n);
    if (tiles.empty())
        throw TerminalError(QStringLiteral("No tile carries a dish"));
    return tiles;
}

// A touch on the page's tab, then on the tile's name.
void pressTile(TForm_Main& main, int n)
{
    OrderScreenControls& screen = main.screenInUse();
    const int page = (n - 1) / (screen.tileCount() / 9);
    if (screen.PageControl1->currentIndex() != page) {
        QTabBar* tabs = screen.PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
        if (screen.PageControl1->currentIndex() != page)
            throw TerminalError(QStringLiteral("A touch on tab %1 did not open it").arg(page + 1));
    }
    QTest::mouseClick(screen.tile(n).memo, Qt::LeftButton);
}

std::vector<Line> rowsOnScreen(const OrderSession& session)
{
    std::vector<Line> lines;
    const LocalTable& rows = session.TKassa;
    for (int i = 0; i < rows.LiveRowCount(); ++i)
        lines.push_back({rows.row(i).asInteger(QStringLiteral("KOD")), static_cast<int>(rows.row(i).asDouble(QStringLiteral("KOLVO")))});
    return lines;
}

QString describe(const std::vector<Line>& lines)
{
    QStringList parts;
    for (const Line& line : lines)
        parts << QStringLiteral("%1x%2").arg(line.dish).arg(line.quantity);
    return parts.join(u' ');
}

class Terminal {
public:
    Terminal(const Options& options, LoadAnswers& ui, Forms& forms)
        : options_(options), ui_(ui), forms_(forms), random_(options.seed)
    {
    }

    // Composes and sends every order, then leaves through the exit button.
    void run()
    {
        awaitGo();
        const std::vector<int> tiles = dishTiles(forms_);
        for (int k = 1; k <= options_.orders; ++k)
            sent_.push_back(sendOrder(tiles, QStringLiteral("%1-o%2").arg(options_.name).arg(k)));
        ui_.ui.answerEveryConfirmation(ExitTitle, true);
        QTest::mouseClick(forms_.Form_Main->screenInUse().Btn_Exit, Qt::LeftButton);
        ui_.requireQuiet(QStringLiteral("exit"));
        if (!programEndRequested())
            throw TerminalError(QStringLiteral("The exit button did not end the program"));
    }

    // With a faulty network: tells the test the terminal is logged in, and
    // waits for its word to start sending.
    void awaitGo() const
    {
        if (options_.go.isEmpty())
            return;
        writeWholeFile(options_.result + QStringLiteral(".ready"), QByteArray());
        const QDeadlineTimer deadline(std::chrono::minutes(5));
        while (!QFile::exists(options_.go)) {
            if (deadline.hasExpired())
                throw TerminalError(QStringLiteral("No word to start came"));
            QThread::msleep(50);
        }
    }

    void writeResult() const
    {
        if (!options_.go.isEmpty())
            writeWholeFile(options_.result + QStringLiteral(".faults"),
                           QByteArray::number(ui_.faults) + ' ' + QByteArray::number(ui_.foundWritten) + ' '
                               + QByteArray::number(ui_.longestSilence / 1000000));
        QFile file(options_.result);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw TerminalError(QStringLiteral("Cannot write %1").arg(options_.result));
        for (const SentOrder& order : sent_)
            file.write(QStringLiteral("%1\t%2\t%3\n").arg(order.note).arg(order.latencyMs, 0, 'f', 3).arg(describe(order.lines)).toUtf8());
        if (!file.flush())
            throw TerminalError(QStringLiteral("Cannot write %1").arg(options_.result));
    }

private:
    // Distinct dishes, each pressed as many times as its portions, the
    // presses of different dishes interleaved.
    std::vector<int> composition(const std::vector<int>& tiles)
    {
        std::vector<int> chosen = tiles;
        std::shuffle(chosen.begin(), chosen.end(), random_);
        const int lines = std::uniform_int_distribution<int>(1, std::min<int>(MaxLines, int(chosen.size())))(random_);
        std::vector<int> presses;
        std::uniform_int_distribution<int> portions(1, MaxPortions);
        for (int i = 0; i < lines; ++i)
            presses.insert(presses.end(), portions(random_), chosen[i]);
        std::shuffle(presses.begin(), presses.end(), random_);
        return presses;
    }

    SentOrder sendOrder(const std::vector<int>& tiles, const QString& note)
    {
        std::vector<Line> expected;
        for (const int tile : composition(tiles)) {
            pressTile(*forms_.Form_Main, tile);
            const qint64 dish = forms_.session.TileKod(tile);
            const auto found = std::find_if(expected.begin(), expected.end(), [&](const Line& l) { return l.dish == dish; });
            if (found == expected.end())
                expected.push_back({dish, 1});
            else
                ++found->quantity;
        }
        ui_.requireQuiet(note + QStringLiteral(" tile presses"));
        if (describe(rowsOnScreen(forms_.session)) != describe(expected))
            throw TerminalError(QStringLiteral("%1: the screen holds %2 after the presses for %3")
                                    .arg(note, describe(rowsOnScreen(forms_.session)), describe(expected)));

        OrderScreenControls& screen = forms_.Form_Main->screenInUse();
        ui_.note = note;
        QTest::mouseClick(screen.BtnInfo, Qt::LeftButton);
        ui_.requireQuiet(note + QStringLiteral(" note"));
        if (forms_.Form_Info->Memo1->toPlainText() != note)
            throw TerminalError(QStringLiteral("%1: the note dialog kept '%2'").arg(note, forms_.Form_Info->Memo1->toPlainText()));

        ui_.confirmedAt = -1;
        qint64 firstConfirmed = -1;
        for (int press = 1;; ++press) {
            QElapsedTimer sincePress;
            sincePress.start();
            ui_.pressBegins();
            QTest::mouseClick(screen.BtnKassa, Qt::LeftButton);
            ui_.pressEnds();
            ui_.requireQuiet(note + QStringLiteral(" send"));
            if (firstConfirmed < 0)
                firstConfirmed = ui_.confirmedAt;
            if (!forms_.session.OrderOpen && forms_.session.TKassa.LiveRowCount() == 0)
                break;
            if (!ui_.ridesOutFaults || press == MaxPressesPerOrder || describe(rowsOnScreen(forms_.session)) != describe(expected))
                throw TerminalError(QStringLiteral("%1: the order was not sent; the screen holds %2").arg(note, describe(rowsOnScreen(forms_.session))));
            // A press that failed at once (no route to the server) is not
            // repeated at once, as a waiter would not.
            QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, PressPace - sincePress.elapsed())));
        }
        const qint64 cleared = runClock.nsecsElapsed();
        if (firstConfirmed < 0)
            throw TerminalError(QStringLiteral("%1: the send was never confirmed").arg(note));
        return {note, static_cast<double>(cleared - firstConfirmed) / 1e6, expected};
    }

    const Options& options_;
    LoadAnswers& ui_;
    Forms& forms_;
    std::mt19937 random_;
    std::vector<SentOrder> sent_;
};

int run(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);

    SingleInstanceGuard guard;
    if (!guard.isFirst())
        throw TerminalError(QStringLiteral("Another terminal holds %1").arg(SingleInstanceGuard::defaultLockPath()));

    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    runClock.start();
    ScriptedInteraction interaction;
    LoadAnswers ui(interaction, options.login, options.password);
    ui.ridesOutFaults = !options.go.isEmpty();
    // The primary screen and the message seam as main() has them; the
    // folder is this terminal's own instead of the executable's.
    Environment surroundings = productionEnvironment(interaction, QString());
    surroundings.programDir = options.folder;
    setEnvironment(surroundings);

    Forms forms;
    forms.start();
    ui.requireQuiet(QStringLiteral("start"));
    if (programEndRequested() || forms.session.CurrentLogin != options.login)
        throw TerminalError(QStringLiteral("The login did not reach the order screen"));

    Terminal terminal(options, ui, forms);
    QString failure;
    QTimer::singleShot(0, &app, [&] {
        try {
            terminal.run();
        } catch (const std::exception& e) {
            failure = errorText(e);
            QCoreApplication::exit(1);
        }
    });
    app.exec();
    terminal.writeResult();
    if (!failure.isEmpty())
        throw TerminalError(failure);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int status = 1;
    try {
        status = run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "load-terminal %s: %s\n", argc > 6 ? argv[6] : "", qPrintable(errorText(e)));
    }
    // As the terminal's own main: an attach given up on would hold the
    // client library's exit for minutes.
    if (attachStillUnderWay()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
