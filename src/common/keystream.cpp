/*
 * A 128-byte shift register: StartKeystream puts the key in positions 1 to 15 and each position's
 * own number in 16 to 128, then discards 128 outputs. Each later value is the sum of the tap
 * positions modulo 255, shifted in at position 1, so two Keystreams started with the same key give
 * the same sequence.
 */
#include "common/keystream.h"

#include <QDateTime>

namespace {
constexpr int KeyLength = 15;
constexpr int RegisterSize = 128;
// Register positions (1-based) that feed each new value.
constexpr std::array<int, 12> Taps {1, 3, 5, 7, 11, 13, 17, 19, 23, 29, 36, 127};
} // namespace

QByteArray Keystream::timeStampKey()
{
    // Year, month, hour, minute, second, millisecond: no day, as the format always had.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMhhmmsszzz")).toLatin1();
}

QByteArray Keystream::StartKeystream(const QByteArray& key)
{
    for (int k = KeyLength + 1; k <= RegisterSize; ++k)
        KeyRegister[k - 1] = static_cast<std::uint8_t>(k);
    // A key shorter than 15 bytes, empty included, is replaced by the 15-character time stamp, so
    // at always has 15 bytes to read.
    const QByteArray used = key.size() >= KeyLength ? key : timeStampKey();
    for (int k = 1; k <= KeyLength; ++k)
        KeyRegister[k - 1] = static_cast<std::uint8_t>(used.at(k - 1));
    for (int i = 0; i < RegisterSize; ++i)
        NextKeystreamByte();
    return used;
}

int Keystream::NextKeystreamByte()
{
    int sum = 0;
    for (int position : Taps)
        sum += KeyRegister[position - 1];
    // Twelve taps of at most 255 sum to at most 3060; a sum of 255 gives 0.
    const int s = sum % 255;
    for (int k = RegisterSize - 1; k >= 1; --k)
        KeyRegister[k] = KeyRegister[k - 1];
    KeyRegister[0] = static_cast<std::uint8_t>(s);
    return s;
}
