/*
 * Builds the client library's byte parameter blocks from text items. Each known name maps to an
 * isc_* item byte, and a string value goes in as item, length byte, then bytes. Anything unknown
 * or malformed throws DatabaseError with code 0, so no partial block is returned.
 */
#include "db/parameter_blocks.h"

#include "db/database_error.h"
#include "common/codepages.h"

#include <ibase.h>

namespace {

// A string item holds its length in one byte, so a value over 255 encoded cp1251 bytes is refused.
void appendString(QByteArray& block, char item, const QByteArray& value)
{
    if (value.size() > 255)
        throw DatabaseError(QStringLiteral("Слишком длинное значение параметра подключения"), 0);
    block.append(item);
    block.append(static_cast<char>(value.size()));
    block.append(value);
}

} // namespace

QByteArray connectionParameterBlock(const QStringList& lines)
{
    QByteArray block;
    block.append(static_cast<char>(isc_dpb_version1));
    for (const QString& line : lines) {
        // Without an '=' equals is -1, so name and value are both the whole line; item then stays
        // 0 and the line is refused below.
        const qsizetype equals = line.indexOf(u'=');
        const QString name = line.left(equals).trimmed().toLower();
        const QByteArray value = encodeTextExactly(CodePage::Cp1251, line.mid(equals + 1));
        char item = 0;
        // force_write is the one numeric item: item byte, length 1, then 0 or 1. Any other value
        // falls through with item 0 and is refused as unknown.
        if (name == u"force_write" && (value == "0" || value == "1")) {
            // Numeric: on (1) writes every page through to disk at once.
            block.append(static_cast<char>(isc_dpb_force_write));
            block.append(static_cast<char>(1));
            block.append(static_cast<char>(value == "1"));
            continue;
        }
        if (equals < 0)
            item = 0;
        else if (name == u"user_name")
            item = isc_dpb_user_name;
        else if (name == u"password")
            item = isc_dpb_password;
        else if (name == u"lc_ctype")
            item = isc_dpb_lc_ctype;
        else if (name == u"sql_role_name")
            item = isc_dpb_sql_role_name;
        if (item == 0)
            throw DatabaseError(QStringLiteral("Неизвестный параметр подключения «%1»").arg(line), 0);
        appendString(block, item, value);
    }
    // Dialect 3 is appended after all the caller's lines: item, length 1, then SQL_DIALECT_V6.
    block.append(static_cast<char>(isc_dpb_sql_dialect));
    block.append(static_cast<char>(1));
    block.append(static_cast<char>(SQL_DIALECT_V6));
    return block;
}

QByteArray transactionParameterBlock(const QStringList& items)
{
    static const struct {
        const char16_t* name;
        char item;
    } known[] = {
        {u"read", isc_tpb_read},
        {u"write", isc_tpb_write},
        {u"read_committed", isc_tpb_read_committed},
        {u"rec_version", isc_tpb_rec_version},
        {u"no_rec_version", isc_tpb_no_rec_version},
        {u"consistency", isc_tpb_consistency},
        {u"concurrency", isc_tpb_concurrency},
        {u"wait", isc_tpb_wait},
        {u"nowait", isc_tpb_nowait},
    };
    QByteArray block;
    // The block starts with its version byte; an empty list gives just that byte.
    block.append(static_cast<char>(isc_tpb_version3));
    for (const QString& text : items) {
        const QString name = text.trimmed().toLower();
        if (name.startsWith(u"lock_timeout=")) {
            // Seconds a waiting transaction waits for a lock before it fails.
            bool ok = false;
            // mid(13) skips the 13 characters of "lock_timeout=". Seconds from 1 to 32767 fit in
            // two bytes, written low byte first: 300 gives length 2, then 0x2C, 0x01.
            const uint seconds = name.mid(13).toUInt(&ok);
            if (!ok || seconds == 0 || seconds > 32767)
                throw DatabaseError(QStringLiteral("Неверный параметр транзакции «%1»").arg(text), 0);
            block.append(static_cast<char>(isc_tpb_lock_timeout));
            block.append(static_cast<char>(2));
            block.append(static_cast<char>(seconds & 0xFF));
            block.append(static_cast<char>(seconds >> 8));
            continue;
        }
        // Names match whole after trimming and lowercasing, so " Read " counts as read; each found
        // item is appended as its one byte, in the order given.
        const auto found = std::find_if(std::begin(known), std::end(known),
                                        [&](const auto& k) { return name == QStringView(k.name); });
        if (found == std::end(known))
            throw DatabaseError(QStringLiteral("Неизвестный параметр транзакции «%1»").arg(text), 0);
        block.append(found->item);
    }
    return block;
}
