// The floor of a start: a bare Qt Widgets program that shows a small dialog,
// started as the benchmark starts the terminal. It prints when main() began
// and when the dialog was shown, in the monotonic clock, as the terminal's
// run in the benchmark does.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <ctime>

namespace {

long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char** argv)
{
    const long long atMain = monotonicNs();
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Вход"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Имя")));
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QLabel(QStringLiteral("Пароль")));
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    dialog.show();
    QCoreApplication::processEvents();
    std::printf("main %lld\nlogin %lld\n", atMain, monotonicNs());
    return 0;
}
