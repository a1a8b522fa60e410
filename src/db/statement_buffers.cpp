#include "db/statement_buffers.h"

#include "db/database_error.h"
#include "db/value_conversion.h"
#include "common/codepages.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// The conversions take the wire's DATE and TIME as these.
static_assert(std::is_same_v<ISC_DATE, qint32>);
static_assert(std::is_same_v<ISC_TIME, quint32>);

namespace {

// Character set ids of text values.
constexpr short charsetNone = 0;
constexpr short charsetOctets = 1;
// Blob segments are at most 65535 bytes; this keeps the buffer on the stack small.
constexpr int segmentSize = 32768;
// The longest CHAR value a parameter can carry.
constexpr qsizetype longestText = 32767;

bool isOctets(const XSQLVAR& var)
{
    return (var.sqlsubtype & 0xFF) == charsetOctets;
}

template <typename T>
T load(const char* data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

QByteArray readBlob(FbHandle* db, FbHandle* transaction, ISC_QUAD id)
{
    BlobHandle blob;
    StatusVector status;
    isc_open_blob2(status.data(), db, transaction, blob.get(), &id, 0, nullptr);
    check(status);
    QByteArray bytes;
    char segment[segmentSize];
    for (;;) {
        unsigned short length = 0;
        isc_get_segment(status.data(), blob.get(), &length, sizeof segment, segment);
        // isc_segment reports a part of a longer segment; the rest follows.
        if (!status.failed() || status.data()[1] == isc_segment) {
            bytes.append(segment, length);
            continue;
        }
        if (status.data()[1] == isc_segstr_eof)
            break;
        check(status);
    }
    isc_close_blob(status.data(), blob.get());
    check(status);
    return bytes;
}

ISC_QUAD writeBlob(FbHandle* db, FbHandle* transaction, const QByteArray& bytes)
{
    BlobHandle blob;
    ISC_QUAD id {};
    StatusVector status;
    isc_create_blob2(status.data(), db, transaction, blob.get(), &id, 0, nullptr);
    check(status);
    for (qsizetype offset = 0; offset < bytes.size(); offset += segmentSize) {
        const auto length = static_cast<unsigned short>(std::min<qsizetype>(segmentSize, bytes.size() - offset));
        isc_put_segment(status.data(), blob.get(), length, bytes.constData() + offset);
        check(status);
    }
    isc_close_blob(status.data(), blob.get());
    check(status);
    return id;
}

QVariant decodeColumn(const XSQLVAR& var, FbHandle* db, FbHandle* transaction)
{
    if (*var.sqlind < 0)
        return {};
    const char* data = var.sqldata;
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
        return textOrBytes(QByteArray(data, var.sqllen), isOctets(var));
    case SQL_VARYING:
        return textOrBytes(QByteArray(data + 2, load<short>(data)), isOctets(var));
    case SQL_SHORT:
        return scaledNumber(load<short>(data), var.sqlscale);
    case SQL_LONG:
        return scaledNumber(load<ISC_LONG>(data), var.sqlscale);
    case SQL_INT64:
        return scaledNumber(load<ISC_INT64>(data), var.sqlscale);
    case SQL_FLOAT:
        return static_cast<double>(load<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(data);
    case SQL_TYPE_DATE:
        return dateFromIscDate(load<ISC_DATE>(data));
    case SQL_TYPE_TIME:
        return timeFromIscTime(load<ISC_TIME>(data));
    case SQL_TIMESTAMP: {
        const auto stamp = load<ISC_TIMESTAMP>(data);
        return dateTimeFromIscTimestamp(stamp.timestamp_date, stamp.timestamp_time);
    }
    case SQL_BOOLEAN:
        return load<FB_BOOLEAN>(data) != 0;
    case SQL_BLOB:
        return textOrBytes(readBlob(db, transaction, load<ISC_QUAD>(data)), var.sqlsubtype != isc_blob_text);
    default:
        throw DatabaseError(QStringLiteral("Столбец %1 такого типа, что его нельзя прочитать")
                                .arg(QString::fromLatin1(var.aliasname, var.aliasname_length)),
                            0);
    }
}

// A value of fixed size, sent as the given type whatever the server described.
template <typename T>
void storeFixed(XSQLVAR& var, std::vector<char>& bytes, short type, const T& value)
{
    var.sqltype = type | 1;
    var.sqlscale = 0;
    var.sqllen = sizeof value;
    bytes.resize(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
}

// Text or bytes go as CHAR. Where the server expects no text, the CHAR is
// marked OCTETS for bytes and NONE for text, so the server takes the bytes
// as they are; for a BLOB parameter the server then writes the BLOB itself,
// which saves the round trips of writing it first. Only a value too long
// for a CHAR is written as a BLOB first and its id sent.
void storeBytes(XSQLVAR& var, std::vector<char>& bytes, const QString& name, const QVariant& value, FbHandle* db,
                FbHandle* transaction)
{
    const short described = var.sqltype & ~1;
    const QByteArray raw = parameterBytes(value);
    if (raw.size() > longestText) {
        if (described != SQL_BLOB)
            throw DatabaseError(QStringLiteral("Параметр %1 слишком длинный").arg(name), 0);
        storeFixed(var, bytes, SQL_BLOB, writeBlob(db, transaction, raw));
        return;
    }
    var.sqltype = SQL_TEXT | 1;
    var.sqlscale = 0;
    var.sqllen = static_cast<short>(raw.size());
    if (described != SQL_TEXT && described != SQL_VARYING)
        var.sqlsubtype = value.typeId() == QMetaType::QByteArray ? charsetOctets : charsetNone;
    bytes.assign(raw.begin(), raw.end());
}

} // namespace

Descriptor makeDescriptor(short count)
{
    const short n = std::max<short>(count, 1);
    auto* raw = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (!raw)
        throw std::bad_alloc();
    raw->version = SQLDA_VERSION1;
    raw->sqln = n;
    return Descriptor(raw);
}

ColumnBuffers::ColumnBuffers(Descriptor described)
    : descriptor_(std::move(described)), data_(descriptor_->sqld), indicators_(descriptor_->sqld)
{
    for (short i = 0; i < descriptor_->sqld; ++i) {
        XSQLVAR& var = descriptor_->sqlvar[i];
        const short base = var.sqltype & ~1;
        // At least one byte, so that even a NULL literal's column has a place.
        data_[i].resize(std::max(1, var.sqllen + (base == SQL_VARYING ? 2 : 0)));
        var.sqldata = data_[i].data();
        // Made nullable so the indicator is always filled in.
        var.sqltype = base | 1;
        var.sqlind = &indicators_[i];
        names_ << decodeText(CodePage::Cp1251, QByteArray(var.aliasname, var.aliasname_length));
    }
}

std::vector<QVariant> ColumnBuffers::decodeRow(FbHandle* db, FbHandle* transaction) const
{
    std::vector<QVariant> row;
    row.reserve(count());
    for (short i = 0; i < count(); ++i)
        row.push_back(decodeColumn(descriptor_->sqlvar[i], db, transaction));
    return row;
}

ParameterBuffers::ParameterBuffers(Descriptor described)
    : descriptor_(std::move(described)), described_(descriptor_->sqlvar, descriptor_->sqlvar + descriptor_->sqld)
{
}

void ParameterBuffers::bind(const QStringList& names, const std::map<QString, QVariant>& values, FbHandle* db,
                            FbHandle* transaction)
{
    data_.assign(count(), {});
    indicators_.assign(count(), 0);
    for (short i = 0; i < count(); ++i) {
        const auto found = values.find(names[i]);
        if (found == values.end())
            throw DatabaseError(QStringLiteral("У параметра %1 нет значения").arg(names[i]), 0);
        bindOne(i, names[i], found->second, db, transaction);
    }
}

void ParameterBuffers::bindOne(short i, const QString& name, const QVariant& value, FbHandle* db,
                               FbHandle* transaction)
{
    XSQLVAR& var = descriptor_->sqlvar[i];
    var = described_[i];
    std::vector<char>& bytes = data_[i];
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        indicators_[i] = -1;
        var.sqltype |= 1;
        bytes.resize(var.sqllen + 2);
        break;
    case QMetaType::LongLong:
        storeFixed(var, bytes, SQL_INT64, value.toLongLong());
        break;
    case QMetaType::Double:
        storeFixed(var, bytes, SQL_DOUBLE, value.toDouble());
        break;
    case QMetaType::QDate:
        storeFixed(var, bytes, SQL_TYPE_DATE, iscDateFromDate(value.toDate()));
        break;
    case QMetaType::QTime:
        storeFixed(var, bytes, SQL_TYPE_TIME, iscTimeFromTime(value.toTime()));
        break;
    default:
        storeBytes(var, bytes, name, value, db, transaction);
        break;
    }
    // The library reads the value even when empty.
    if (bytes.empty())
        bytes.resize(1);
    var.sqldata = bytes.data();
    var.sqlind = &indicators_[i];
}
