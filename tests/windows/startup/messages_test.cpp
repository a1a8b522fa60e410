// The terminal's own messages, made by the code that shows them: every one
// in Russian, but for the file layer's two texts the program has always
// shown as they are ("File access denied", "I/O error %d").
#include "db/database.h"
#include "db/database_error.h"
#include "db/parameter_blocks.h"
#include "db/query.h"
#include "windows/startup/tform_base.h"
#include "db/transaction.h"
#include "localtable/local_table.h"
#include "model/price_text.h"
#include "common/codepages.h"
#include "common/terminal_error.h"

#include <QRegularExpression>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the failing call and returns the terminal's text for whatever std::exception it threw. A
// call that throws nothing yields '(no failure)', which no expected text equals, so that case
// fails visibly.
QString messageOf(const std::function<void()>& failing)
{
    try {
        failing();
    } catch (const std::exception& e) {
        return errorText(e);
    }
    return QStringLiteral("(no failure)");
}

// Words of three or more Latin letters, but for paths, what the person
// typed (quoted), and the names of columns and formats, which have no Russian.
QStringList englishWords(QString message)
{
    // A path runs from a slash to the next space, quoted input is everything between « and », and
    // the listed names count only as whole words. All of these are cut before the search.
    static const QRegularExpression names(QStringLiteral("/\\S*|«[^»]*»|\\b(KOD|CENA|NAME|KOLVO|DBF|BMP)\\b"));
    message.remove(names);
    QStringList words;
    // Matches runs of three or more Latin letters; the 'e' in '1e+30' is too short to count.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{3,}"));
    for (auto match = latin.globalMatch(message); match.hasNext();)
        words << match.next().captured();
    return words;
}

} // namespace

// Each case either throws a FileError built directly from an errno value or runs terminal code
// that throws while failing.
TEST(Messages, TheTerminalsOwnTextsAreRussian)
{
    const struct {
        const char* what;
        std::function<void()> failing;
        QString text;
    } cases[] = {
        {"file missing", [] { throw FileError::fromErrno(ENOENT, QStringLiteral("/p/Net.txt")); },
         QStringLiteral("Файл не найден: /p/Net.txt")},
        {"disk full", [] { throw FileError::fromErrno(ENOSPC, QStringLiteral("/p/Kassa.dbf")); },
         QStringLiteral("Диск переполнен: /p/Kassa.dbf")},
        {"too many files", [] { throw FileError::fromErrno(EMFILE, QStringLiteral("/p/Menu.dbf")); },
         QStringLiteral("Открыто слишком много файлов: /p/Menu.dbf")},
        {"name too long", [] { throw FileError::fromErrno(ENAMETOOLONG, QStringLiteral("/p/x")); },
         QStringLiteral("Недопустимое имя файла: /p/x")},
        {"text for a field", [] { encodeTextExactly(CodePage::Cp1251, QStringLiteral("суп \U0001F355"), QStringLiteral("Информация о заказе")); },
         QStringLiteral("Поле «Информация о заказе»: символ «\U0001F355» нельзя сохранить в кодировке 1251. Уберите его и повторите.")},
        {"text for a table", [] { encodeTextExactly(CodePage::Cp866, QStringLiteral("€")); },
         QStringLiteral("Символ «€» нельзя сохранить в кодировке 866.")},
        {"no connection", [] { Database db; Transaction t(db); t.start(); }, QStringLiteral("База данных не подключена")},
        {"server unreachable", [] { throw ServerUnreachable(); }, QStringLiteral("Нет связи с сервером! Проверьте связь и повторите.")},
        {"unknown transaction item", [] { transactionParameterBlock({QStringLiteral("snapshot")}); },
         QStringLiteral("Неизвестный параметр транзакции «snapshot»")},
        {"table not open",
         [] {
             // The table is given a path but never opened, so reading a field from it must fail
             // with the table-not-open text.
             LocalTable table;
             table.setPath(QStringLiteral("/p/Kassa.dbf"));
             table.asDouble(QStringLiteral("KOLVO"));
         },
         QStringLiteral("Таблица /p/Kassa.dbf не открыта.")},
        {"price", [] { TilePriceTextOf(1e30); }, QStringLiteral("Недопустимая цена 1e+30")},
    };
    for (const auto& c : cases) {
        // Each case must give its exact text. That text, with paths, quoted input and the listed
        // names removed, must also hold no English word.
        const QString message = messageOf(c.failing);
        EXPECT_EQ(message, c.text) << c.what;
        EXPECT_TRUE(englishWords(message).isEmpty()) << c.what << ": " << englishWords(message).join(u' ').toStdString();
    }
}

TEST(Messages, TheFileLayersOwnTextsStayAsTheyWere)
{
    // Access denied and the directory error keep their English texts, so these are compared on
    // their own, without the English-word check.
    EXPECT_EQ(FileError::fromErrno(EACCES, QStringLiteral("/p/Net.txt")).message(), QStringLiteral("File access denied: /p/Net.txt"));
    EXPECT_EQ(FileError::fromErrno(EISDIR, QStringLiteral("/p/Net.txt")).message(), QStringLiteral("I/O error 21: /p/Net.txt"));
}
