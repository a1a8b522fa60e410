// The printout's heading and note lines, apart from any spreadsheet.
#include "model/printout_content.h"

#include <gtest/gtest.h>

// The heading is the login in << >>, three spaces, the date as dd.MM.yyyy, " / ", and the time to
// the minute with seconds dropped. Only the time separator follows the locale: en_US still writes
// 05.03.2024 and a colon, while fi_FI writes 09.07.
TEST(Printout, HeadingCarriesLoginDateAndTimeWithTheLocaleSeparator)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 45));
    const struct {
        const char* locale;
        const char* heading;
    } cases[] = {
        {"ru_RU", "<< anna >>   05.03.2024 / 09:07"},
        {"en_US", "<< anna >>   05.03.2024 / 09:07"},
        {"fi_FI", "<< anna >>   05.03.2024 / 09.07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printoutHeading(QStringLiteral("anna"), when, QLocale(QLatin1String(c.locale))), QString::fromUtf8(c.heading))
            << c.locale;
    EXPECT_EQ(printoutHeading(QStringLiteral("anna"), QDateTime(QDate(2024, 12, 31), QTime(23, 59)), QLocale(QLocale::Russian)),
              QStringLiteral("<< anna >>   31.12.2024 / 23:59"));
}

// A single trailing newline adds no empty line, so "one\n" gives one line and "\n" gives one empty
// line. Empty text gives no lines, and inner blank lines are kept.
TEST(Printout, NoteLinesAreTheMemoLines)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\ntwo\nthree", {"one", "two", "three"}},
        {"one\n", {"one"}},
        {"one\n\nthree\n\n", {"one", "", "three", ""}},
        {"\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(noteLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}
