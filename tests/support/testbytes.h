#pragma once

// Byte builders for file formats the tests write by hand.

#include <QByteArray>

namespace lum::test {

QByteArray le16(quint16 v);
QByteArray le32(quint32 v);

// A short, valid PCM wave file: mono, 16 bits, 8000 Hz, 0.1 s of a 440 Hz tone.
QByteArray waveFile();

} // namespace lum::test
