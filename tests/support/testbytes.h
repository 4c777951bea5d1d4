#pragma once

// Byte builders for file formats the tests write by hand.

#include <QByteArray>

namespace lum::test {

QByteArray le16(quint16 v);
QByteArray le32(quint32 v);

// Appenders for the writers of binary formats: the low bits of v, least or most
// significant byte first.
void put8(QByteArray &b, int v);
void put16le(QByteArray &b, int v);
void put32le(QByteArray &b, qint64 v);
void put16be(QByteArray &b, int v);
void put32be(QByteArray &b, qint64 v);

// A short, valid PCM wave file: mono, 16 bits, 8000 Hz, 0.1 s of a 440 Hz tone.
QByteArray waveFile();

} // namespace lum::test
