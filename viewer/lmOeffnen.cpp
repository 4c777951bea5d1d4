#include "viewer/lmOeffnen.h"

#include <algorithm>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

#include "common/messages.h"
#include "common/masks.h"
#include "platform/folderlist.h"
#include "platform/folderview.h"
#include "platform/thumbnails.h"
#include "viewer/icons.h"
#include "viewer/openlist.h"

namespace lum {

namespace {

// Thumbnails in the large-icon view, in logical pixels before the screen factor.
constexpr int kThumbnailSize = 96;

QToolButton *viewButton(QWidget *parent, const char *name, ViewerIcon icon, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setIcon(viewerIcon(icon, 16));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QToolButton *textButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TfrmOeffnen::TfrmOeffnen(OpenMode mode, const SeriesList &series, int selectedSeries, OpenViewMode viewMode,
                         QWidget *parent, double screenFactor)
    : ViewerDialog(parent, screenFactor), m_mode(mode), m_viewMode(viewMode), m_series(series)
{
    const bool pictures = mode == OpenMode::Pictures;
    setTitle(pictures ? QStringLiteral("Bildserie öffnen") : QStringLiteral("Sonstige Dateien öffnen"));
    setCloseHint(QStringLiteral("Schließen"));
    QWidget *c = content();

    lblSerien = new QLabel(QStringLiteral("Vorhandene &Serien:"), c);
    lblSerien->setObjectName(QStringLiteral("lblSerien"));
    icSuchenIn = new QComboBox(c);
    icSuchenIn->setObjectName(QStringLiteral("icSuchenIn"));
    lblSerien->setBuddy(icSuchenIn);
    const QIcon seriesIcon = style()->standardIcon(pictures ? QStyle::SP_DirIcon : QStyle::SP_DirLinkIcon);
    for (const SeriesEntry &s : m_series)
        icSuchenIn->addItem(seriesIcon, s.name);

    pnlAnsicht = new QWidget(c);
    pnlAnsicht->setObjectName(QStringLiteral("pnlAnsicht"));
    sbGrosseSymbole = viewButton(pnlAnsicht, "sbGrosseSymbole", ViewerIcon::ViewLargeIcons, QStringLiteral("Große Symbole"));
    sbKleineSymbole = viewButton(pnlAnsicht, "sbKleineSymbole", ViewerIcon::ViewSmallIcons, QStringLiteral("Kleine Symbole"));
    sbListe = viewButton(pnlAnsicht, "sbListe", ViewerIcon::ViewList, QStringLiteral("Liste"));
    sbDetails = viewButton(pnlAnsicht, "sbDetails", ViewerIcon::ViewDetails, QStringLiteral("Details"));
    auto *viewLayout = new QHBoxLayout(pnlAnsicht);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->setSpacing(0);
    m_viewButtons = new QButtonGroup(this);
    m_viewButtons->setExclusive(true);
    for (QToolButton *b : {sbGrosseSymbole, sbKleineSymbole, sbListe, sbDetails}) {
        viewLayout->addWidget(b);
        m_viewButtons->addButton(b);
    }
    pnlAnsicht->adjustSize();

    slDateiliste = new FolderView(c, screenFactor);
    slDateiliste->setObjectName(QStringLiteral("slDateiliste"));
    m_model = slDateiliste->model();
    m_model->setOptions(openListOptions(pictures));
    // A list to pick one file from.
    slDateiliste->setSelectionMode(QAbstractItemView::SingleSelection);
    slDateiliste->setFileCommands(false);
    slDateiliste->setSortable(false);
    slDateiliste->setNavigates(false);
    // Large icons are thumbnails of the pictures, as a file manager shows them. One reader:
    // a disc answers one request at a time best, and the main window's pictures come first.
    slDateiliste->setLargeIconSize(kThumbnailSize);
    ThumbnailMaker::instance().setWorkers(1);
    lvSymbole = slDateiliste->iconView();
    tvDetails = slDateiliste->detailsView();
    m_selection = slDateiliste->selectionModel();

    lblStatuszeile = new QLabel(c);
    lblStatuszeile->setObjectName(QStringLiteral("lblStatuszeile"));
    sbOeffnenBilderserie = textButton(c, "sbOeffnenBilderserie", QStringLiteral("Öffnen"));
    sbOeffnenSonstigeDateien = textButton(c, "sbOeffnenSonstigeDateien", QStringLiteral("Öffnen"));
    sbAbbrechenSchliessen = textButton(c, "sbAbbrechenSchliessen",
                                       pictures ? QStringLiteral("Abbrechen") : QStringLiteral("Schließen"));
    sbOeffnenBilderserie->setEnabled(false);
    sbOeffnenSonstigeDateien->setEnabled(false);
    sbOeffnenBilderserie->setVisible(pictures);
    sbOeffnenSonstigeDateien->setVisible(!pictures);

    pmKontextmenue = new QMenu(this);
    pmKontextmenue->setObjectName(QStringLiteral("pmKontextmenue"));
    kmnOeffnen = pmKontextmenue->addAction(QStringLiteral("Öffnen"));
    kmnMitVerknuepfungOeffnen = pmKontextmenue->addAction(QStringLiteral("Mit Verknüpfung öffnen"));
    pmKontextmenue->addSeparator();
    kmnGrosseSymbole = pmKontextmenue->addAction(QStringLiteral("Große Symbole"));
    kmnKleineSymbole = pmKontextmenue->addAction(QStringLiteral("Kleine Symbole"));
    kmnListe = pmKontextmenue->addAction(QStringLiteral("Liste"));
    kmnDetails = pmKontextmenue->addAction(QStringLiteral("Details"));
    pmKontextmenue->addSeparator();
    kmnKontextmenueSchliessen = pmKontextmenue->addAction(QStringLiteral("Kontextmenü schließen"));
    for (QAction *a : {kmnGrosseSymbole, kmnKleineSymbole, kmnListe, kmnDetails})
        a->setCheckable(true);
    kmnOeffnen->setVisible(pictures);
    kmnMitVerknuepfungOeffnen->setVisible(!pictures);
    pmKontextmenue->setDefaultAction(pictures ? kmnOeffnen : kmnMitVerknuepfungOeffnen);

    connect(icSuchenIn, &QComboBox::currentIndexChanged, this, &TfrmOeffnen::icSuchenInChange);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, &TfrmOeffnen::slDateilisteSelectionChange);
    connect(lvSymbole, &QAbstractItemView::doubleClicked, this, &TfrmOeffnen::slDateilisteDblClick);
    connect(tvDetails, &QAbstractItemView::doubleClicked, this, &TfrmOeffnen::slDateilisteDblClick);
    connect(slDateiliste, &FolderView::contextMenuRequested, this, &TfrmOeffnen::slDateilisteContextPopup);
    connect(pmKontextmenue, &QMenu::aboutToShow, this, &TfrmOeffnen::pmKontextmenuePopup);
    connect(sbGrosseSymbole, &QToolButton::clicked, this, [this] { setViewMode(OpenViewMode::LargeIcons); });
    connect(sbKleineSymbole, &QToolButton::clicked, this, [this] { setViewMode(OpenViewMode::SmallIcons); });
    connect(sbListe, &QToolButton::clicked, this, [this] { setViewMode(OpenViewMode::List); });
    connect(sbDetails, &QToolButton::clicked, this, [this] { setViewMode(OpenViewMode::Details); });
    connect(kmnGrosseSymbole, &QAction::triggered, this, [this] { setViewMode(OpenViewMode::LargeIcons); });
    connect(kmnKleineSymbole, &QAction::triggered, this, [this] { setViewMode(OpenViewMode::SmallIcons); });
    connect(kmnListe, &QAction::triggered, this, [this] { setViewMode(OpenViewMode::List); });
    connect(kmnDetails, &QAction::triggered, this, [this] { setViewMode(OpenViewMode::Details); });
    connect(kmnOeffnen, &QAction::triggered, this, &TfrmOeffnen::openAction);
    connect(kmnMitVerknuepfungOeffnen, &QAction::triggered, this, &TfrmOeffnen::openAction);
    connect(sbOeffnenBilderserie, &QToolButton::clicked, this, &TfrmOeffnen::openAction);
    connect(sbOeffnenSonstigeDateien, &QToolButton::clicked, this, &TfrmOeffnen::openAction);
    connect(sbAbbrechenSchliessen, &QToolButton::clicked, this, &QDialog::reject);

    // The list starts in list view; the kept mode is applied when the dialog is shown.
    const OpenViewMode kept = m_viewMode;
    setViewMode(OpenViewMode::List);
    m_viewMode = kept;

    if (!m_series.isEmpty()) {
        const int sel = selectedSeries >= 0 && selectedSeries < m_series.size() ? selectedSeries : 0;
        const QSignalBlocker block(icSuchenIn);
        icSuchenIn->setCurrentIndex(sel);
    }
    fill();
    FormResize();
}

int TfrmOeffnen::selectedSeries() const
{
    return icSuchenIn->currentIndex();
}

int TfrmOeffnen::currentRow() const
{
    return slDateiliste->currentRow();
}

QString TfrmOeffnen::selectedFileName() const
{
    const int row = currentRow();
    return row < 0 ? QString() : m_model->entry(row).name;
}

void TfrmOeffnen::setViewMode(OpenViewMode mode)
{
    m_viewMode = mode;
    slDateiliste->setViewStyle(mode);
    QToolButton *button = mode == OpenViewMode::LargeIcons ? sbGrosseSymbole
                          : mode == OpenViewMode::SmallIcons ? sbKleineSymbole
                          : mode == OpenViewMode::List       ? sbListe
                                                             : sbDetails;
    button->setChecked(true);
}

void TfrmOeffnen::fill()
{
    const int s = icSuchenIn->currentIndex();
    if (s >= 0 && s < m_series.size())
        slDateiliste->setFolder(m_series.at(s).folder, splitMask(m_series.at(s).mask));
    else
        slDateiliste->setFolder(QString());
    applyColumnWidths();
    if (m_model->count() > 0) {
        slDateiliste->selectRow(0);
    } else {
        slDateilisteSelectionChange();
    }
    lblStatuszeile->setText(openStatusText(m_model->count(), s >= 0 && s < m_series.size() ? m_series.at(s).name : QString()));
    slDateiliste->currentWidget()->setFocus();
}

void TfrmOeffnen::applyColumnWidths()
{
    const QList<int> widths = openDetailsColumnWidths(slDateiliste->width());
    for (int i = 0; i < widths.size(); ++i)
        tvDetails->setColumnWidth(i, widths.at(i));
}

void TfrmOeffnen::openAction()
{
    const int row = currentRow();
    if (row < 0 || m_model->entry(row).folder)
        return;
    if (m_mode == OpenMode::Pictures) {
        accept();
        return;
    }
    shellOpenOrReport(m_model->filePath(row));
}

void TfrmOeffnen::confirm()
{
    openAction();
}

void TfrmOeffnen::icSuchenInChange(int)
{
    fill();
}

void TfrmOeffnen::slDateilisteSelectionChange()
{
    const bool selected = currentRow() >= 0;
    sbOeffnenBilderserie->setEnabled(selected);
    sbOeffnenSonstigeDateien->setEnabled(selected);
}

void TfrmOeffnen::slDateilisteDblClick(const QModelIndex &index)
{
    if (index.isValid())
        openAction();
}

void TfrmOeffnen::slDateilisteContextPopup(const QPoint &globalPos)
{
    pmKontextmenue->popup(globalPos);
}

void TfrmOeffnen::pmKontextmenuePopup()
{
    const bool selected = currentRow() >= 0;
    kmnOeffnen->setEnabled(selected);
    kmnMitVerknuepfungOeffnen->setEnabled(selected);
    kmnGrosseSymbole->setChecked(m_viewMode == OpenViewMode::LargeIcons);
    kmnKleineSymbole->setChecked(m_viewMode == OpenViewMode::SmallIcons);
    kmnListe->setChecked(m_viewMode == OpenViewMode::List);
    kmnDetails->setChecked(m_viewMode == OpenViewMode::Details);
}

void TfrmOeffnen::showEvent(QShowEvent *event)
{
    const OpenViewMode kept = m_viewMode;
    setViewMode(OpenViewMode::List);
    setViewMode(kept);
    ViewerDialog::showEvent(event);
    slDateiliste->currentWidget()->setFocus();
}

void TfrmOeffnen::resizeEvent(QResizeEvent *event)
{
    ViewerDialog::resizeEvent(event);
    FormResize();
}

void TfrmOeffnen::FormResize()
{
    if (!slDateiliste)
        return;
    OpenLayoutInput in;
    in.size = content()->size();
    in.factor = screenFactor();
    in.top = 0;
    in.labelWidth = lblSerien->sizeHint().width();
    in.rowHeight = icSuchenIn->sizeHint().height();
    in.viewPanel = pnlAnsicht->sizeHint();
    const QSize b = sbAbbrechenSchliessen->sizeHint();
    in.button = QSize(qMax(b.width(), gap(90)), qMax(b.height(), gap(25)));
    in.statusHeight = lblStatuszeile->sizeHint().height();
    const OpenLayout l = openDialogLayout(in);
    lblSerien->setGeometry(l.label);
    icSuchenIn->setGeometry(l.box);
    pnlAnsicht->setGeometry(l.viewPanel);
    slDateiliste->setGeometry(l.list);
    lblStatuszeile->setGeometry(l.status);
    sbOeffnenBilderserie->setGeometry(l.openButton);
    sbOeffnenSonstigeDateien->setGeometry(l.openButton);
    sbAbbrechenSchliessen->setGeometry(l.closeButton);
    applyColumnWidths();
}

} // namespace lum
