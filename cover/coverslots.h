#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "platform/picture.h"

namespace lum {

// The picture of a slot. A picture from a file keeps the file's bytes, from which printing
// decodes it again at the size it needs, and a small copy for the screen; a picture pasted
// from the clipboard keeps the image itself. Copies share their data.
class SlotPicture {
public:
    // Longest side of the copy kept for the screen, in device pixels: enough for the widest
    // panel at twice the design size.
    static constexpr int kScreenSide = 1024;

    bool isNull() const { return m_screen.isNull(); }
    // The picture's size in pixels as stored (what recognition looks at).
    QSize size() const { return m_size; }
    // The copy for the screen (long side at most kScreenSide).
    const QImage &screenImage() const { return m_screen; }
    // The picture at full quality for a target of that many device pixels: never larger
    // than the picture itself, scaled down (aspect kept) to fit the target when it is
    // larger. Null when the data cannot be decoded any more.
    QImage imageFor(QSize target) const;
    // Bytes held beyond the screen copy.
    qint64 heldBytes() const;

    // Reads a file. On failure the picture is null and error says why.
    static SlotPicture fromFile(const QString &path, PictureError *error);
    static SlotPicture fromImage(const QImage &image);

private:
    QByteArray m_data;   // the file's bytes
    QString m_extension;
    QImage m_image;      // a pasted picture
    QImage m_screen;
    QSize m_size;
};

// Texts the slots show in the status bar.
extern const QString kInvalidFormatText;  // "Ungültiges Format..."

// The front slot (side 1) and the back slot (side 2), with the text of their status panels,
// and every command that fills, moves or empties them.
class CoverSlots {
public:
    struct Slot {
        SlotPicture picture;
        QString status;  // status panel text: the file's full path, the format message or empty
        bool hasPicture() const { return !picture.isNull(); }
    };

    // Loads that went wrong for another reason than an unreadable format (a missing file,
    // damaged data); the slots keep what they had. The window reports them.
    struct Failure {
        QString path;
        PictureError error = PictureError::None;
    };

    Slot &slot(int side) { return m_slots[side == 2 ? 1 : 0]; }
    const Slot &slot(int side) const { return m_slots[side == 2 ? 1 : 0]; }
    bool anyPicture() const { return slot(1).hasPicture() || slot(2).hasPicture(); }

    // Loads path for side (1 front, 2 back): into that slot, or, with recognition, into the
    // slot its shape asks for (square: front, anything else: back). An unreadable format
    // empties the slot of side and puts the format message into its status.
    // Returns the side that received the picture, 0 when nothing was loaded.
    int load(const QString &path, int side, bool recognise);

    // The files chosen in the file list for side: the first for side, the second for the
    // other side (with recognition both are placed by shape); further files are ignored.
    void loadChosen(const QStringList &files, int side, bool recognise);
    // Files dropped on the panel of side: one file for that side, two or more for the front
    // and the back; further files are ignored.
    void loadDropped(const QStringList &files, int side, bool recognise);

    // A picture pasted into side; the status stays as it was.
    void paste(int side, const QImage &image);
    void swap();
    // The picture and status of from go to the other slot (an empty one empties it).
    void copy(int from);
    void empty(int side);
    void emptyBoth();

    // The failures since the last call, oldest first.
    QList<Failure> takeFailures();

    // The recognition rule: exactly square pictures are fronts.
    static int sideByShape(QSize size) { return size.width() == size.height() ? 1 : 2; }

private:
    Slot m_slots[2];
    QList<Failure> m_failures;
};

} // namespace lum
