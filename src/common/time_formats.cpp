/*
 * Derives time formats from the locale's own format strings by scanning them one character at a
 * time, treating text between single quotes as literal.
 */
#include "common/time_formats.h"

namespace {
constexpr QChar Quote = u'\'';
constexpr QChar ZoneLetter = u't';
} // namespace

QString timeOfDayFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // Quotes stay in the result; the quoted state only decides whether a 't' is the zone field
        // or literal text.
        if (c == Quote)
            quoted = !quoted;
        if (!quoted && c == ZoneLetter)
            continue;
        result += c;
    }
    return result.trimmed();
}

QString timeSeparator(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    qsizetype hoursEnd = 0;
    while (hoursEnd < format.size() && format.at(hoursEnd) != u'h' && format.at(hoursEnd) != u'H')
        ++hoursEnd;
    while (hoursEnd < format.size() && (format.at(hoursEnd) == u'h' || format.at(hoursEnd) == u'H'))
        ++hoursEnd;
    const qsizetype minutes = format.indexOf(u'm', hoursEnd);
    // Takes the text between the hour letters and the first 'm' after them, so "HH.mm" gives "."
    // and quotes are dropped. No 'm', or nothing between, falls back to ":".
    QString separator = minutes < 0 ? QString() : format.mid(hoursEnd, minutes - hoursEnd);
    separator.remove(Quote);
    return separator.isEmpty() ? QStringLiteral(":") : separator;
}
