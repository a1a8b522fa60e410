/*
 * Builds a DatabaseError from the client library's status vector. The message lines come from
 * fb_interpret, the first code from the vector's second word, and every error code from walking
 * the vector's clusters.
 */
#include "db/database_error.h"

#include "common/codepages.h"

#include <QStringList>
#include <ibase.h>
#include <type_traits>

// StatusVector in the header is laid out on these: intptr_t words, 20 of them.
static_assert(std::is_same_v<ISC_STATUS, intptr_t>);
static_assert(ISC_STATUS_LENGTH == 20);

namespace {

// The codes of the vector's error clusters; a lock time-out, say, comes
// second, after the lock conflict.
std::vector<long> errorCodes(const StatusVector& status)
{
    std::vector<long> codes;
    const ISC_STATUS* word = status.data();
    const ISC_STATUS* end = word + ISC_STATUS_LENGTH;
    // Each cluster is a kind word, then its argument. A C-string kind carries a length and a
    // pointer, so two words are skipped.
    while (word < end && *word != isc_arg_end) {
        const ISC_STATUS kind = *word++;
        if (kind == isc_arg_cstring) {
            word += 2;
            continue;
        }
        if (word < end && kind == isc_arg_gds)
            codes.push_back(static_cast<long>(*word));
        ++word;
    }
    return codes;
}

} // namespace

ServerSilent::ServerSilent(std::chrono::milliseconds waited)
    : DatabaseError(QStringLiteral("Сервер не ответил за %1 с, связь с ним прервана.")
                        .arg(std::chrono::duration_cast<std::chrono::seconds>(waited).count()),
                    isc_network_error)
{
}

bool DatabaseError::lockTimedOut() const
{
    return has(isc_lock_timeout);
}

void check(const StatusVector& status)
{
    if (!status.failed())
        return;
    QStringList lines;
    const ISC_STATUS* cursor = status.data();
    char buffer[1024];
    // Each call puts one message into the buffer, moves cursor past its cluster and returns the
    // message's length; it returns 0 after the last.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << decodeText(CodePage::Cp1251, QByteArray(buffer));
    throw DatabaseError(lines.join(u'\n'), static_cast<long>(status.data()[1]), errorCodes(status));
}
