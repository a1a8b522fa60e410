// Values between the server's forms and the program's, without a server.
#include "db/value_conversion.h"

#include "common/terminal_error.h"

#include <gtest/gtest.h>
#include <limits>

TEST(DbValueConversion, DatesAndTimesMatchTheServersCounts)
{
    // Dates count days from 1858-11-17, which is day 0; for example 2000-01-01 lies 51544 days
    // later, and days before it are negative.
    const struct {
        qint32 days;
        QDate date;
    } dates[] = {
        {0, QDate(1858, 11, 17)},
        {-1, QDate(1858, 11, 16)},
        {51544, QDate(2000, 1, 1)},
        {60369, QDate(2024, 2, 29)},
        {-678575, QDate(1, 1, 1)},
        {2973483, QDate(9999, 12, 31)},
    };
    for (const auto& c : dates) {
        EXPECT_EQ(dateFromIscDate(c.days), c.date) << c.days;
        EXPECT_EQ(iscDateFromDate(c.date), c.days) << c.days;
    }

    // Times count tenths of a millisecond since midnight: 12:34:56.789 is 45296 seconds times
    // 10000, plus 7890.
    const struct {
        quint32 units;
        QTime time;
    } times[] = {
        {0, QTime(0, 0)},
        {10, QTime(0, 0, 0, 1)},
        {452967890, QTime(12, 34, 56, 789)},
        {863999990, QTime(23, 59, 59, 999)},
    };
    for (const auto& c : times) {
        EXPECT_EQ(timeFromIscTime(c.units), c.time) << c.units;
        EXPECT_EQ(iscTimeFromTime(c.time), c.units) << c.units;
    }
    // Below a millisecond is dropped, not rounded up past midnight.
    EXPECT_EQ(timeFromIscTime(863999999), QTime(23, 59, 59, 999));

    // A timestamp is a day count paired with a time count, each converted in the same way as
    // above.
    EXPECT_EQ(dateTimeFromIscTimestamp(60369, 452967890),
              QDateTime(QDate(2024, 2, 29), QTime(12, 34, 56, 789)));
}

TEST(DbValueConversion, ScaledIntegersReadAsTheDecimalsTheyHold)
{
    // A negative scale divides by ten per step: 15050 at -2 gives 150.5 as a double, while scale 0
    // keeps the qint64 as it is.
    const struct {
        qint64 value;
        short scale;
        QVariant read;
    } cases[] = {
        {42, 0, qint64 {42}},
        {std::numeric_limits<qint64>::min(), 0, std::numeric_limits<qint64>::min()},
        {15050, -2, 150.5},
        {3, -1, 0.3},
        {-1, -4, -0.0001},
        {0, -2, 0.0},
    };
    for (const auto& c : cases) {
        const QVariant read = scaledNumber(c.value, c.scale);
        // The type is compared as well as the value, so 42 at scale 0 must not come back as a
        // double.
        EXPECT_EQ(read.typeId(), c.read.typeId()) << c.value << " scale " << c.scale;
        EXPECT_EQ(read, c.read) << c.value << " scale " << c.scale;
    }
}

TEST(DbValueConversion, TextTravelsInCodePage1251AndBytesAsTheyAre)
{
    const QByteArray cp1251("\xc1\xee\xf0\xf9 \xb9" "1  ");
    const QString text = QStringLiteral("Борщ №1  ");

    // The flag chooses raw bytes over decoded 1251 text; empty input decodes to a null QString.
    EXPECT_EQ(textOrBytes(cp1251, false), QVariant(text));
    EXPECT_EQ(textOrBytes(cp1251, true), QVariant(cp1251));
    EXPECT_EQ(textOrBytes(QByteArray(), false), QVariant(QString()));

    EXPECT_EQ(parameterBytes(text), cp1251);
    const QByteArray binary("\x00\xff\x98", 3);
    EXPECT_EQ(parameterBytes(binary), binary) << "0x98 has no character in 1251, bytes need none";
    EXPECT_THROW(parameterBytes(QStringLiteral("Пицца 🍕")), TerminalError);
}

TEST(DbValueConversion, FieldsReadAsNumbers)
{
    // An empty optional means the field cannot be read as that kind of number; a null QVariant
    // reads as zero.
    const struct {
        QVariant field;
        std::optional<qint64> integer;
        std::optional<double> number;
    } cases[] = {
        {QVariant(), 0, 0.0},
        {qint64 {-7}, -7, -7.0},
        {true, 1, 1.0},
        {2.5, 3, 2.5},
        {-2.5, -3, -2.5},
        {QStringLiteral(" 42 "), 42, 42.0},
        {QStringLiteral("1.5"), std::nullopt, 1.5},
        {QStringLiteral("x"), std::nullopt, std::nullopt},
        {QByteArray("42"), std::nullopt, std::nullopt},
        {QDate(2024, 2, 29), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldAsInt64(c.field), c.integer) << c.field.toString().toStdString();
        EXPECT_EQ(fieldAsDouble(c.field), c.number) << c.field.toString().toStdString();
    }
}

TEST(DbValueConversion, FieldsReadAsTextAndBytes)
{
    const QDate date(2024, 2, 29);
    const QTime time(23, 59, 58, 123);
    const struct {
        QVariant field;
        QString text;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {QVariant(), QString(), QByteArray()},
        {QStringLiteral("Борщ"), QStringLiteral("Борщ"), QByteArray("\xc1\xee\xf0\xf9")},
        {QByteArray("\xc1\xee\xf0\xf9"), QStringLiteral("Борщ"), QByteArray("\xc1\xee\xf0\xf9")},
        {qint64 {42}, QStringLiteral("42"), std::nullopt},
        {0.1, QStringLiteral("0.1"), std::nullopt},
        {1e20, QStringLiteral("1e+20"), std::nullopt},
        {date, QStringLiteral("2024-02-29"), std::nullopt},
        {time, QStringLiteral("23:59:58.123"), std::nullopt},
        {QDateTime(date, time), QStringLiteral("2024-02-29T23:59:58.123"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldAsString(c.field), c.text) << c.text.toStdString();
        EXPECT_EQ(fieldAsBytes(c.field), c.bytes) << c.text.toStdString();
    }
}

TEST(DbValueConversion, FieldsReadAsDatesAndTimes)
{
    const QDate date(2024, 2, 29);
    const QTime time(23, 59, 58, 123);
    const struct {
        QVariant field;
        std::optional<QDate> date;
        std::optional<QTime> time;
    } cases[] = {
        {QVariant(), QDate(), QTime()},
        {date, date, std::nullopt},
        {time, std::nullopt, time},
        {QDateTime(date, time), date, time},
        {QStringLiteral("2024-02-29"), std::nullopt, std::nullopt},
        {qint64 {60369}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldAsDate(c.field), c.date) << c.field.toString().toStdString();
        EXPECT_EQ(fieldAsTime(c.field), c.time) << c.field.toString().toStdString();
    }
}
