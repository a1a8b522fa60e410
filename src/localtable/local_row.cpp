/*
 * Reads one raw record of a LocalTable by column name. A row holds only a pointer to its table and
 * to the record bytes, so both must outlive it. Names are looked up first among the table's
 * calculated columns, whose handlers compute a double from the row, and otherwise among the stored
 * columns. Stored text is trimmed and decoded in the table's code page, and number text is parsed
 * strictly by the dbf functions.
 */
#include "localtable/local_row.h"

#include "localtable/dbf_format.h"
#include "localtable/local_table.h"
#include "common/codepages.h"
#include "common/terminal_error.h"

LocalRow::LocalRow(const LocalTable& table, const char* record)
    : table_(&table)
    , record_(record)
{
}

qint64 LocalRow::asInteger(const QString& column) const
{
    if (const auto* handler = table_->calculatedColumn(column)) {
        // A calculated value is truncated toward zero, so 7.9 gives 7. NaN or an out-of-range
        // value throws.
        const std::optional<qint64> value = dbf::integerPart((*handler)(*this));
        if (!value)
            throw TerminalError(QStringLiteral("В столбце %1 таблицы %2 не целое число.").arg(column, table_->path()));
        return *value;
    }
    const DbfColumn& field = stored(column);
    const QByteArray text = numberText(field);
    // A field of nothing but spaces reads as 0 instead of as an error.
    if (text.isEmpty())
        return 0;
    const std::optional<qint64> value = dbf::parseInteger(text);
    if (!value)
        notANumber(field);
    return *value;
}

double LocalRow::asDouble(const QString& column) const
{
    if (const auto* handler = table_->calculatedColumn(column))
        return (*handler)(*this);
    const DbfColumn& field = stored(column);
    const QByteArray text = numberText(field);
    if (text.isEmpty())
        return 0;
    const std::optional<double> value = dbf::parseNumber(text);
    if (!value)
        notANumber(field);
    return *value;
}

QString LocalRow::asText(const QString& column) const
{
    // A calculated column is shown with 15 significant digits, the same way fieldAsString shows
    // doubles.
    if (const auto* handler = table_->calculatedColumn(column))
        return QString::number((*handler)(*this), 'g', 15);
    const DbfColumn& field = stored(column);
    if (field.type == 'C')
        return decodeText(table_->codePage(), dbf::trimCharacter(record_ + field.offset, field.length));
    return QString::fromLatin1(numberText(field));
}

QVariant LocalRow::value(const QString& column) const
{
    if (const auto* handler = table_->calculatedColumn(column))
        return (*handler)(*this);
    const DbfColumn& field = stored(column);
    // A field of nothing but spaces, even a C field, reads as NULL, an invalid QVariant.
    if (numberText(field).isEmpty())
        return {};
    if (field.type == 'C')
        return asText(column);
    // A column with no decimals, such as N(20), gives an integer; F(20,4) gives a double.
    if (field.decimals == 0)
        return asInteger(column);
    return asDouble(column);
}

const DbfColumn& LocalRow::stored(const QString& column) const
{
    if (const DbfColumn* field = table_->storedColumn(column))
        return *field;
    throw TerminalError(QStringLiteral("В таблице %1 нет столбца %2.").arg(table_->path(), column));
}

QByteArray LocalRow::numberText(const DbfColumn& column) const
{
    return dbf::trimNumber(record_ + column.offset, column.length);
}

void LocalRow::notANumber(const DbfColumn& column) const
{
    // The message quotes the trimmed field text so the bad value can be seen.
    throw TerminalError(QStringLiteral("В столбце %1 таблицы %2 не число: «%3».")
                            .arg(column.name, table_->path(), QString::fromLatin1(numberText(column))));
}
