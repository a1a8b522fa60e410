#include "ui/server_wait_banner.h"

#include "ui/design.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

namespace {

// Drops the person's presses, touches and keys while it lives.
class InputDropped final : public QObject {
public:
    InputDropped() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDropped() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputDropped(const InputDropped&) = delete;
    InputDropped& operator=(const InputDropped&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

ServerWaitBanner::ServerWaitBanner(const ScreenScale& scale)
    : TerminalDialog(QString())
{
    setObjectName(QStringLiteral("ServerWaitBanner"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Ожидание ответа сервера…"));
    Label1->setFont(designFont(QStringLiteral("Arial"), 21, true, true));
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(palette);
    // The start-up banner's height, as wide as its text.
    const QSize designed(Label1->sizeHint().width() + 8, 24);
    Label1->setGeometry(QRect(QPoint(0, 0), designed));
    Label1->setAlignment(Qt::AlignCenter);
    setDesignedSize(designed.width(), designed.height());
    applyDialogScaleRule(scale);
}

bool ServerWaitBanner::waitUntil(AwaitedAnswer& answer, WaitClock::time_point deadline, WaitClock::time_point since)
{
    const WaitClock::time_point shownFrom = since + ShownAfter;
    if (WaitClock::now() < shownFrom && answer.waitUntil(std::min(deadline, shownFrom)))
        return true;
    // Measured once and the timer started before anything else runs: a
    // deadline that passed in between would give the timer a negative
    // interval, which Qt refuses, and the loop would wait without a bound.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - WaitClock::now());
    if (left <= std::chrono::milliseconds::zero())
        return answer.delivered();

    QEventLoop loop;
    QTimer timeUp;
    timeUp.setSingleShot(true);
    connect(&timeUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeUp.start(left);
    show();
    answer.setWaker([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    {
        const InputDropped dropped;
        // Socket notifiers wait as well: the end of the program that a
        // signal asks for comes once the answer has.
        if (!answer.delivered())
            loop.exec(QEventLoop::ExcludeSocketNotifiers);
    }
    answer.setWaker({});
    // A program end asked for meanwhile ends every loop at once; the rest
    // of the wait is spent blocked.
    return answer.delivered() || answer.waitUntil(deadline);
}

void ServerWaitBanner::waitEnded()
{
    hide();
}
