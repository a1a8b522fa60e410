// Query's typed parameter setters and field readers: each turns its type
// into or out of the QVariant the statement keeps; the statement's life
// cycle is in query.cpp.
#include "db/query.h"

#include "db/database_error.h"
#include "db/value_conversion.h"
#include "common/codepages.h"

// Stored widened to qint64, so it binds as SQL_INT64 exactly as setInt64 does.
void Query::setInt32(const QString& name, qint32 value)
{
    setParameter(name, qint64 {value});
}

void Query::setInt64(const QString& name, qint64 value)
{
    setParameter(name, value);
}

void Query::setDouble(const QString& name, double value)
{
    setParameter(name, value);
}

void Query::setString(const QString& name, const QString& value)
{
    // Refused here, before anything is sent.
    encodeTextExactly(CodePage::Cp1251, value);
    setParameter(name, value);
}

void Query::setDate(const QString& name, const QDate& value)
{
    // An invalid date becomes an empty QVariant, which binds as NULL just as setNull does; setTime
    // does the same.
    setParameter(name, value.isValid() ? QVariant(value) : QVariant());
}

void Query::setTime(const QString& name, const QTime& value)
{
    setParameter(name, value.isValid() ? QVariant(value) : QVariant());
}

void Query::setBytes(const QString& name, const QByteArray& value)
{
    setParameter(name, value);
}

void Query::setNull(const QString& name)
{
    // An empty QVariant has no type, so the binding sets its indicator to -1 and the server
    // receives NULL.
    setParameter(name, QVariant());
}

bool Query::isNull(const QString& name) const
{
    // A column whose indicator is negative is decoded as an empty QVariant, so invalid means NULL
    // here.
    return !field(name).isValid();
}

qint32 Query::asInt32(const QString& name) const
{
    // Keeps the low 32 bits: 4294967295 becomes -1, and 4294967301 becomes 5.
    return static_cast<qint32>(static_cast<quint32>(asInt64(name)));
}

qint64 Query::asInt64(const QString& name) const
{
    // When fieldAsInt64 yields nothing, the value is not an integer, and the error carries the
    // field's name and code 0.
    if (const auto number = fieldAsInt64(field(name)))
        return *number;
    throw DatabaseError(QStringLiteral("В поле %1 не целое число").arg(name), 0);
}

double Query::asDouble(const QString& name) const
{
    if (const auto number = fieldAsDouble(field(name)))
        return *number;
    throw DatabaseError(QStringLiteral("В поле %1 не число").arg(name), 0);
}

QString Query::asString(const QString& name) const
{
    // Unlike the other readers, this one never throws for the value's type; it returns whatever
    // fieldAsString gives.
    return fieldAsString(field(name));
}

QDate Query::asDate(const QString& name) const
{
    if (const auto date = fieldAsDate(field(name)))
        return *date;
    throw DatabaseError(QStringLiteral("В поле %1 не дата").arg(name), 0);
}

QTime Query::asTime(const QString& name) const
{
    if (const auto time = fieldAsTime(field(name)))
        return *time;
    throw DatabaseError(QStringLiteral("В поле %1 не время суток").arg(name), 0);
}

QByteArray Query::asBytes(const QString& name) const
{
    if (const auto bytes = fieldAsBytes(field(name)))
        return *bytes;
    throw DatabaseError(QStringLiteral("Поле %1 не двоичное").arg(name), 0);
}
