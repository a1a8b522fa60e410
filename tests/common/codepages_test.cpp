// The code page tables convert exactly as Qt's own converter does, for every
// byte and every character of the Basic Multilingual Plane.
#include "common/codepages.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

TEST(CodePages, ConvertAsQtsConverterForEveryByteAndCharacter)
{
    const struct {
        CodePage page;
        const char* name;
    } pages[] = {{CodePage::Cp1251, "windows-1251"}, {CodePage::Cp866, "IBM866"}};
    for (const auto& p : pages) {
        QByteArray every(256, '\0');
        for (int b = 0; b < 256; ++b)
            every[b] = static_cast<char>(b);
        QStringDecoder decoder(p.name);
        EXPECT_EQ(decodeText(p.page, every), decoder.decode(every)) << p.name;

        int differences = 0;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const char16_t unit = static_cast<char16_t>(c);
            QStringEncoder encoder(p.name);
            const QByteArray expected = encoder.encode(QStringView(&unit, 1));
            bool lossless = true;
            const QByteArray got = encodeText(p.page, QString(QChar(unit)), &lossless);
            if (lossless != !encoder.hasError() || (lossless && got != expected) || (!lossless && got != "?"))
                ++differences;
        }
        EXPECT_EQ(differences, 0) << p.name;
    }
    // A character outside the plane is one '?', as is a lone surrogate.
    bool lossless = true;
    EXPECT_EQ(encodeText(CodePage::Cp1251, QStringLiteral("а😀б") + QChar(0xD800), &lossless), QByteArray("\xE0?\xE1?"));
    EXPECT_FALSE(lossless);
}
