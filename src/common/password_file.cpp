/*
 * psw.txt holds a 15-byte header and the password XORed with a keystream keyed by that header; the
 * whole is XORed again with a keystream keyed by OuterKey. Reading undoes the outer layer, then
 * uses the header to undo the inner one. The Keystream is restarted for each layer, so its earlier
 * state never matters.
 */
#include "common/password_file.h"

#include "common/file_io.h"
#include "common/keystream.h"

namespace {
constexpr int HeaderLength = 15;
const QByteArray OuterKey = QByteArrayLiteral("KKKLLLMMMNNNPPP");

// XORs the outer layer on or off: the keystream's first n values are
// skipped, the next n are applied.
void applyOuterLayer(Keystream& keystream, QByteArray& bytes)
{
    // Skipping bytes.size() values ties the applied part to the length; the same length on reading
    // gives the same values, so applying twice restores the bytes.
    keystream.StartKeystream(OuterKey);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        keystream.NextKeystreamByte();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ keystream.NextKeystreamByte());
}
} // namespace

QByteArray OpenInnerLayer(Keystream& keystream, QByteArray inner)
{
    // Input under 15 bytes keys from the time instead, and mid(15) returns an empty password.
    keystream.StartKeystream(inner.left(HeaderLength));
    for (qsizetype i = HeaderLength; i < inner.size(); ++i)
        inner[i] = static_cast<char>(static_cast<unsigned char>(inner[i]) ^ keystream.NextKeystreamByte());
    return inner.mid(HeaderLength);
}

QByteArray formPasswordFile(Keystream& keystream, const QByteArray& password)
{
    // An empty key makes StartKeystream key from the current time and return that stamp, which
    // becomes the header, so two files for one password differ.
    QByteArray inner = keystream.StartKeystream(QByteArray());
    for (const char byte : password)
        inner.append(static_cast<char>(static_cast<unsigned char>(byte) ^ keystream.NextKeystreamByte()));
    applyOuterLayer(keystream, inner);
    return inner;
}

QByteArray readPasswordBytes(Keystream& keystream, QByteArray fileBytes)
{
    applyOuterLayer(keystream, fileBytes);
    return OpenInnerLayer(keystream, fileBytes);
}

QByteArray readPasswordFile(Keystream& keystream, const QString& path)
{
    return readPasswordBytes(keystream, readWholeFile(path));
}

void writePasswordFile(Keystream& keystream, const QString& path, const QByteArray& password)
{
    // The file opens to the password for anyone who knows the scrambling.
    writeWholeFile(path, formPasswordFile(keystream, password), FileAccess::OwnerOnly);
}
