#include "creator/lmcFertigstellen.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/strings.h"
#include "creator/accelerators.h"
#include "creator/creatorimages.h"
#include "platform/screen.h"

namespace lum {

namespace {

void setBold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

QString findingText(const ProjectFinding &f)
{
    using Kind = ProjectFinding::Kind;
    switch (f.kind) {
    case Kind::SeriesNoFolder:
        return fillEach(R"(Serie "%s": Der Ordner "%s" ist nicht vorhanden!)", {f.series, f.path});
    case Kind::SeriesReservedFolder:
        return fillEach(R"(Serie "%s": Der Ordner "%s" ist für die Dateien von Lumerando reserviert!)", {f.series, f.path});
    case Kind::SeriesDotsFolder:
        return fillEach(R"(Serie "%s": Der Ordner "%s" enthält einen Ordnernamen aus Punkten und kann nicht verwendet werden!)", {f.series, f.path});
    case Kind::SeriesEmpty:
        return fillEach(R"(Serie "%s": Der Ordner "%s" enthält keine Dateien!)", {f.series, f.path});
    case Kind::IconMissing:
        return fillEach(R"(Darstellung: Die Symboldatei "%s" ist nicht vorhanden!)", {f.path});
    case Kind::IconInvalid:
        return fillEach(R"(Darstellung: Die Symboldatei "%s" hat ein ungültiges Dateiformat!)", {f.path});
    case Kind::TextFileNotSet:
        return QStringLiteral("Darstellung: Es wurde keine Textdatei festgelegt!");
    case Kind::TextFileMissing:
        return fillEach(R"(Darstellung: Die Textdatei "%s" ist nicht vorhanden!)", {f.path});
    case Kind::ImageFileNotSet:
        return QStringLiteral("Darstellung: Es wurde keine Bilddatei festgelegt!");
    case Kind::ImageFileMissing:
        return fillEach(R"(Darstellung: Die Bilddatei "%s" ist nicht vorhanden!)", {f.path});
    }
    return QString();
}

TfrmFertigstellen::TfrmFertigstellen(QWidget *parent, double screenFactor)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_factor(screenFactor > 0 ? screenFactor : defaultScreenFactor())
{
    setObjectName(QStringLiteral("frmFertigstellen"));
    setFixedSize(px(592), px(266));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    lblFertigstellenUeberpruefungsstatus = new QLabel(this);
    lblFertigstellenUeberpruefungsstatus->setObjectName(QStringLiteral("lblFertigstellenUeberpruefungsstatus"));
    setBold(lblFertigstellenUeberpruefungsstatus);
    lvFertigstellenStatus = new QTreeWidget(this);
    lvFertigstellenStatus->setObjectName(QStringLiteral("lvFertigstellenStatus"));
    lvFertigstellenStatus->setColumnCount(1);
    lvFertigstellenStatus->setHeaderLabels({QStringLiteral("Meldung")});
    lvFertigstellenStatus->setHeaderHidden(true);
    lvFertigstellenStatus->setRootIsDecorated(false);
    lvFertigstellenStatus->setItemsExpandable(false);
    lvFertigstellenStatus->setSelectionMode(QAbstractItemView::NoSelection);
    lvFertigstellenStatus->setFocusPolicy(Qt::NoFocus);
    lvFertigstellenStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFertigstellenStatus->setIconSize(QSize(px(16), px(16)));
    lvFertigstellenStatus->setWordWrap(false);
    lvFertigstellenStatus->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lvFertigstellenStatus->header()->setStretchLastSection(false);

    lblFertigstellenAktionNachFertigstellen = new QLabel(this);
    lblFertigstellenAktionNachFertigstellen->setObjectName(QStringLiteral("lblFertigstellenAktionNachFertigstellen"));
    setBold(lblFertigstellenAktionNachFertigstellen);
    const auto radio = [this](QRadioButton *&rb, const char *name) {
        rb = new QRadioButton(this);
        rb->setObjectName(QLatin1String(name));
    };
    radio(rbFertigstellenAktionMeldung, "rbFertigstellenAktionMeldung");
    radio(rbFertigstellenAktionExplorer, "rbFertigstellenAktionExplorer");
    radio(rbFertigstellenAktionLumerando, "rbFertigstellenAktionLumerando");
    radio(rbFertigstellenAktionIsoAbbild, "rbFertigstellenAktionIsoAbbild");
    rbFertigstellenAktionMeldung->setChecked(true);
    cbFertigstellenAutorun = new QCheckBox(this);
    cbFertigstellenAutorun->setObjectName(QStringLiteral("cbFertigstellenAutorun"));
    cbFertigstellenAutorun->setChecked(true);

    btnFertigstellenFertigstellen = new QPushButton(this);
    btnFertigstellenFertigstellen->setObjectName(QStringLiteral("btnFertigstellenFertigstellen"));
    btnFertigstellenFertigstellen->setDefault(true);
    btnFertigstellenAbbrechen = new QPushButton(this);
    btnFertigstellenAbbrechen->setObjectName(QStringLiteral("btnFertigstellenAbbrechen"));
    for (QPushButton *b : {btnFertigstellenFertigstellen, btnFertigstellenAbbrechen})
        b->setMinimumWidth(px(80));

    auto *actions = new QVBoxLayout;
    actions->setContentsMargins(px(8), 0, 0, 0);
    actions->setSpacing(px(1));
    for (QRadioButton *rb : {rbFertigstellenAktionMeldung, rbFertigstellenAktionExplorer, rbFertigstellenAktionLumerando,
                             rbFertigstellenAktionIsoAbbild})
        actions->addWidget(rb);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(px(8));
    bottom->addWidget(cbFertigstellenAutorun);
    bottom->addStretch(1);
    bottom->addWidget(btnFertigstellenFertigstellen);
    bottom->addWidget(btnFertigstellenAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(10), px(8), px(10), px(8));
    layout->setSpacing(px(3));
    layout->addWidget(lblFertigstellenUeberpruefungsstatus);
    layout->addWidget(lvFertigstellenStatus, 1);
    layout->addSpacing(px(4));
    layout->addWidget(lblFertigstellenAktionNachFertigstellen);
    layout->addLayout(actions);
    layout->addSpacing(px(2));
    layout->addLayout(bottom);

    SetCaptions();
    connect(btnFertigstellenFertigstellen, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnFertigstellenAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    checkButtonsOnAccelerator(this);
}

int TfrmFertigstellen::px(int designed) const
{
    return scaledGap(designed, m_factor);
}

void TfrmFertigstellen::SetCaptions()
{
    setWindowTitle(QStringLiteral("Projekt fertigstellen"));
    lblFertigstellenUeberpruefungsstatus->setText(QStringLiteral("Überprüfungsstatus:"));
    lblFertigstellenAktionNachFertigstellen->setText(QStringLiteral("Folgende Aktion nach dem Fertigstellen ausführen:"));
    rbFertigstellenAktionMeldung->setText(QStringLiteral("&Zusammenfassung anzeigen"));
    rbFertigstellenAktionExplorer->setText(QStringLiteral("Projektordner im &Explorer öffnen"));
    rbFertigstellenAktionLumerando->setText(QStringLiteral("&Lumerando sofort starten, um das Projekt zu testen"));
    rbFertigstellenAktionIsoAbbild->setText(QStringLiteral("&ISO-Abbild zum Brennen neben dem Projektordner erstellen"));
    cbFertigstellenAutorun->setText(QStringLiteral("&Automatisch nach dem Einlegen starten"));
    btnFertigstellenFertigstellen->setText(QStringLiteral("Fertigstellen"));
    btnFertigstellenAbbrechen->setText(QStringLiteral("Abbrechen"));
}

void TfrmFertigstellen::AddStatus(ProjectFinding::Severity severity, const QString &text)
{
    auto *item = new QTreeWidgetItem(lvFertigstellenStatus, {text});
    item->setIcon(0, severityImage(int(severity)));
    item->setFlags(Qt::ItemIsEnabled);
}

void TfrmFertigstellen::ShowFindings(const QList<ProjectFinding> &findings, const QString &projectName)
{
    lvFertigstellenStatus->clear();
    for (const ProjectFinding &f : findings)
        AddStatus(f.severity(), findingText(f));
    if (!findings.isEmpty()) {
        AddStatus(ProjectFinding::Severity::Information, QStringLiteral("Bitte korrigieren Sie die betreffenden Einstellungen."));
        btnFertigstellenAbbrechen->setText(QStringLiteral("Korrigieren"));
    } else {
        btnFertigstellenAbbrechen->setText(QStringLiteral("Abbrechen"));
        AddStatus(ProjectFinding::Severity::Information,
                  fillEach(R"(Das Projekt "%s" wurde fehlerfrei überprüft.)", {projectName}));
        AddStatus(ProjectFinding::Severity::Information,
                  QStringLiteral("Klicken Sie auf \"Fertigstellen\", um das Projekt endgültig zu speichern."));
    }
}

FinishAction TfrmFertigstellen::action() const
{
    if (rbFertigstellenAktionExplorer->isChecked())
        return FinishAction::Explorer;
    if (rbFertigstellenAktionLumerando->isChecked())
        return FinishAction::Viewer;
    if (rbFertigstellenAktionIsoAbbild->isChecked())
        return FinishAction::DiscImage;
    return FinishAction::Summary;
}

void TfrmFertigstellen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmFertigstellen::FormShow()
{
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    btnFertigstellenFertigstellen->setFocus();
}

} // namespace lum
