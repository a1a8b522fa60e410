// psw-tool: forms psw.txt for a database password and reads one back, and
// writes Account.txt, the database account the terminal connects as in
// place of SYSDBA. The terminal never writes these files; the back office
// and the demo set-up do.
//
//   psw-tool write <file>     the password is one line of standard input
//   psw-tool read <file>
//   psw-tool account <file> <user> <role>
//
// The password is never an argument, where every user's process list would
// show it; typed at a terminal, it is not echoed.
#include "common/account_file.h"
#include "common/codepages.h"
#include "common/keystream.h"
#include "common/password_file.h"
#include "common/terminal_error.h"

#include <QString>
#include <cstdio>
#include <cstring>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

int usage()
{
    std::fputs("использование: psw-tool write <файл>   (пароль читается со стандартного ввода, одной строкой)\n"
               "               psw-tool read <файл>\n"
               "               psw-tool account <файл> <пользователь> <роль>\n",
               stderr);
    return 2;
}

// Turns echo off on the terminal standard input is, and back on when it goes.
class QuietInput {
public:
    QuietInput()
    {
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        if (active_)
            std::fputs("Пароль: ", stderr);
    }
    ~QuietInput()
    {
        if (!active_)
            return;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
        std::fputs("\n", stderr);
    }
    QuietInput(const QuietInput&) = delete;
    QuietInput& operator=(const QuietInput&) = delete;

private:
    termios saved_ {};
    bool active_ = false;
};

// One line of standard input without its line end.
QByteArray readPasswordLine()
{
    const QuietInput quiet;
    std::string line;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    if (c == EOF && std::ferror(stdin))
        throw TerminalError(QStringLiteral("Не удалось прочитать пароль со стандартного ввода"));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QByteArray::fromStdString(line);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        Keystream keystream;
        if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
            const QByteArray password = encodeTextExactly(CodePage::Cp1251, QString::fromLocal8Bit(readPasswordLine()));
            writePasswordFile(keystream, QString::fromLocal8Bit(argv[2]), password);
            return 0;
        }
        if (argc == 3 && std::strcmp(argv[1], "read") == 0) {
            const QByteArray password = readPasswordFile(keystream, QString::fromLocal8Bit(argv[2]));
            // Written whole: a password may hold any byte, NUL included.
            const QByteArray text = decodeText(CodePage::Cp1251, password).toLocal8Bit() + '\n';
            return std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout) == static_cast<size_t>(text.size())
                ? 0
                : 1;
        }
        if (argc == 5 && std::strcmp(argv[1], "account") == 0) {
            writeTerminalAccount(QString::fromLocal8Bit(argv[2]), {QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])});
            return 0;
        }
        return usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "psw-tool: %s\n", errorText(e).toLocal8Bit().constData());
        return 1;
    }
}
