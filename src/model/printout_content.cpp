/*
 * Builds the printout heading from the login and the time, and splits a note into its lines.
 */
#include "model/printout_content.h"

#include "common/time_formats.h"

QString printoutHeading(const QString& login, const QDateTime& when, const QLocale& locale)
{
    return QStringLiteral("<< %1 >>   %2 / %3%4%5")
        .arg(login, when.toString(QStringLiteral("dd.MM.yyyy")), when.toString(QStringLiteral("HH")),
             timeSeparator(locale), when.toString(QStringLiteral("mm")));
}

QStringList noteLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    // "a\n" splits into "a" and ""; only the final empty entry is dropped, so "a\n\n" keeps one
    // empty line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
