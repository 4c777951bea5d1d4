/*
 * Builds the viewer's and creator's message boxes and the German texts they show. The box
 * functions differ in caption, buttons, icon and default button, and all hand these to one helper
 * that fills a request and passes it to showMessage. A failed shell launch runs from the numeric
 * result through a text lookup to the error box of the calling program. The remaining functions
 * just return text, so the caller chooses the box.
 */
#include "common/messages.h"

#include "common/projectfile.h"
#include "platform/shellopen.h"

namespace lum {

namespace {

// The texts keep the placeholder of their original form so they can be found as written.
QString fill(const char *text, const QString &value)
{
    // Every "%s" in the text is replaced, and an inserted value is not searched again, so a path
    // that itself contains "%s" is shown as it is.
    return QString::fromUtf8(text).replace(QLatin1String("%s"), value);
}

MsgResult ask(const QString &caption, const QString &text, MsgButtons buttons, MsgIcon icon,
              MsgResult defaultButton)
{
    MessageRequest r;
    r.caption = caption;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    r.defaultButton = defaultButton;
    return showMessage(r);
}

// Kept as a narrow string, so each use has to go through fromUtf8.
const char *creatorQuestionCaption = "Lumerando Creator - Abfrage";

} // namespace

void viewerError(const QString &text)
{
    ask(QStringLiteral("Lumerando - Fehler"), text, MsgButtons::Ok, MsgIcon::Error, MsgResult::Ok);
}

MsgResult creatorQuestionThreeWay(const QString &text)
{
    return ask(QString::fromUtf8(creatorQuestionCaption), text, MsgButtons::YesNoCancel, MsgIcon::Question,
               MsgResult::No);
}

// Differs from creatorQuestionCareful in the default button alone. In both, any result other than
// Yes counts as false, so a caller that must tell No from Cancel needs creatorQuestionThreeWay.
bool creatorQuestion(const QString &text)
{
    return ask(QString::fromUtf8(creatorQuestionCaption), text, MsgButtons::YesNo, MsgIcon::Question,
               MsgResult::Yes)
        == MsgResult::Yes;
}

bool creatorQuestionCareful(const QString &text)
{
    return ask(QString::fromUtf8(creatorQuestionCaption), text, MsgButtons::YesNo, MsgIcon::Question,
               MsgResult::No)
        == MsgResult::Yes;
}

void creatorError(const QString &text)
{
    ask(QStringLiteral("Lumerando Creator - Fehler"), text, MsgButtons::Ok, MsgIcon::Error, MsgResult::Ok);
}

void creatorMessage(const QString &text)
{
    ask(QStringLiteral("Lumerando Creator - Meldung"), text, MsgButtons::Ok, MsgIcon::Information,
        MsgResult::Ok);
}

void creatorNotice(const QString &text)
{
    ask(QStringLiteral("Lumerando Creator - Hinweis"), text, MsgButtons::Ok, MsgIcon::Warning, MsgResult::Ok);
}

// Numbers without a case of their own, such as 1 or 4, get the text for an unknown return value.
// So does anything above 32, which shellOpenOrReport does not pass on.
QString shellLaunchText(quint8 result)
{
    switch (result) {
    case 0:
        return QStringLiteral("ShellExecute: Dem Betriebssystem stehen zu wenig Ressourcen oder zu wenig Speicher zur Verfügung!");
    case 2:
        return QStringLiteral("ShellExecute: Die angegebene Datei wurde nicht gefunden!");
    case 3:
        return QStringLiteral("ShellExecute: Der angegebene Pfad wurde nicht gefunden!");
    case 5:
        return QStringLiteral("ShellExecute: Das Betriebssystem verweigerte den Zugriff auf die angegebene Datei!");
    case 8:
        return QStringLiteral("ShellExecute: Für die Durchführung der Operation war nicht genügend Speicher vorhanden!");
    case 11:
        return QStringLiteral("ShellExecute: Die EXE-Datei ist ungültig oder hat nicht das erforderliche interne Format!");
    case 26:
        return QStringLiteral("ShellExecute: Eine Zugriffsverletzung ist aufgetreten!");
    case 27:
        return QStringLiteral("ShellExecute: Die Dateizuordnung ist unvollständig oder ungültig!");
    case 28:
        return QStringLiteral("ShellExecute: Eine DDE-Transaktion konnte aufgrund einer Zeitüberschreitung nicht beendet werden!");
    case 29:
        return QStringLiteral("ShellExecute: Eine DDE-Transaktion ist fehlgeschlagen!");
    case 30:
        return QStringLiteral("ShellExecute: Die DDE-Transaktion konnte nicht beendet werden, da andere DDE-Transaktionen verarbeitet wurden!");
    case 31:
        return QStringLiteral("ShellExecute: Mit der angegebenen Dateierweiterung ist keine Anwendung verknüpft!");
    case 32:
        return QStringLiteral("ShellExecute: Die angegebene DLL wurde nicht gefunden!");
    default:
        return QStringLiteral("Unbekannter Rückgabewert bei ShellExecute!");
    }
}

void shellLaunchMessage(quint8 result, Program program)
{
    if (program == Program::Viewer)
        viewerError(shellLaunchText(result));
    else
        creatorError(shellLaunchText(result));
}

bool shellOpenOrReport(const QString &target, Program program)
{
    const int result = shellOpen(target);
    // By the ShellExecute convention a value above 32 means success, so 33 returns true without a
    // box, while 32 is still a failure and has a text of its own.
    if (result > 32)
        return true;
    // The value is at most 32 here, so results from 0 up fit the narrower type unchanged. A
    // negative one would wrap, for example -1 to 255, and end in the text for unknown values.
    shellLaunchMessage(quint8(result), program);
    return false;
}

QString screenTooSmallText()
{
    return QStringLiteral("Es wird eine minimale Bildschirmauflösung von 800 x 600 Pixel vorausgesetzt!");
}

QString configNotFoundText()
{
    // The raw string lets the quotation marks around the file name stand without escapes.
    return fill(R"(Die Konfigurationsdatei "%s" wurde nicht gefunden! Bitte verwenden Sie den Lumerando Creator, um eine funktionsfähige Konfigurationsdatei zu erstellen.)", configFileName());
}

QString configReadErrorText()
{
    return fill(R"(Beim Lesen der Konfigurationsdatei "%s" ist ein Fehler aufgetreten!)", configFileName());
}

QString configWriteErrorText()
{
    return fill(R"(Die Konfigurationssdatei "%s" konnte nicht erstellt werden!)", configFileName());
}

QString creatorConfigMissingText(const QString &fullPath)
{
    // Takes the full path from the caller, whereas the neighbouring texts name just the file.
    return fill(R"(Die Konfigurationssdatei "%s" ist nicht vorhanden!)", fullPath);
}

QString creatorConfigOpenErrorText()
{
    return QStringLiteral("Beim Öffnen der Konfigurationsdatei ist ein Fehler aufgetreten!");
}

QString fatalErrorText(const QString &message)
{
    // The message is appended after a blank line instead of being filled into a placeholder, so
    // percent signs in it stay untouched.
    return QStringLiteral("Diese Anwendung wird aufgrund eines schwerwiegenden Ausnahmefehlers beendet! Bitte wenden Sie sich mit einer detaillierten Problembeschreibung und der nachfolgenden Fehlermeldung an den Support der Firma Varenta:")
        + QStringLiteral("\n\n") + message;
}

} // namespace lum
