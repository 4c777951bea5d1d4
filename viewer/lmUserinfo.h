#pragma once

// The producer's own window: the information picture above the information text.

#include <optional>

#include <QImage>

#include "viewer/viewerdialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lum {

constexpr QSize kInformationFrame{400, 300};

// What a disc may make the viewer read for its information window: a producer's logo and a
// few pages of text are far below these; anything above is refused like an unreadable file.
constexpr qint64 kMaxInformationPictureBytes = 64 * 1024 * 1024;
constexpr qint64 kMaxInformationTextBytes = 256 * 1024;

// The picture fitted into fitInto (decoded at that size where the format allows, so that no
// picture of full size is kept), when the file is a regular file of at least one byte and at
// most kMaxInformationPictureBytes that decodes; otherwise a null image.
QImage loadInformationPicture(const QString &path, QSize fitInto);

// The text of a regular file of at most kMaxInformationTextBytes (decodeInformationText);
// nothing when the file cannot be read or is larger.
std::optional<QString> loadInformationText(const QString &path);
// UTF-16 when a byte-order mark says so, UTF-8 when the bytes are valid UTF-8 (a mark is
// dropped), otherwise Windows-1252. As a Windows text field shows it: the text ends at its
// first NUL, other control characters than tab and line ends show as U+FFFD.
QString decodeInformationText(const QByteArray &bytes);

class TfrmUserinfo : public ViewerDialog {
    Q_OBJECT
public:
    // title stands in for a picture or text that cannot be read. With a valid logoArea the
    // picture is decoded to fit that area too and kept for takeLogo; the window itself keeps
    // only the picture fitted into its frame.
    TfrmUserinfo(const QString &title, const QString &picturePath, const QString &textPath,
                 QWidget *parent = nullptr, double screenFactor = defaultScreenFactor(),
                 QSize logoArea = QSize());

    bool pictureLoaded() const { return m_loaded; }
    // The picture for the start logo (fitted into logoArea), once; null when there is none.
    QImage takeLogo();

    QLabel *imBild = nullptr;
    QPlainTextEdit *moText = nullptr;
    QPushButton *btnSchliessen = nullptr;

private:
    bool m_loaded = false;
    QImage m_logo;
};

} // namespace lum
