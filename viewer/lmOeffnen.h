#pragma once

// The series open dialog: pick a picture series and the picture to start at, or open files
// of the other-file series with the programs the desktop associates with them.

#include "common/series.h"
#include "viewer/dialogs.h"
#include "viewer/viewerdialog.h"

class QButtonGroup;
class QComboBox;
class QItemSelection;
class QItemSelectionModel;
class QLabel;
class QListView;
class QMenu;
class QToolButton;
class QTreeView;
class QAction;
class QModelIndex;

namespace lum {

class FolderListModel;
class FolderView;

enum class OpenMode { Pictures, OtherFiles };

class TfrmOeffnen : public ViewerDialog {
    Q_OBJECT
public:
    TfrmOeffnen(OpenMode mode, const SeriesList &series, int selectedSeries, OpenViewMode viewMode,
                QWidget *parent = nullptr, double screenFactor = defaultScreenFactor());

    OpenMode mode() const { return m_mode; }
    int selectedSeries() const;
    // Name of the selected file, empty without a selection.
    QString selectedFileName() const;
    OpenViewMode viewMode() const { return m_viewMode; }
    void setViewMode(OpenViewMode mode);
    const FolderListModel &fileList() const { return *m_model; }

    // Enter, double-click, the visible "Öffnen" button and the default context entry.
    void openAction();

    QLabel *lblSerien = nullptr;
    QComboBox *icSuchenIn = nullptr;
    QWidget *pnlAnsicht = nullptr;
    QToolButton *sbGrosseSymbole = nullptr;
    QToolButton *sbKleineSymbole = nullptr;
    QToolButton *sbListe = nullptr;
    QToolButton *sbDetails = nullptr;
    FolderView *slDateiliste = nullptr;
    QListView *lvSymbole = nullptr;   // large icons, small icons and list
    QTreeView *tvDetails = nullptr;   // details
    QLabel *lblStatuszeile = nullptr;
    QToolButton *sbOeffnenBilderserie = nullptr;
    QToolButton *sbOeffnenSonstigeDateien = nullptr;
    QToolButton *sbAbbrechenSchliessen = nullptr;
    QMenu *pmKontextmenue = nullptr;
    QAction *kmnOeffnen = nullptr;
    QAction *kmnMitVerknuepfungOeffnen = nullptr;
    QAction *kmnGrosseSymbole = nullptr;
    QAction *kmnKleineSymbole = nullptr;
    QAction *kmnListe = nullptr;
    QAction *kmnDetails = nullptr;
    QAction *kmnKontextmenueSchliessen = nullptr;

protected:
    void confirm() override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void icSuchenInChange(int index);
    void slDateilisteSelectionChange();
    void slDateilisteDblClick(const QModelIndex &index);
    void slDateilisteContextPopup(const QPoint &globalPos);
    void pmKontextmenuePopup();
    void FormResize();
    void fill();
    int currentRow() const;
    void applyColumnWidths();

    OpenMode m_mode;
    OpenViewMode m_viewMode = OpenViewMode::List;
    const SeriesList m_series;
    FolderListModel *m_model = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    QButtonGroup *m_viewButtons = nullptr;
};

} // namespace lum
