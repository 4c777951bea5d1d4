/*
 * Fills, moves and empties the two cover slots, keeping each picture together with its status
 * text. A file is read and decoded once for the screen, and its bytes stay in memory so that
 * imageFor can decode them again at the size a caller asks for. A null screen image marks a
 * picture as absent, so a failed read shows up as a null SlotPicture plus an error. load turns
 * that into a status message or a queued failure, which waits until takeFailures collects it.
 */
#include "cover/coverslots.h"

#include <QFileInfo>

#include "platform/fileread.h"

namespace lum {

const QString kInvalidFormatText = QStringLiteral("Ungültiges Format...");

QImage SlotPicture::imageFor(QSize target) const
{
    if (!m_image.isNull())
        return m_image;
    if (m_data.isEmpty())
        return {};
    // The screen copy is capped at kScreenSide, so a larger size has to come from the kept bytes.
    return readPictureData(m_data, m_extension, target).image;
}

qint64 SlotPicture::heldBytes() const
{
    return m_data.size() + m_image.sizeInBytes();
}

SlotPicture SlotPicture::fromFile(const QString &path, PictureError *error)
{
    SlotPicture p;
    const QString extension = QFileInfo(path).suffix();
    // The bytes are kept for printing, so they are read here rather than by the reader: a
    // regular file only, its head first, and the rest only when the head is a picture's (a
    // film of gigabytes dropped by mistake costs one small read).
    RegularFile file;
    if (file.open(path) != FileReadError::None) {
        *error = PictureError::Unreadable;
        return p;
    }
    if (file.size() > kMaxPictureFileBytes) {
        *error = PictureError::TooLarge;
        return p;
    }
    QByteArray data;
    if (file.readInto(data, kPictureHeadBytes, false) != FileReadError::None) {
        *error = PictureError::Unreadable;
        return p;
    }
    // Only a full head is judged here; a shorter file goes on to the decoder, which decides.
    if (data.isEmpty() || (data.size() == kPictureHeadBytes && recognisePicture(data, extension) == PictureFormat::Unknown)) {
        *error = PictureError::NotAPicture;
        return p;
    }
    if (const FileReadError e = file.readInto(data, kMaxPictureFileBytes, true); e != FileReadError::None) {
        *error = e == FileReadError::TooLarge ? PictureError::TooLarge : PictureError::Unreadable;
        return p;
    }
    PictureResult screen = readPictureData(data, extension, QSize(kScreenSide, kScreenSide));
    // A failed result that names no reason becomes Damaged, so the caller still gets an error.
    if (!screen.ok()) {
        *error = screen.error == PictureError::None ? PictureError::Damaged : screen.error;
        return p;
    }
    *error = PictureError::None;
    // The members are filled only after decoding succeeded; every earlier return hands back a null
    // picture.
    p.m_data = std::move(data);
    p.m_extension = extension;
    p.m_screen = std::move(screen.image);
    p.m_size = screen.originalSize;
    return p;
}

SlotPicture SlotPicture::fromImage(const QImage &image)
{
    SlotPicture p;
    if (image.isNull())
        return p;
    p.m_image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    p.m_size = image.size();
    const QSize fit = fittedSize(image.size(), QSize(kScreenSide, kScreenSide));
    // An image that already fits shares its pixels with the screen copy instead of being scaled.
    p.m_screen = fit == image.size() ? p.m_image : p.m_image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return p;
}

int CoverSlots::load(const QString &path, int side, bool recognise)
{
    PictureError error = PictureError::None;
    SlotPicture picture = SlotPicture::fromFile(path, &error);
    if (picture.isNull()) {
        if (error == PictureError::NotAPicture) {
            empty(side);
            slot(side).status = kInvalidFormatText;
        } else {
            m_failures.append({path, error});
        }
        return 0;
    }
    // Without recognition side stands; with it 1200 x 1200 goes to slot 1 and 1200 x 1199 to slot
    // 2, replacing what was there.
    const int target = recognise ? sideByShape(picture.size()) : side;
    slot(target).picture = std::move(picture);
    slot(target).status = QFileInfo(path).absoluteFilePath();
    return target;
}

void CoverSlots::loadChosen(const QStringList &files, int side, bool recognise)
{
    if (files.isEmpty())
        return;
    // With recognition the side passed here matters only for an unreadable format, whose slot is
    // emptied. Two square pictures both land in front, and the second one stays.
    load(files.at(0), recognise ? 1 : side, recognise);
    if (files.size() > 1)
        load(files.at(1), recognise ? 2 : (side == 1 ? 2 : 1), recognise);
}

void CoverSlots::loadDropped(const QStringList &files, int side, bool recognise)
{
    if (files.size() == 1) {
        load(files.at(0), side, recognise);
        return;
    }
    if (files.size() >= 2) {
        load(files.at(0), 1, recognise);
        load(files.at(1), 2, recognise);
    }
}

void CoverSlots::paste(int side, const QImage &image)
{
    if (!image.isNull())
        slot(side).picture = SlotPicture::fromImage(image);
}

void CoverSlots::swap()
{
    // Whole slots change places, so each status follows its picture.
    std::swap(m_slots[0], m_slots[1]);
}

void CoverSlots::copy(int from)
{
    const int to = from == 1 ? 2 : 1;
    slot(to).picture = slot(from).picture;
    slot(to).status = slot(from).status;
}

void CoverSlots::empty(int side)
{
    slot(side).picture = SlotPicture();
    slot(side).status.clear();
}

void CoverSlots::emptyBoth()
{
    empty(1);
    empty(2);
}

QList<CoverSlots::Failure> CoverSlots::takeFailures()
{
    // Handing the list over also clears it, so a failure is reported once.
    return std::exchange(m_failures, {});
}

} // namespace lum
