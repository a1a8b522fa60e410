/*
 * Converts between the server's wire values and the Qt values the program keeps, with no
 * dependence on a statement or connection. Dates and times move through the Julian day and
 * milliseconds. Scaled integers become doubles. Text moves in code page 1251. The fieldAs
 * functions read one stored QVariant as the kind a caller asks for: an invalid QVariant reads as a
 * zero or empty value, a mismatched kind reads as no value, and the caller reports that.
 */
#include "db/value_conversion.h"

#include "common/codepages.h"

#include <cmath>

namespace {

// The Julian day of ISC_DATE 0, 17 November 1858.
constexpr qint64 julianDayOfDateZero = 2400001;
// A TIME unit is a ten-thousandth of a second, so ten units make one millisecond.
constexpr int timeUnitsPerMillisecond = 10;

} // namespace

QDate dateFromIscDate(qint32 days)
{
    // Day 0 becomes Julian day 2400001, and day 1 the next calendar day.
    return QDate::fromJulianDay(days + julianDayOfDateZero);
}

qint32 iscDateFromDate(const QDate& date)
{
    return static_cast<qint32>(date.toJulianDay() - julianDayOfDateZero);
}

QTime timeFromIscTime(quint32 units)
{
    // Integer division drops the sub-millisecond part: 12345 units are 1234 ms, and the final 5 is
    // lost.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(units / timeUnitsPerMillisecond));
}

quint32 iscTimeFromTime(const QTime& time)
{
    // The largest time, 86399999 ms, gives 863999990 units, which still fits in quint32.
    return static_cast<quint32>(time.msecsSinceStartOfDay()) * timeUnitsPerMillisecond;
}

QDateTime dateTimeFromIscTimestamp(qint32 days, quint32 units)
{
    return QDateTime(dateFromIscDate(days), timeFromIscTime(units));
}

QVariant scaledNumber(qint64 value, short scale)
{
    // Returned as qint64, so an unscaled column keeps every digit instead of becoming a double.
    if (scale == 0)
        return value;
    // Divided by a power of ten, not multiplied by its inexact inverse, so
    // that 3 at scale -1 is 0.3 and not 0.30000000000000004.
    return static_cast<double>(value) / std::pow(10.0, -scale);
}

QVariant textOrBytes(const QByteArray& bytes, bool binary)
{
    if (binary)
        return bytes;
    return decodeText(CodePage::Cp1251, bytes);
}

QByteArray parameterBytes(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    // Anything that is not a byte array goes through toString and must be representable in 1251,
    // otherwise the encoder throws.
    return encodeTextExactly(CodePage::Cp1251, value.toString());
}

std::optional<qint64> fieldAsInt64(const QVariant& value)
{
    switch (value.typeId()) {
    // A NULL field reads as 0 instead of as a mismatch.
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return value.toLongLong();
    case QMetaType::Double:
        // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(value.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        // Surrounding spaces are allowed, so " 42 " reads as 42. Decimal text such as "4.2" fails
        // toLongLong and yields no value.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> fieldAsDouble(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString fieldAsString(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QByteArray:
        return decodeText(CodePage::Cp1251, value.toByteArray());
    case QMetaType::Double:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return value.toString();
    }
}

std::optional<QDate> fieldAsDate(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QDate();
    case QMetaType::QDate:
        return value.toDate();
    // A timestamp gives up its time part when read as a date.
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        return std::nullopt;
    }
}

std::optional<QTime> fieldAsTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QTime();
    case QMetaType::QTime:
        return value.toTime();
    case QMetaType::QDateTime:
        return value.toDateTime().time();
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> fieldAsBytes(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QByteArray();
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::QString:
        // Uses encodeText, not the encodeTextExactly that parameterBytes uses.
        return encodeText(CodePage::Cp1251, value.toString());
    default:
        return std::nullopt;
    }
}
