#include "cover/filelist.h"

#include <memory>

#include <QFileDialog>
#include <QFutureWatcher>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

#include "cover/Unit1.h"
#include "platform/dialogrunner.h"
#include "platform/picture.h"

namespace lum {

namespace {

struct FormatEntry {
    const char *name;
    const char *extensions;
};

// The formats of the picture reader; the first five are the ones a Windows picture dialog
// offers, the others follow.
const FormatEntry kFormats[] = {
    {"JPEG-Bild", "jpg jpeg jpe jfif"},
    {"Bitmap", "bmp dib rle"},
    {"Symbol", "ico"},
    {"Erweiterte Metadatei", "emf"},
    {"Metadatei", "wmf"},
    {"PNG-Bild", "png"},
    {"GIF-Bild", "gif"},
    {"TIFF-Bild", "tif tiff"},
    {"WebP-Bild", "webp"},
    {"PSD-Bild", "psd pdd"},
    {"PSP-Bild", "psp pspimage tub"},
    {"PCX-Bild", "pcx pcc scr"},
    {"Targa-Bild", "tga vda icb vst win"},
    {"Portable Bitmap", "pbm pgm ppm pnm"},
    {"SGI-Bild", "sgi rgb rgba bw"},
    {"RLA-Bild", "rla rpf"},
    {"Photo-CD-Bild", "pcd"},
    {"CEL-Bild", "cel pic"},
    {"CUT-Bild", "cut"},
    {"EPS-Bild", "eps epsf epsi ps"},
};

QString patterns(const QString &extensions)
{
    QStringList out;
    for (const QString &e : extensions.split(QLatin1Char(' ')))
        out << QStringLiteral("*.") + e;
    return out.join(QLatin1Char(' '));
}

// Shows the picture under the cursor of the file list, fitted into a fixed box. Read on a
// worker, so that walking through a folder of huge pictures never holds up the dialog; a
// picture passed before it is ready is given up.
class Preview : public QLabel {
public:
    explicit Preview(QWidget *parent) : QLabel(parent)
    {
        setFixedSize(180, 180);
        setAlignment(Qt::AlignCenter);
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }
    ~Preview() override { giveUp(); }

    void showPicture(const QString &path)
    {
        giveUp();
        clear();
        setToolTip(QString());
        if (!QFileInfo(path).isFile())
            return;
        const qreal dpr = devicePixelRatioF();
        const QSize box = (size() - QSize(8, 8)) * dpr;
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        m_cancel = cancel;
        auto *watcher = new QFutureWatcher<PictureResult>(this);
        connect(watcher, &QFutureWatcher<PictureResult>::finished, this, [this, watcher, cancel, dpr] {
            watcher->deleteLater();
            if (*cancel)
                return;
            const PictureResult r = watcher->result();
            if (!r.ok()) {
                setText(QStringLiteral("(keine Vorschau)"));
                return;
            }
            QPixmap pm = QPixmap::fromImage(r.image);
            pm.setDevicePixelRatio(dpr);
            setPixmap(pm);
            setToolTip(QStringLiteral("%1 × %2").arg(r.originalSize.width()).arg(r.originalSize.height()));
        });
        watcher->setFuture(QtConcurrent::run([path, box, cancel] {
            PictureReadOptions options;
            options.cancel = cancel.get();
            return readPicture(path, box, options);
        }));
    }

private:
    void giveUp()
    {
        if (m_cancel)
            *m_cancel = true;
        m_cancel.reset();
    }

    std::shared_ptr<std::atomic<bool>> m_cancel;  // of the picture being read
};

} // namespace

const QStringList &coverPictureExtensions()
{
    static const QStringList all = [] {
        QStringList out;
        for (const FormatEntry &f : kFormats)
            out += QString::fromLatin1(f.extensions).split(QLatin1Char(' '));
        return out;
    }();
    return all;
}

QStringList coverPictureFilters()
{
    QStringList filters;
    filters << QStringLiteral("Alle Bilddateien (%1)").arg(patterns(coverPictureExtensions().join(QLatin1Char(' '))));
    for (const FormatEntry &f : kFormats)
        filters << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(f.name), patterns(QString::fromLatin1(f.extensions)));
    return filters;
}

QStringList choosePictureFiles(QWidget *parent, const FileListState &state)
{
    QFileDialog dialog(parent, QStringLiteral("Öffnen"));
    // Our own dialog, so that it is German and shows the preview on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(coverPictureFilters());
    dialog.setSizeGripEnabled(true);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Ö&ffnen"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    if (!state.startFolder.isEmpty() && QFileInfo(state.startFolder).isDir())
        dialog.setDirectory(state.startFolder);
    if (!state.proposedName.isEmpty())
        dialog.selectFile(QFileInfo(state.proposedName).fileName());

    // The preview goes right of the file list (row 1 of the dialog's grid holds the list).
    auto *preview = new Preview(&dialog);
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        grid->addWidget(preview, 1, grid->columnCount(), 1, 1, Qt::AlignTop);
        QSize size = dialog.sizeHint().expandedTo(QSize(720, 420));
        // On a small screen it stays within the screen, its frame included.
        if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
        dialog.resize(size);
    }
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString &path) { preview->showPicture(path); });

    if (runDialog(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace lum
