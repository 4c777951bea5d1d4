#pragma once

// The series editor: name, folder and file filter of one series. Created once and reused;
// the caller fills the fields (the mode first), sets the caption, runs the dialog and reads
// the fields back after OK.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace lum {

enum class SerieMode { New = 0, Edit = 1 };

class TfrmSerie : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSerie(QWidget *parent = nullptr);

    // In "new" mode every change of the name is copied into the folder field.
    void setMode(SerieMode mode) { m_mode = mode; }
    SerieMode mode() const { return m_mode; }
    // Names of the series already in the list the new series joins (asked about in "new" mode).
    void setExistingNames(const QStringList &names) { m_existing = names; }

    void setFilterLines(const QStringList &lines);
    QStringList filterLines() const;

    QLabel *lblSerieNameFestlegen = nullptr;
    QLabel *lblSerieNameFestlegenKommentar = nullptr;
    QLineEdit *edtSerieNameFestlegen = nullptr;
    QLabel *lblSerieOrdnerFestlegen = nullptr;
    QLabel *lblSerieOrdnerFestlegenKommentar = nullptr;
    QLineEdit *edtSerieOrdnerFestlegen = nullptr;
    QLabel *imSerieOrdnerFestlegenHilfe = nullptr;
    QLabel *lblSerieOrdnerFestlegenHilfe = nullptr;
    QCheckBox *cbSerieOrdnerErstellen = nullptr;
    QRadioButton *rbSerieAlleDateienAnzeigen = nullptr;
    QRadioButton *rbSerieDateifilterAnwenden = nullptr;
    QLabel *lblSerieDateifilterAnwendenKommentar = nullptr;
    QPlainTextEdit *moSerieNurDateienDateifilter = nullptr;
    QLabel *imSerieDateifilterAnwendenHilfe = nullptr;
    QLabel *lblSerieDateifilterAnwendenHilfe = nullptr;
    QLabel *imHilfeAktiv = nullptr;    // hidden: the help icon while its field is in use
    QLabel *imHilfeInaktiv = nullptr;  // hidden: the same, greyed
    QPushButton *btnSerieOK = nullptr;
    QPushButton *btnSerieAbbrechen = nullptr;

    void btnSerieOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void rbSerieAlleDateienAnzeigenClick();
    void rbSerieDateifilterAnwendenClick();
    void edtSerieNameFestlegenChange(const QString &text);
    void applyFilterEnabling();

    SerieMode m_mode = SerieMode::New;
    QStringList m_existing;
};

} // namespace lum
