/*
 * Builds the editor dialog for one series and decides when its input may be accepted. The
 * constructor creates the widgets, their layout and the signal connections; showing the dialog
 * centres it, brings the filter controls in line with the radio buttons and puts the cursor into
 * the name. OK gathers the fields into a SeriesInput, and checkSeriesInput names the rule that is
 * broken, if there is one. A broken rule leads to a notice and back to the field concerned, with
 * the dialog still open. The widgets themselves hold the values, so nothing is copied out on
 * acceptance.
 */
#include "creator/lmcSerie.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/disclayout.h"
#include "common/messages.h"
#include "common/projectfile.h"
#include "creator/accelerators.h"
#include "creator/creatorimages.h"
#include "creator/seriescheck.h"
#include "creator/singleline.h"
#include "platform/screen.h"

namespace lum {

namespace {

// The parent owns the label. An empty text is used for labels that only carry an icon, whose
// pixmap is set separately. An ampersand in the text marks the Alt key letter, which works only
// once the label has been given a buddy.
QLabel *label(QWidget *parent, const char *name, const QString &text, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    if (bold) {
        // font() gives a copy, so the changed font has to be set again to take effect.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The row starts without a parent. Adding the two labels moves them from the dialog into the row,
// and the row gets its own parent when the caller adds it to a layout, so the result must not be
// left unused.
QWidget *helpRow(QLabel *icon, QLabel *text)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // Longer than the dialog is wide in most fonts.
    text->setWordWrap(true);
    // The icon keeps its own width and stays level with the first line when the text beside it
    // wraps.
    h->addWidget(icon, 0, Qt::AlignTop);
    h->addWidget(text, 1);
    return row;
}

} // namespace

TfrmSerie::TfrmSerie(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSerie"));
    setWindowTitle(QStringLiteral("Serie"));
    // Designed at 96 pixels per inch, as the wizard: larger fonts get a larger dialog.
    const double factor = defaultScreenFactor();
    // The user cannot resize the dialog, so long texts have to wrap inside this width.
    setFixedSize(scaledGap(418, factor), scaledGap(401, factor));

    lblSerieNameFestlegen = label(this, "lblSerieNameFestlegen", QStringLiteral("&Name festlegen"), true);
    lblSerieNameFestlegenKommentar = label(this, "lblSerieNameFestlegenKommentar",
                                           QStringLiteral("Geben Sie hier einen sprechenden Namen für die Serie ein:"));
    edtSerieNameFestlegen = new QLineEdit(this);
    edtSerieNameFestlegen->setObjectName(QStringLiteral("edtSerieNameFestlegen"));
    // The limit also holds for text set by code, which is cut to fit. At 100 characters it is
    // below the 250 of the folder field, so a name copied there in "new" mode is never shortened.
    edtSerieNameFestlegen->setMaxLength(100);
    // Through the buddy, Alt+N on the label moves the focus to the edit field.
    lblSerieNameFestlegen->setBuddy(edtSerieNameFestlegen);

    lblSerieOrdnerFestlegen = label(this, "lblSerieOrdnerFestlegen", QStringLiteral("&Ordner festlegen"), true);
    lblSerieOrdnerFestlegenKommentar = label(this, "lblSerieOrdnerFestlegenKommentar",
                                             QStringLiteral("Legen Sie hier einen Ordner fest, der die Dateien der Serie aufnehmen soll:"));
    lblSerieOrdnerFestlegenKommentar->setWordWrap(true);
    edtSerieOrdnerFestlegen = new QLineEdit(this);
    edtSerieOrdnerFestlegen->setObjectName(QStringLiteral("edtSerieOrdnerFestlegen"));
    edtSerieOrdnerFestlegen->setMaxLength(250);
    lblSerieOrdnerFestlegen->setBuddy(edtSerieOrdnerFestlegen);
    imSerieOrdnerFestlegenHilfe = label(this, "imSerieOrdnerFestlegenHilfe", QString());
    imSerieOrdnerFestlegenHilfe->setPixmap(helpSign(true));
    lblSerieOrdnerFestlegenHilfe = label(this, "lblSerieOrdnerFestlegenHilfe",
                                         QStringLiteral("Ordner dürfen KEINE absoluten Pfadangaben enthalten."));
    cbSerieOrdnerErstellen = new QCheckBox(QStringLiteral("Ordner &erstellen, wenn noch nicht vorhanden"), this);
    cbSerieOrdnerErstellen->setObjectName(QStringLiteral("cbSerieOrdnerErstellen"));

    rbSerieAlleDateienAnzeigen = new QRadioButton(QStringLiteral("&Alle Dateien anzeigen"), this);
    rbSerieAlleDateienAnzeigen->setObjectName(QStringLiteral("rbSerieAlleDateienAnzeigen"));
    rbSerieDateifilterAnwenden = new QRadioButton(QStringLiteral("&Dateifilter anwenden"), this);
    rbSerieDateifilterAnwenden->setObjectName(QStringLiteral("rbSerieDateifilterAnwenden"));
    for (QRadioButton *rb : {rbSerieAlleDateienAnzeigen, rbSerieDateifilterAnwenden}) {
        QFont f = rb->font();
        f.setBold(true);
        rb->setFont(f);
    }
    // Set before the signals are connected, so no slot runs yet; applyFilterEnabling at the end of
    // the constructor brings the filter controls in line. The two buttons exclude each other
    // because they share the same parent.
    rbSerieAlleDateienAnzeigen->setChecked(true);
    lblSerieDateifilterAnwendenKommentar = label(
        this, "lblSerieDateifilterAnwendenKommentar",
        QStringLiteral("Legen Sie hier zeilenweise die einzelnen Datei&typen für die Filterung fest:"));
    lblSerieDateifilterAnwendenKommentar->setWordWrap(true);
    moSerieNurDateienDateifilter = new QPlainTextEdit(this);
    moSerieNurDateienDateifilter->setObjectName(QStringLiteral("moSerieNurDateienDateifilter"));
    // Each line is one entry of the filter, so a long entry must not look like two.
    moSerieNurDateienDateifilter->setLineWrapMode(QPlainTextEdit::NoWrap);
    moSerieNurDateienDateifilter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the filter text.
    moSerieNurDateienDateifilter->setTabChangesFocus(true);
    lblSerieDateifilterAnwendenKommentar->setBuddy(moSerieNurDateienDateifilter);
    // Left without a picture here: applyFilterEnabling copies one in from imHilfeAktiv or
    // imHilfeInaktiv.
    imSerieDateifilterAnwendenHilfe = label(this, "imSerieDateifilterAnwendenHilfe", QString());
    lblSerieDateifilterAnwendenHilfe = label(this, "lblSerieDateifilterAnwendenHilfe",
                                             QStringLiteral("Verzichten Sie bei Ihren Eingaben auf jede Art von Sonderzeichen."));
    // This label and the next only store the two states of the icon. They are in no layout and are
    // hidden explicitly, as child widgets would otherwise appear together with the dialog.
    imHilfeAktiv = label(this, "imHilfeAktiv", QString());
    imHilfeAktiv->setPixmap(helpSign(true));
    imHilfeAktiv->hide();
    imHilfeInaktiv = label(this, "imHilfeInaktiv", QString());
    imHilfeInaktiv->setPixmap(helpSign(false));
    imHilfeInaktiv->hide();

    btnSerieOK = new QPushButton(QStringLiteral("OK"), this);
    btnSerieOK->setObjectName(QStringLiteral("btnSerieOK"));
    // Enter in one of the line edits triggers OK.
    btnSerieOK->setDefault(true);
    btnSerieAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnSerieAbbrechen->setObjectName(QStringLiteral("btnSerieAbbrechen"));

    auto *filter = new QVBoxLayout;
    // The indent shows that these controls belong to the radio button above them.
    filter->setContentsMargins(20, 0, 0, 0);
    filter->addWidget(lblSerieDateifilterAnwendenKommentar);
    filter->addWidget(moSerieNurDateienDateifilter, 1);
    filter->addWidget(helpRow(imSerieDateifilterAnwendenHilfe, lblSerieDateifilterAnwendenHilfe));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSerieOK);
    buttons->addWidget(btnSerieAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(3);
    layout->addWidget(lblSerieNameFestlegen);
    layout->addWidget(lblSerieNameFestlegenKommentar);
    layout->addWidget(edtSerieNameFestlegen);
    layout->addSpacing(6);
    layout->addWidget(lblSerieOrdnerFestlegen);
    layout->addWidget(lblSerieOrdnerFestlegenKommentar);
    layout->addWidget(edtSerieOrdnerFestlegen);
    layout->addWidget(helpRow(imSerieOrdnerFestlegenHilfe, lblSerieOrdnerFestlegenHilfe));
    layout->addWidget(cbSerieOrdnerErstellen);
    layout->addSpacing(6);
    layout->addWidget(rbSerieAlleDateienAnzeigen);
    layout->addWidget(rbSerieDateifilterAnwenden);
    // The filter block takes the height that is left over, and inside it the text field does the
    // same.
    layout->addLayout(filter, 1);
    layout->addLayout(buttons);

    connect(btnSerieOK, &QPushButton::clicked, this, &TfrmSerie::btnSerieOKClick);
    // Cancelling runs no checks and does not put back the earlier field contents.
    connect(btnSerieAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // toggled also fires when code changes the choice, which clicked would not do, so a caller
    // that sets a radio button gets matching filter controls. A switch toggles both buttons and
    // may run applyFilterEnabling twice, which does no harm because it only derives its result
    // from the current choice.
    connect(rbSerieAlleDateienAnzeigen, &QRadioButton::toggled, this, &TfrmSerie::rbSerieAlleDateienAnzeigenClick);
    connect(rbSerieDateifilterAnwenden, &QRadioButton::toggled, this, &TfrmSerie::rbSerieDateifilterAnwendenClick);
    // textChanged fires for setText as well. This is why the mode has to be set before the name:
    // filling in an existing series while the mode is still New would overwrite its folder.
    connect(edtSerieNameFestlegen, &QLineEdit::textChanged, this, &TfrmSerie::edtSerieNameFestlegenChange);
    // Needs the radio buttons, the filter controls and both stored icons to exist already.
    applyFilterEnabling();
    checkButtonsOnAccelerator(this);
    keepEditsOnOneLine(this);
}

// Replaces the whole text: the entries "jpg" and "png" become "jpg", a line break and "png".
void TfrmSerie::setFilterLines(const QStringList &lines)
{
    moSerieNurDateienDateifilter->setPlainText(lines.join(QLatin1Char('\n')));
}

// Undoes setFilterLines, but drops one empty line at the end. The text "jpg", "png" and a final
// line break splits into three parts, of which two are returned. An empty text splits into one
// empty part and so gives an empty list. Blank lines elsewhere are kept.
QStringList TfrmSerie::filterLines() const
{
    QStringList lines = moSerieNurDateienDateifilter->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The dialog is reused, so the preparation is tied to showing it and not to the constructor.
void TfrmSerie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmSerie::FormShow()
{
    // Without any screen the dialog simply stays where it is.
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        // move() places the outer frame, so the frame, not the client area, is centred.
        // availableGeometry leaves out space reserved for task bars and the like.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    applyFilterEnabling();
    edtSerieNameFestlegen->setFocus();
    // With the old name selected, typing replaces it at once.
    if (!edtSerieNameFestlegen->text().isEmpty())
        edtSerieNameFestlegen->selectAll();
}

// The one place that derives the state of the filter controls from rbSerieDateifilterAnwenden.
// btnSerieOKClick reads the enabled state of the text field as the user's choice, so this must run
// after each change of the radio buttons.
void TfrmSerie::applyFilterEnabling()
{
    const bool on = rbSerieDateifilterAnwenden->isChecked();
    lblSerieDateifilterAnwendenKommentar->setEnabled(on);
    moSerieNurDateienDateifilter->setEnabled(on);
    lblSerieDateifilterAnwendenHilfe->setEnabled(on);
    imSerieDateifilterAnwendenHilfe->setPixmap((on ? imHilfeAktiv : imHilfeInaktiv)->pixmap());
}

// The new state that toggled passes along is not taken; applyFilterEnabling reads it from the
// button.
void TfrmSerie::rbSerieAlleDateienAnzeigenClick()
{
    applyFilterEnabling();
}

void TfrmSerie::rbSerieDateifilterAnwendenClick()
{
    applyFilterEnabling();
}

// In "new" mode a further change of the name replaces a folder typed by hand. The name is copied
// unchanged, so characters that a folder may not contain are left for the check on OK.
void TfrmSerie::edtSerieNameFestlegenChange(const QString &text)
{
    if (m_mode == SerieMode::New)
        edtSerieOrdnerFestlegen->setText(text);
}

// Works in three steps: check the fields, report a broken rule, then ask about a name already in
// use. Only a run that passes all of them reaches accept().
void TfrmSerie::btnSerieOKClick()
{
    SeriesInput in;
    in.name = edtSerieNameFestlegen->text();
    in.folder = edtSerieOrdnerFestlegen->text();
    // The text field is enabled exactly while the filter is chosen, so its state stands for the
    // radio button.
    in.filterEnabled = moSerieNurDateienDateifilter->isEnabled();
    in.filterText = moSerieNurDateienDateifilter->toPlainText();
    const SeriesRule rule = checkSeriesInput(in);

    QString text;
    // Doubles as the error mark: it stays null only for Valid. A new rule must set it in its case,
    // or the input would be accepted in spite of the broken rule.
    QWidget *field = nullptr;
    switch (rule) {
    case SeriesRule::Valid:
        break;
    case SeriesRule::NameEmpty:
        text = QStringLiteral("Das Eingabefeld muss einen Wert enthalten!");
        field = edtSerieNameFestlegen;
        break;
    case SeriesRule::NameAmpersand:
        text = QStringLiteral("Das Eingabefeld darf kein kaufmännisches Und (Zeichen: & ) enthalten!");
        field = edtSerieNameFestlegen;
        break;
    case SeriesRule::FolderEmpty:
        text = QStringLiteral("Das Eingabefeld muss einen Wert enthalten!");
        field = edtSerieOrdnerFestlegen;
        break;
    case SeriesRule::FolderForbidden:
        text = QStringLiteral("Das Eingabefeld darf keines der folgenden Zeichen enthalten: / : * ? \" < > |");
        field = edtSerieOrdnerFestlegen;
        break;
    case SeriesRule::FolderLeadingBackslash:
        text = QStringLiteral("Das Eingabefeld darf am Anfang keinen Backslash (Zeichen: \\ ) enthalten!");
        field = edtSerieOrdnerFestlegen;
        break;
    case SeriesRule::FolderProjectMarker:
        text = QStringLiteral("Die Zeichenkette \"%1\" ist am Anfang des Eingabefeldes unzulässig!").arg(in.folder);
        field = edtSerieOrdnerFestlegen;
        break;
    case SeriesRule::FolderDotsPart:
        text = QStringLiteral("Das Eingabefeld darf keinen Ordnernamen aus Punkten (Zeichen: .. ) enthalten!");
        field = edtSerieOrdnerFestlegen;
        break;
    case SeriesRule::FolderReserved:
        // The names come from the functions that define them, so the message follows when one of
        // them changes.
        text = QStringLiteral("Das Eingabefeld darf nicht mit einem der folgenden Namen beginnen, die Lumerando auf dem Datenträger selbst verwendet: %1")
                   .arg(QStringList{viewerProgramName(), viewerRuntimeFolderName(), configFileName(), autorunFileName(),
                                    linuxAutostartFileName()}
                            .join(QStringLiteral(", ")));
        field = edtSerieOrdnerFestlegen;
        break;
    case SeriesRule::FilterEmpty:
        text = QStringLiteral("Das Eingabefeld muss einen Wert enthalten!");
        field = moSerieNurDateienDateifilter;
        break;
    }
    if (field) {
        // The focus moves only after the notice, and the return keeps the dialog open with the
        // input intact.
        creatorNotice(text);
        field->setFocus();
        return;
    }
    // A name in use is not an error, so the user may go ahead. The question appears only if the
    // name is taken; refusing it returns to the open dialog. In "edit" mode nothing is asked.
    if (m_mode == SerieMode::New && seriesNameTaken(in.name, m_existing)
        && !creatorQuestionCareful(
            QStringLiteral("Es ist bereits eine Serie mit dem Namen \"%1\" vorhanden! Soll die Serie dennoch erstellt werden?").arg(in.name)))
        return;
    accept();
}

} // namespace lum
