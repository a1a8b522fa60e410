#include "common/codepages.h"

#include "common/terminal_error.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <vector>

namespace {

// Qt's ICU backend knows these names; QStringConverter::encodingForName does not.
const char* codecName(CodePage page)
{
    return page == CodePage::Cp1251 ? "windows-1251" : "IBM866";
}

// Both code pages are single-byte and keep no state, so each is a table
// made once from Qt's converter: the character of every byte, and the byte
// of every character that goes there and back. Making a converter for each
// text cost more than converting it, thousands of times at a start.
struct CodePageTable {
    std::array<char16_t, 256> characters {};
    // By UTF-16 unit; -1 where the code page has no byte.
    std::vector<qint16> bytes = std::vector<qint16>(0x10000, -1);
};

CodePageTable makeTable(CodePage page)
{
    QStringDecoder decoder(codecName(page));
    if (!decoder.isValid())
        throw TerminalError(QStringLiteral("Кодировка %1 недоступна.").arg(QLatin1String(codecName(page))));
    QByteArray every(256, '\0');
    for (int b = 0; b < 256; ++b)
        every[b] = static_cast<char>(b);
    const QString decoded = decoder.decode(every);
    if (decoded.size() != 256)
        throw TerminalError(QStringLiteral("Кодировка %1 не однобайтовая.").arg(QLatin1String(codecName(page))));
    CodePageTable table;
    QStringEncoder encoder(codecName(page));
    for (int b = 0; b < 256; ++b) {
        const char16_t c = decoded.at(b).unicode();
        table.characters[b] = c;
        encoder.resetState();
        const QByteArray back = encoder.encode(QStringView(&c, 1));
        if (!encoder.hasError() && back.size() == 1 && static_cast<uchar>(back[0]) == b)
            table.bytes[c] = static_cast<qint16>(b);
    }
    return table;
}

const CodePageTable& tableOf(CodePage page)
{
    // Each made the first time its page is used.
    if (page == CodePage::Cp1251) {
        static const CodePageTable cp1251 = makeTable(CodePage::Cp1251);
        return cp1251;
    }
    static const CodePageTable cp866 = makeTable(CodePage::Cp866);
    return cp866;
}

} // namespace

QByteArray encodeText(CodePage page, const QString& text, bool* lossless)
{
    const CodePageTable& table = tableOf(page);
    QByteArray bytes;
    bytes.reserve(text.size());
    bool exact = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qint16 byte = table.bytes[text.at(i).unicode()];
        if (byte >= 0) {
            bytes += static_cast<char>(byte);
            continue;
        }
        // '?' is what readers expect; a surrogate pair is one character.
        exact = false;
        bytes += '?';
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            ++i;
    }
    if (lossless)
        *lossless = exact;
    return bytes;
}

QByteArray encodeTextExactly(CodePage page, const QString& text, const QString& field)
{
    bool lossless = true;
    QByteArray bytes = encodeText(page, text, &lossless);
    if (lossless)
        return bytes;
    const QString pageName = page == CodePage::Cp1251 ? QStringLiteral("1251") : QStringLiteral("866");
    // Find the first character that does not survive, to name it.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = text.mid(i, length);
        bool ok = true;
        encodeText(page, piece, &ok);
        if (!ok)
            throw TerminalError(field.isEmpty()
                                    ? QStringLiteral("Символ «%1» нельзя сохранить в кодировке %2.").arg(piece, pageName)
                                    : QStringLiteral("Поле «%1»: символ «%2» нельзя сохранить в кодировке %3. Уберите его и повторите.")
                                          .arg(field, piece, pageName));
        i += length;
    }
    throw TerminalError(QStringLiteral("Текст нельзя сохранить в кодировке %1.").arg(pageName));
}

QString decodeText(CodePage page, const QByteArray& bytes)
{
    const CodePageTable& table = tableOf(page);
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(table.characters[static_cast<uchar>(bytes.at(i))]);
    return text;
}
