#include "viewer/lmUserinfo.h"

#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/codepage.h"
#include "platform/fileread.h"
#include "platform/picture.h"

namespace lum {

QImage loadInformationPicture(const QString &path, QSize fitInto)
{
    if (path.isEmpty())
        return {};
    PictureReadOptions options;
    options.maxFileBytes = kMaxInformationPictureBytes;
    const PictureResult r = readPicture(path, fitInto, options);
    return r.ok() ? r.image : QImage();
}

QString decodeInformationText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    QString text;
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(view.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        text = utf16.decode(view.sliced(2));
    } else {
        const bool bom = view.startsWith("\xEF\xBB\xBF");
        if (bom)
            view = view.sliced(3);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(view);
        // A mark followed by broken UTF-8 is still not Windows-1252 text with "ï»¿" in front.
        if (utf8.hasError() && !bom)
            text = decodeCp1252(bytes);
    }
    // A Windows text field ends its text at a NUL. Control characters would each be laid out
    // as a glyph of their own, and a long run of them costs the text layout seconds.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F)
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

std::optional<QString> loadInformationText(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const FileRead file = readRegularFile(path, kMaxInformationTextBytes);
    if (!file.ok())
        return std::nullopt;
    return decodeInformationText(file.data);
}

namespace {

// A word longer than this has no place to break in the frame: such text is broken anywhere,
// since the layout's search for word boundaries grows with the square of a word's length.
constexpr qsizetype kLongestWord = 256;

bool hasLongWord(const QString &text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWord)
            return true;
    }
    return false;
}

} // namespace

TfrmUserinfo::TfrmUserinfo(const QString &title, const QString &picturePath, const QString &textPath,
                           QWidget *parent, double screenFactor, QSize logoArea)
    : ViewerDialog(parent, screenFactor)
{
    setTitle(QStringLiteral("Informationen"));
    setCloseHint(QStringLiteral("Schließen"));
    QWidget *c = content();

    imBild = new QLabel(c);
    imBild->setObjectName(QStringLiteral("imBild"));
    imBild->setFixedSize(kInformationFrame);
    imBild->setAlignment(Qt::AlignCenter);
    moText = new QPlainTextEdit(c);
    moText->setObjectName(QStringLiteral("moText"));
    moText->setReadOnly(true);
    moText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    moText->setFixedWidth(kInformationFrame.width());
    moText->setMinimumHeight(gap(120));
    btnSchliessen = new QPushButton(QStringLiteral("Schließen"), c);
    btnSchliessen->setObjectName(QStringLiteral("btnSchliessen"));
    btnSchliessen->setDefault(true);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnSchliessen);
    auto *layout = new QVBoxLayout(c);
    layout->setContentsMargins(gap(11), gap(11), gap(11), gap(8));
    layout->setSpacing(gap(8));
    layout->addWidget(imBild);
    layout->addWidget(moText);
    layout->addLayout(buttonRow);

    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);

    // One decode for both windows: at the logo's size when there is a logo, the frame's
    // otherwise.
    const bool logo = logoArea.isValid() && !logoArea.isEmpty();
    QImage picture = loadInformationPicture(picturePath, logo ? logoArea : kInformationFrame);
    m_loaded = !picture.isNull();
    if (!m_loaded) {
        imBild->setText(title);
    } else {
        if (logo)
            m_logo = picture;
        if (picture.width() > kInformationFrame.width() || picture.height() > kInformationFrame.height())
            picture = picture.scaled(kInformationFrame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        imBild->setPixmap(QPixmap::fromImage(picture));
    }
    const std::optional<QString> text = loadInformationText(textPath);
    if (text && hasLongWord(*text))
        moText->setWordWrapMode(QTextOption::WrapAnywhere);
    moText->setPlainText(text ? *text : title);
    moText->moveCursor(QTextCursor::Start);

    setContentSize(layout->sizeHint());
}

QImage TfrmUserinfo::takeLogo()
{
    return std::exchange(m_logo, QImage());
}

} // namespace lum
