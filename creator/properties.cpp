/*
 * Fills a dialog with the properties of one or several paths. What can be read at once is set in
 * the constructor; if a real folder is among the paths, a worker thread adds up the contents and
 * posts the totals back to counted(), which runs in the dialog's own thread. The worker shares
 * only m_stop with the dialog and touches no widget. The destructor sets that flag and waits, so
 * the worker never outlives the dialog.
 */
#include "creator/properties.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "platform/fileops.h"
#include "platform/folderlist.h"

namespace lum {

namespace {

// Fixed to German so that numbers and dates match the German labels whatever the system locale is.
const QLocale &german()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

// An invalid time is an expected case: not every file system records when a file was created.
QString dateText(const QDateTime &t)
{
    return t.isValid() ? german().toString(t, QStringLiteral("dddd, d. MMMM yyyy, HH:mm:ss")) : QStringLiteral("unbekannt");
}

// PlainText matters because file names end up in these labels: a name such as "<b>x</b>" would
// otherwise be taken for rich text.
QLabel *value(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}

} // namespace

QString propertiesSizeText(qint64 bytes)
{
    return folderSizeText(bytes) + QStringLiteral(" (") + german().toString(bytes) + QStringLiteral(" Bytes)");
}

// An empty list is tolerated: paths.value(0) then gives an empty string and the dialog shows "0
// Objekte".
TfrmEigenschaften::TfrmEigenschaften(const QStringList &paths, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEigenschaften"));
    setMinimumWidth(380);
    lblName = value(this, "lblName");
    lblTyp = value(this, "lblTyp");
    lblOrt = value(this, "lblOrt");
    lblGroesse = value(this, "lblGroesse");
    lblInhalt = value(this, "lblInhalt");
    lblGeaendert = value(this, "lblGeaendert");
    lblErstellt = value(this, "lblErstellt");
    btnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    btnSchliessen->setObjectName(QStringLiteral("btnSchliessen"));
    btnSchliessen->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), lblName);
    form->addRow(QStringLiteral("Typ:"), lblTyp);
    form->addRow(QStringLiteral("Ort:"), lblOrt);
    form->addRow(QStringLiteral("Größe:"), lblGroesse);
    form->addRow(QStringLiteral("Inhalt:"), lblInhalt);
    form->addRow(QStringLiteral("Geändert:"), lblGeaendert);
    form->addRow(QStringLiteral("Erstellt:"), lblErstellt);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSchliessen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);

    bool anyFolder = false;
    qint64 fileBytes = 0;
    for (const QString &p : paths) {
        const QFileInfo fi(p);
        // isDir follows links, so a link to a folder has to be excluded explicitly; it is treated
        // like a file and its target is not counted.
        anyFolder = anyFolder || (fi.isDir() && !fi.isSymLink());
        // A link counts with the length of its target path in bytes, not with the size of the
        // target: a link to "/tmp/a" adds 6. The worker below uses the same rule, and the two must
        // stay alike.
        if (!fi.isDir() || fi.isSymLink())
            fileBytes += fi.isSymLink() ? fi.symLinkTarget().toUtf8().size() : fi.size();
    }
    const QFileInfo first(paths.value(0));
    lblOrt->setText(QDir::toNativeSeparators(first.absolutePath()));
    if (paths.size() == 1) {
        setWindowTitle(QStringLiteral("Eigenschaften von \"%1\"").arg(first.fileName()));
        lblName->setText(first.fileName());
        // Asked before isDir, which is also true for a link to a folder.
        if (first.isSymLink())
            lblTyp->setText(QStringLiteral("Verknüpfung auf \"%1\"").arg(first.symLinkTarget()));
        else if (first.isDir())
            lblTyp->setText(QStringLiteral("Ordner"));
        else
            lblTyp->setText(QMimeDatabase().mimeTypeForFile(first).comment());
        lblGeaendert->setText(dateText(first.lastModified()));
        lblErstellt->setText(dateText(first.birthTime()));
    } else {
        setWindowTitle(QStringLiteral("Eigenschaften"));
        lblName->setText(QStringLiteral("%1 Objekte").arg(paths.size()));
        lblTyp->setText(QStringLiteral("Mehrere Objekte"));
        lblGeaendert->setText(QStringLiteral("–"));
        lblErstellt->setText(QStringLiteral("–"));
    }
    // On this path no worker starts and sizeCounted is never emitted, so a caller has to ask
    // sizeKnown() before waiting for the signal.
    if (!anyFolder) {
        lblGroesse->setText(propertiesSizeText(fileBytes));
        lblInhalt->setText(paths.size() == 1 ? QStringLiteral("–") : QStringLiteral("%1 Dateien").arg(paths.size()));
        m_known = true;
        return;
    }
    lblGroesse->setText(QStringLiteral("wird ermittelt …"));
    lblInhalt->setText(QStringLiteral("wird ermittelt …"));
    m_worker = QThread::create([this, paths] {
        qint64 bytes = 0;
        int files = 0, folders = 0;
        for (const QString &p : paths) {
            const QFileInfo fi(p);
            if (fi.isDir() && !fi.isSymLink()) {
                const FolderContent c = countFolder(p, &m_stop);
                bytes += c.bytes;
                files += c.files;
                // With several entries selected, each selected folder counts itself besides its
                // contents: two folders with counts of 3 and 2 give 7. A folder selected alone
                // shows just its contents, 3.
                folders += c.folders + (paths.size() > 1 ? 1 : 0);
            } else {
                bytes += fi.isSymLink() ? fi.symLinkTarget().toUtf8().size() : fi.size();
                ++files;
            }
        }
        // The queued call brings the result to the dialog's thread, where the labels may be
        // changed. If the dialog goes away first, Qt discards the pending call along with it.
        if (!m_stop.load())
            QMetaObject::invokeMethod(this, [this, bytes, files, folders] { counted(bytes, files, folders); },
                                      Qt::QueuedConnection);
    });
    m_worker->start();
}

// The worker uses m_stop through this, so it must have ended before the members are destroyed. The
// thread has no parent and is therefore deleted here, after wait(), since a running QThread must
// not be deleted.
TfrmEigenschaften::~TfrmEigenschaften()
{
    if (m_worker) {
        m_stop.store(true);
        m_worker->wait();
        delete m_worker;
    }
}

void TfrmEigenschaften::counted(qint64 bytes, int files, int folders)
{
    lblGroesse->setText(propertiesSizeText(bytes));
    lblInhalt->setText(QStringLiteral("%1 %2, %3 %4")
                           .arg(files)
                           .arg(files == 1 ? QStringLiteral("Datei") : QStringLiteral("Dateien"))
                           .arg(folders)
                           .arg(QStringLiteral("Ordner")));
    // Set before the signal, so that a receiver asking sizeKnown() already gets true.
    m_known = true;
    emit sizeCounted();
}

} // namespace lum
