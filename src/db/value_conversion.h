// The data-access layer's conversions between the values the server sends
// and takes and the values the program holds. Pure functions: no server,
// no statement and no client library header, so they are tested on their own.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>
#include <optional>

// A DATE on the wire (ISC_DATE) counts days from 17 November 1858.
QDate dateFromIscDate(qint32 days);
qint32 iscDateFromDate(const QDate& date);
// A TIME on the wire (ISC_TIME) counts ten-thousandths of a second since
// midnight; what lies below a millisecond is dropped when read.
QTime timeFromIscTime(quint32 units);
quint32 iscTimeFromTime(const QTime& time);
QDateTime dateTimeFromIscTimestamp(qint32 days, quint32 units);

// An integer column with its scale: the integer itself at scale 0, else the
// decimal it stands for (NUMERIC(9,2) holding 15050 is 150.5) as a double.
QVariant scaledNumber(qint64 value, short scale);

// Bytes of a text column or BLOB as the program keeps them: binary ones as
// they are, text decoded from code page 1251.
QVariant textOrBytes(const QByteArray& bytes, bool binary);
// What a text or binary parameter value sends: bytes as they are, text in
// code page 1251; text the code page cannot hold throws TerminalError.
QByteArray parameterBytes(const QVariant& value);

// A field's value read as Query::asInt64() and its siblings read it; NULL
// (an invalid QVariant) reads as 0, empty or invalid. No value means the
// field holds something of another kind, which the caller reports.
std::optional<qint64> fieldAsInt64(const QVariant& value);
std::optional<double> fieldAsDouble(const QVariant& value);
QString fieldAsString(const QVariant& value);
std::optional<QDate> fieldAsDate(const QVariant& value);
std::optional<QTime> fieldAsTime(const QVariant& value);
std::optional<QByteArray> fieldAsBytes(const QVariant& value);
