/*
 * Reads and writes Account.txt as two trimmed lines, user then role, checking both names against
 * one pattern before a read returns them and before a write stores them, so a bad name is refused
 * either way with the same message.
 */
#include "common/account_file.h"

#include "common/file_io.h"
#include "common/terminal_error.h"
#include "common/text_file.h"

#include <QRegularExpression>

namespace {

void requireName(const QString& name, const QString& path)
{
    // One ASCII letter, then up to 30 letters, digits or underscores: 1 to 31 characters in all,
    // so "a b", "1x" and an empty name all fail.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    if (!plain.match(name).hasMatch())
        throw TerminalError(QStringLiteral("В файле %1 должны быть имя пользователя и имя роли базы данных, "
                                           "каждое на своей строке: латинские буквы, цифры и _.")
                                .arg(path));
}

} // namespace

std::optional<TerminalAccount> readTerminalAccount(const QString& path)
{
    if (!fileExists(path))
        return std::nullopt;
    const QStringList lines = readTextLines(path);
    // A missing line gives an empty name, which requireName refuses; lines after the second are
    // ignored.
    TerminalAccount account {lines.value(0).trimmed(), lines.value(1).trimmed()};
    requireName(account.user, path);
    requireName(account.role, path);
    return account;
}

void writeTerminalAccount(const QString& path, const TerminalAccount& account)
{
    requireName(account.user, path);
    requireName(account.role, path);
    writeTextLines(path, {account.user, account.role});
}
