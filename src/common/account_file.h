// Account.txt in the program folder: the database account the terminal
// connects as in place of SYSDBA, for a restaurant that gives its PCs an
// account with only the terminal's rights (scripts/create-terminal-account.sh).
// Line 1 is the user's name, line 2 the role's. Without the file the
// terminal connects as SYSDBA, as it always did; the password is psw.txt's
// either way.
#pragma once

#include <QString>
#include <optional>

inline constexpr auto AccountFileName = "Account.txt";

struct TerminalAccount {
    QString user;
    QString role;
};

// The account, or none when there is no such file. A file without both
// names, or with names a Firebird account cannot have, throws TerminalError.
std::optional<TerminalAccount> readTerminalAccount(const QString& path);
void writeTerminalAccount(const QString& path, const TerminalAccount& account);
