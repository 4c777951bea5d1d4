#include "tests/support/testbytes.h"

#include <cmath>

namespace lum::test {

QByteArray le16(quint16 v)
{
    const char b[] = {char(v), char(v >> 8)};
    return QByteArray(b, 2);
}

QByteArray le32(quint32 v)
{
    const char b[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(b, 4);
}

void put8(QByteArray &b, int v)
{
    b.append(char(v & 0xff));
}

void put16le(QByteArray &b, int v)
{
    put8(b, v);
    put8(b, v >> 8);
}

void put32le(QByteArray &b, qint64 v)
{
    put16le(b, int(v));
    put16le(b, int(v >> 16));
}

void put16be(QByteArray &b, int v)
{
    put8(b, v >> 8);
    put8(b, v);
}

void put32be(QByteArray &b, qint64 v)
{
    put16be(b, int(v >> 16));
    put16be(b, int(v));
}

QByteArray waveFile()
{
    QByteArray samples;
    for (int i = 0; i < 800; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / 8000.0));
        samples.append(le16(quint16(v)));
    }
    return "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000)
        + le16(2) + le16(16) + "data" + le32(samples.size()) + samples;
}

} // namespace lum::test
