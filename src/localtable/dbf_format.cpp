/*
 * Defines the dBase layout the local tables share. A constexpr builder assembles the byte image of
 * the empty table from a five-column spec. The dbf functions turn values into fixed-width field
 * text and read field text back into numbers. Writers pad to the column length, and readers trim
 * first and then validate strictly.
 */
#include "localtable/dbf_format.h"

#include <cmath>
#include <cstring>

namespace {

// One column of the empty-table layout: the name goes into the first bytes of its 32-byte
// descriptor, and the other members sit at offsets 11, 16 and 17.
struct ColumnSpec {
    const char* name;
    char type;
    std::uint8_t length;
    std::uint8_t decimals;
};

constexpr ColumnSpec emptyTableColumns[] = {
    {"KOD", 'N', 20, 0},
    {"NAME", 'C', 150, 0},
    {"CENA", 'F', 20, 4},
    {"KOLVO", 'F', 20, 4},
    {"PERCENT", 'N', 5, 0},
};

// The array is value-initialised, so name bytes after the terminator and every unset header byte
// stay zero.
constexpr std::array<std::uint8_t, 194> buildEmptyTableImage()
{
    std::array<std::uint8_t, 194> image {};
    image[0] = 0x03; // dBase table without memo
    image[1] = 108;  // last update 2008-07-18
    image[2] = 7;
    image[3] = 18;
    // The header length is 193: a 32-byte prefix, five 32-byte descriptors and the end byte. It is
    // stored little-endian.
    image[8] = 193 & 0xFF; // header length
    image[9] = 193 >> 8;
    // The record length is 216: one deletion-flag byte plus the column lengths 20 + 150 + 20 + 20
    // + 5.
    image[10] = 216 & 0xFF; // record length
    image[11] = 216 >> 8;
    image[29] = dbf::LanguageCp866;
    std::size_t at = 32;
    for (const ColumnSpec& column : emptyTableColumns) {
        for (std::size_t i = 0; column.name[i] != '\0'; ++i)
            image[at + i] = static_cast<std::uint8_t>(column.name[i]);
        image[at + 11] = static_cast<std::uint8_t>(column.type);
        image[at + 16] = column.length;
        image[at + 17] = column.decimals;
        at += 32;
    }
    // The descriptors fill bytes 32 through 191, so the header end byte lands at 192 and the
    // end-of-file byte at 193, giving 194 bytes in all.
    image[192] = dbf::HeaderEnd;
    image[193] = dbf::FileEnd;
    return image;
}

QByteArray rightAligned(const QByteArray& text, int length)
{
    // Assumes the text is no longer than length; both callers check this before calling.
    return QByteArray(length - text.size(), ' ') + text;
}

} // namespace

const std::array<std::uint8_t, 194> EmptyTableImage = buildEmptyTableImage();

QByteArray emptyTableBytes()
{
    return QByteArray(reinterpret_cast<const char*>(EmptyTableImage.data()), EmptyTableImage.size());
}

namespace dbf {

std::optional<QByteArray> encodeInteger(qint64 value, int length)
{
    const QByteArray text = QByteArray::number(value);
    // 42 in length 5 gives "   42". -12345 is six characters including the sign, so at length 5 it
    // yields no value.
    if (text.size() > length)
        return std::nullopt;
    return rightAligned(text, length);
}

std::optional<QByteArray> encodeFixed(double value, int length, int decimals)
{
    if (!std::isfinite(value))
        return std::nullopt;
    QByteArray text = QByteArray::number(value, 'f', decimals);
    const qsizetype point = text.indexOf('.');
    const qsizetype integerPart = point < 0 ? text.size() : point;
    // The integer part counts the minus sign. 12345.5 at length 7 with 4 decimals becomes
    // "12345.5000" and is cut to "12345.5", with no rounding.
    if (integerPart > length)
        return std::nullopt;
    if (text.size() > length)
        text.truncate(length);
    return rightAligned(text, length);
}

QByteArray encodeCharacter(const QByteArray& bytes, int length)
{
    // Longer bytes are cut, so "ab" at length 4 becomes "ab  ".
    QByteArray field = bytes.left(length);
    field.append(length - field.size(), ' ');
    return field;
}

QByteArray trimCharacter(const char* field, int length)
{
    while (length > 0 && field[length - 1] == ' ')
        --length;
    return QByteArray(field, length);
}

QByteArray trimNumber(const char* field, int length)
{
    int start = 0;
    while (start < length && field[start] == ' ')
        ++start;
    // "  12 " becomes "12": leading spaces are skipped here and trailing ones by trimCharacter.
    return trimCharacter(field + start, length - start);
}

std::optional<qint64> parseInteger(const QByteArray& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // A plain integer is returned exactly, without passing through a double.
    if (ok)
        return value;
    // A number with decimals read as an integer loses its fraction.
    const std::optional<double> number = parseNumber(text);
    // Truncates toward zero: "12.7" reads as 12 and "-12.7" as -12.
    return number ? integerPart(*number) : std::nullopt;
}

std::optional<qint64> integerPart(double value)
{
    // The bounds are -2^63 and 2^63. The negated form also rejects NaN, because every comparison
    // with NaN is false.
    if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<qint64>(value);
}

std::optional<double> parseNumber(const QByteArray& text)
{
    // A dBase number: a sign, digits and at most one point. Exponents and
    // the names of infinities and NaN, which the conversion below takes, are
    // no numbers here: a quantity of "nan" would become the order's total.
    int digits = 0;
    int points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (!(i == 0 && (c == '-' || c == '+')))
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace dbf
