#pragma once

// The file manager: the upper list shows any folder of the computer, the lower one the
// series folder; files go between them (and to and from other programs) by drag and drop
// and the clipboard. Created for each use.

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include "creator/transferdialog.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

namespace lum {

class FolderView;

enum class FolderViewStyle;
enum class TransferKind;

class TfrmDateien : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDateien(QWidget *parent = nullptr);
    ~TfrmDateien() override;

    // The series folder (native) and how the status line names it ("[Projekt]\Bilder").
    void setSeriesFolder(const QString &folder, const QString &notation);

    // The transfer under way, if any (one at a time).
    TransferRunner *runningTransfer() const { return m_runner; }

    QLabel *lblSuchenIn = nullptr;
    QComboBox *scOrdner = nullptr;
    QToolButton *tbNachOben = nullptr;
    QToolButton *tbAnsicht = nullptr;
    QMenu *pmAnsicht = nullptr;
    QAction *miGrosseSymbole = nullptr;
    QAction *miKleineSymbole = nullptr;
    QAction *miListe = nullptr;
    QAction *miDetails = nullptr;
    QSplitter *spListen = nullptr;
    FolderView *slDateien = nullptr;
    FolderView *slAusgewaehlteDateien = nullptr;
    QMenu *pmDateien = nullptr;
    QAction *miEinfuegen = nullptr;
    QAction *miAllesMarkieren = nullptr;
    QAction *miEigenschaften = nullptr;
    QFrame *pnlStatuszeile = nullptr;
    QLabel *lblStatuszeile = nullptr;
    QLabel *imHilfe = nullptr;
    QLabel *lblHilfe01 = nullptr;
    QLabel *lblHilfe02 = nullptr;
    QLabel *lblOrdnerDarstellung = nullptr;
    QPushButton *btnSchliessen = nullptr;

signals:
    // After a transfer started here has ended and its report was shown.
    void transferFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    void scOrdnerChange(int index);
    void tbNachObenClick();
    void pmAnsichtPopup();
    void miAnsichtClick(FolderViewStyle style);
    void pmDateienPopup(FolderView *list, const QPoint &globalPos);
    void miEinfuegenClick();
    void miAllesMarkierenClick();
    void miEigenschaftenClick();
    void slDateienFolderChanged(const QString &folder);
    void slAusgewaehlteDateienFilled();
    void slAusgewaehlteDateienSelectionChange();
    void listFilesDropped(FolderView *list, const QStringList &paths, const QString &target, bool ctrl, bool shift,
                          bool moveAllowed);
    void listDelete(FolderView *list);
    void listClipboard(FolderView *list, bool cut);
    void listPaste(FolderView *list);
    void listProperties(FolderView *list);
    void listFileActivated(const QString &path);
    void listFolderGone(FolderView *list);

    bool showFolder(const QString &folder);
    void fillFolderCombo();
    void updateStatus();
    void startTransfer(TransferKind kind, const QStringList &sources, const QString &target, FolderView *list,
                       bool fromCut);

    QString m_seriesFolder;
    FolderView *m_popupList = nullptr;
    QActionGroup *m_viewGroup = nullptr;
    QPointer<TransferRunner> m_runner;
};

} // namespace lum
