/*
 * Checks a dBase table's header before any record is read. parseDbfHeader validates the version,
 * the lengths and every column descriptor against the file size. It fills a DbfHeader whose record
 * count comes from the file size and whose column offsets come from summing the lengths. The two
 * setters edit the stored header bytes for a later write. Every rejection throws TerminalError.
 */
#include "localtable/dbf_header.h"

#include "localtable/dbf_format.h"
#include "common/terminal_error.h"

#include <limits>

namespace {

unsigned byteAt(const QByteArray& bytes, qsizetype at)
{
    // Through unsigned char, so bytes from 0x80 upward are not sign-extended.
    return static_cast<unsigned char>(bytes.at(at));
}

unsigned little16(const QByteArray& bytes, qsizetype at)
{
    // Little-endian: the bytes C1 00 read as 193.
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

[[noreturn]] void damaged(const QString& path, const QString& reason)
{
    throw TerminalError(QStringLiteral("Таблица %1 повреждена: %2.").arg(path, reason));
}

DbfColumn readDescriptor(const QByteArray& bytes, qsizetype at, int offset, const QString& path)
{
    // A name takes up to 11 bytes and ends at the first NUL, or at the eleventh byte when no NUL
    // appears.
    const QByteArray rawName = bytes.mid(at, 11);
    const qsizetype nameEnd = rawName.indexOf('\0');
    DbfColumn column;
    column.name = QString::fromLatin1(nameEnd < 0 ? rawName : rawName.left(nameEnd)).toUpper();
    // The type is upper-cased, so a lower-case 'c' is accepted as 'C'.
    column.type = static_cast<char>(QChar::toUpper(byteAt(bytes, at + 11)));
    column.length = static_cast<int>(byteAt(bytes, at + 16));
    column.decimals = static_cast<int>(byteAt(bytes, at + 17));
    column.offset = offset;
    if (column.type != 'C' && column.type != 'N' && column.type != 'F')
        damaged(path, QStringLiteral("у столбца %1 неподдерживаемый тип %2")
                          .arg(column.name, QString::number(byteAt(bytes, at + 11), 16)));
    // A zero-length column is refused; it would add no width and leave its offset equal to the
    // next column's.
    if (column.length == 0)
        damaged(path, QStringLiteral("у столбца %1 нулевая длина").arg(column.name));
    return column;
}

} // namespace

void DbfHeader::setRecordCount(qint64 count)
{
    // Writes the four bytes 4 to 7 little-endian; anything above 32 bits is dropped here, which is
    // why parsing caps the count.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<char>(count >> (8 * i) & 0xFF);
}

void DbfHeader::setUpdateDate(int year, int month, int day)
{
    // The year is stored as its offset from 1900 in one byte.
    bytes[1] = static_cast<char>(year - 1900);
    bytes[2] = static_cast<char>(month);
    bytes[3] = static_cast<char>(day);
}

DbfHeader parseDbfHeader(const QByteArray& file, const QString& path)
{
    // Every table of the dBase III/IV family has 3 in the low bits of the
    // version byte; anything else is not a dBase table header.
    if (file.size() < dbf::HeaderPrefixLength || (byteAt(file, 0) & 0x07) != 0x03)
        throw TerminalError(QStringLiteral("Invalid DBF file."));

    DbfHeader header;
    header.headerLength = static_cast<int>(little16(file, 8));
    header.recordLength = static_cast<int>(little16(file, 10));
    // The header must lie within the file, and it must be longer than the prefix so the terminator
    // test at offset 32 has a byte to read.
    if (header.headerLength <= dbf::HeaderPrefixLength || header.headerLength > file.size())
        damaged(path, QStringLiteral("длина заголовка %1 не соответствует файлу").arg(header.headerLength));
    if (header.recordLength < 2)
        damaged(path, QStringLiteral("длина записи %1 слишком мала").arg(header.recordLength));
    header.bytes = file.left(header.headerLength);
    // Counts whole records only. For the empty image, (194 - 193) / 216 is 0, so the trailing
    // end-of-file byte does not count.
    header.recordCount = (file.size() - header.headerLength) / header.recordLength;
    if (header.recordCount > std::numeric_limits<quint32>::max())
        damaged(path, QStringLiteral("записей больше, чем может учесть заголовок"));
    // Only the code-page-866 language byte selects 866; any other value, zero included, is read as
    // 1251.
    header.codePage = byteAt(file, 29) == dbf::LanguageCp866 ? CodePage::Cp866 : CodePage::Cp1251;

    // Starts at 1 to step past the deletion flag that begins each record.
    int offset = 1;
    for (qsizetype at = dbf::HeaderPrefixLength;; at += dbf::DescriptorLength) {
        if (at >= header.headerLength)
            damaged(path, QStringLiteral("у описаний столбцов нет метки конца"));
        if (file.at(at) == dbf::HeaderEnd)
            break;
        // A descriptor must fit inside the header as a whole, so readDescriptor never reads past
        // it.
        if (at + dbf::DescriptorLength > header.headerLength)
            damaged(path, QStringLiteral("у описаний столбцов нет метки конца"));
        DbfColumn column = readDescriptor(file, at, offset, path);
        offset += column.length;
        // In the empty image the columns end exactly at 216, which is the record length, so they
        // pass.
        if (offset > header.recordLength)
            damaged(path, QStringLiteral("столбцы не помещаются в длину записи %1").arg(header.recordLength));
        header.columns.push_back(std::move(column));
    }
    if (header.columns.empty())
        damaged(path, QStringLiteral("в ней нет столбцов"));
    return header;
}
