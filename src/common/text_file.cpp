/*
 * Reads and writes whole text files as lists of lines, decoding from and encoding to code page
 * 1251.
 */
#include "common/text_file.h"

#include "common/codepages.h"
#include "common/file_io.h"

QStringList readTextLines(const QString& path)
{
    const QString text = decodeText(CodePage::Cp1251, readWholeFile(path));
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            // A CR followed by an LF ends just one line: "a\r\nb" gives two lines, not a blank one
            // between them.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    // A trailing ending adds no empty last line: "a\r\n" gives just "a".
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

void writeTextLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encodeTextExactly(CodePage::Cp1251, line);
        bytes += "\r\n";
    }
    writeWholeFile(path, bytes);
}
