/*
 * Finds the SYSDBA account: the ISC_USER and ISC_PASSWORD environment variables when both are set,
 * otherwise the shell assignments in the Firebird password file, and turns the account into
 * connection parameters.
 */
#include "db/server_account.h"

#include "common/terminal_error.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

ServerAccount readServerAccount()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    ServerAccount account {environment.value(QStringLiteral("ISC_USER")), environment.value(QStringLiteral("ISC_PASSWORD"))};
    // When only one variable is set, it stays in account, and the file's value for it replaces it
    // only if the file has one.
    if (!account.user.isEmpty() && !account.password.isEmpty())
        return account;
    QFile file(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
    if (!file.open(QIODevice::ReadOnly))
        throw TerminalError(QStringLiteral("Нет ни ISC_USER и ISC_PASSWORD, ни читаемого файла %1").arg(file.fileName()));
    // Shell assignments, the value perhaps quoted.
    static const QRegularExpression assignment(QStringLiteral(R"(^\s*(ISC_USER|ISC_PASSWORD)=(["']?)(.*)\2\s*$)"));
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QRegularExpressionMatch match = assignment.match(QString::fromUtf8(line));
        if (match.hasMatch())
            (match.captured(1) == u"ISC_USER" ? account.user : account.password) = match.captured(3);
    }
    if (account.user.isEmpty() || account.password.isEmpty())
        throw TerminalError(QStringLiteral("В %1 нет учётной записи SYSDBA").arg(file.fileName()));
    return account;
}

QStringList connectionParams(const ServerAccount& account)
{
    // lc_ctype=WIN1251 makes the connection carry text in code page 1251.
    return {QStringLiteral("user_name=") + account.user, QStringLiteral("password=") + account.password,
            QStringLiteral("lc_ctype=WIN1251")};
}
