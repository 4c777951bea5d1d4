/*
 * Prints one cover page from the command line, without the main window. batchPrintMain() creates
 * the application object and passes the arguments and the stored environment to runBatchPrint().
 * That function parses the arguments, checks the pictures, loads the settings, picks a printer or
 * PDF file, counts the print and then renders the page. Failures before rendering end the run at
 * once, so the order of the steps decides what has already happened by then. Settings and counter
 * are reached through the two functions in BatchEnvironment, which lets a caller replace them.
 */
#include "cover/batchprint.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextStream>

#include "cover/coverlayout.h"
#include "cover/coversettings.h"
#include "cover/printerdevice.h"
#include "platform/picture.h"
#include "platform/registry.h"

namespace lum {

namespace {

// Upper and lower case are treated alike: "CD" becomes "cd" and gives CdLabels. An unknown name
// gives no value, and the caller words the message.
std::optional<CoverPage> layoutNamed(const QString &name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("frontback"))
        return CoverPage::FrontBack;
    if (n == QLatin1String("double"))
        return CoverPage::Double;
    if (n == QLatin1String("cd"))
        return CoverPage::CdLabels;
    if (n == QLatin1String("dvd"))
        return CoverPage::Dvd;
    if (n == QLatin1String("vhs"))
        return CoverPage::Vhs;
    return std::nullopt;
}

// Writes to why just when it returns false, so the caller can pass its error string straight on.
bool readable(const QString &path, QString *why)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *why = QStringLiteral("Das Bild \"%1\" gibt es nicht.").arg(path);
        return false;
    }
    // A small decode proves the file is a picture without paying for the full size twice.
    const PictureResult r = readPicture(path, QSize(64, 64));
    if (!r.ok()) {
        *why = r.error == PictureError::NotAPicture
            ? QStringLiteral("\"%1\" ist kein lesbares Bild.").arg(path)
            : QStringLiteral("Das Bild \"%1\" kann nicht gelesen werden.").arg(path);
        return false;
    }
    return true;
}

} // namespace

// Looks for whole, case-sensitive arguments at any position and checks nothing else; the full
// check is left to parseBatchOptions().
bool isBatchCommand(const QStringList &args)
{
    return args.contains(QLatin1String("--print")) || args.contains(QLatin1String("--help"))
        || args.contains(QLatin1String("-h"));
}

// The options named here have to match parseBatchOptions(), the layout names layoutNamed(), and
// the return values the codes used in runBatchPrint().
QString batchUsage()
{
    return QStringLiteral(
        "Aufruf: Etuidruck --print [--test] [--layout frontback|double|cd|dvd|vhs]\n"
        "                  [--printer NAME | --output DATEI.pdf] [VORDERSEITE [RÜCKSEITE]]\n"
        "\n"
        "Druckt ohne Fenster mit den gespeicherten Einstellungen eine Seite.\n"
        "\n"
        "  --print            drucken statt das Fenster zu öffnen\n"
        "  --test             Testdruck: nur die Umrandungen der Labels, ohne Bilder\n"
        "  --layout LAYOUT    frontback (Vorder- und Rückseite), double (Doppelseite),\n"
        "                     cd (zwei CD-Labels), dvd oder vhs; sonst das gespeicherte Layout\n"
        "  --printer NAME     auf diesem Drucker; sonst auf dem gespeicherten Drucker\n"
        "  --output DATEI.pdf in eine PDF-Datei statt auf einen Drucker\n"
        "  --help             diese Hilfe\n"
        "\n"
        "VORDERSEITE ist das Bild des vorderen Platzes (Vorderseite, 1. Seite, CD 1, DVD, VHS),\n"
        "RÜCKSEITE das des hinteren (Rückseite, 2. Vorderseite, 2. Seite, CD 2).\n"
        "Jeder Aufruf zählt als ein Druck. Rückgabewert 0 bei Erfolg, 1 wenn der Druck\n"
        "fehlschlägt, 2 bei falschen Angaben (Option, Drucker, Bild).\n");
}

// Goes through the arguments once, stops at the first error, and checks the combination at the
// end. An option given twice keeps its last value. For example, "--print --layout cd a.png b.png"
// gives CdLabels and two pictures, a.png as the front.
std::optional<BatchOptions> parseBatchOptions(const QStringList &args, QString *error)
{
    BatchOptions o;
    bool print = false;
    bool onlyFiles = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Fetches the argument after an option. It takes whatever stands there, even if it begins
        // with a dash; a missing or empty one is an error.
        const auto value = [&](const char *option) -> std::optional<QString> {
            if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
                *error = QStringLiteral("Nach %1 fehlt die Angabe.").arg(QLatin1String(option));
                return std::nullopt;
            }
            // Moves the loop's own index forward, so the value is not read again as a picture. The
            // reference a still names the option.
            return args.at(++i);
        };
        // Tested first, so that after "--" even a name such as "-front.png" counts as a picture. A
        // lone "-" is taken as a picture name too.
        if (onlyFiles || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            o.pictures << a;
        } else if (a == QLatin1String("--")) {
            onlyFiles = true;
        } else if (a == QLatin1String("--print")) {
            print = true;
        } else if (a == QLatin1String("--test")) {
            o.test = true;
        } else if (a == QLatin1String("--layout")) {
            const auto v = value("--layout");
            if (!v)
                return std::nullopt;
            o.layout = layoutNamed(*v);
            if (!o.layout) {
                *error = QStringLiteral("Unbekanntes Layout \"%1\" (möglich: frontback, double, cd, dvd, vhs).").arg(*v);
                return std::nullopt;
            }
        } else if (a == QLatin1String("--printer")) {
            const auto v = value("--printer");
            if (!v)
                return std::nullopt;
            o.printer = *v;
        } else if (a == QLatin1String("--output")) {
            const auto v = value("--output");
            if (!v)
                return std::nullopt;
            o.output = *v;
        } else {
            *error = QStringLiteral("Unbekannte Option \"%1\".").arg(a);
            return std::nullopt;
        }
    }
    // Checked after the loop because --print may stand anywhere among the arguments.
    if (!print) {
        *error = QStringLiteral("Zum Drucken ohne Fenster fehlt --print.");
        return std::nullopt;
    }
    // Empty means "not given" here, which works because value() refuses empty arguments.
    if (!o.printer.isEmpty() && !o.output.isEmpty()) {
        *error = QStringLiteral("--printer und --output gehen nicht zusammen.");
        return std::nullopt;
    }
    if (o.pictures.size() > 2) {
        *error = QStringLiteral("Höchstens zwei Bilder: Vorderseite und Rückseite.");
        return std::nullopt;
    }
    return o;
}

// Code 2 stands for something wrong with the arguments, pictures or choice of printer; code 1 for
// settings, counter or printing that failed.
int runBatchPrint(const QStringList &args, const BatchEnvironment &env, QTextStream &out, QTextStream &err)
{
    // Handled before parsing, since parseBatchOptions() does not know --help and also insists on
    // --print.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << batchUsage();
        out.flush();
        return 0;
    }
    // Hands the code back, so that a failing step can report and leave in one return statement.
    const auto fail = [&](const QString &message, int code) {
        err << QStringLiteral("Etuidruck: ") << message << '\n';
        err.flush();
        return code;
    };
    QString error;
    const auto options = parseBatchOptions(args, &error);
    if (!options)
        return fail(error + QStringLiteral(" Hilfe mit: Etuidruck --help"), 2);

    // Checked before settings, counter and printer are touched, so an unreadable picture does not
    // count as a print.
    for (const QString &path : options->pictures) {
        if (!readable(path, &error))
            return fail(error, 2);
    }

    BatchSettings stored;
    // An environment without a load function is allowed; the defaults of BatchSettings then apply,
    // with FrontBack as layout.
    if (env.load && !env.load(&stored, &error))
        return fail(error, 1);
    PrintInput input = stored.input;
    // Drops the stored pictures, so the page shows just those named on the command line. With one
    // picture given, the back stays empty. The rest of the stored input is kept.
    input.front = {};
    input.back = {};
    if (!options->pictures.isEmpty())
        input.front.path = QFileInfo(options->pictures.at(0)).absoluteFilePath();
    if (options->pictures.size() > 1)
        input.back.path = QFileInfo(options->pictures.at(1)).absoluteFilePath();
    // A layout on the command line takes precedence over the stored one.
    const CoverPage page = options->layout ? *options->layout : stored.layout;

    QPrinter printer(QPrinter::HighResolution);
    if (!options->output.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QFileInfo(options->output).absoluteFilePath());
    } else {
        // The name is looked for in order: the --printer option, the stored printer, the system's
        // default. A missing printer is an error if the user asked for it by name, while a missing
        // stored one is replaced by the default.
        QString name = options->printer;
        if (name.isEmpty())
            name = stored.printer;
        if (name.isEmpty())
            name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty())
            return fail(QStringLiteral("Es ist kein Drucker eingerichtet."), 2);
        if (!QPrinterInfo::availablePrinterNames().contains(name)) {
            if (!options->printer.isEmpty())
                return fail(QStringLiteral("Den Drucker \"%1\" gibt es nicht.").arg(name), 2);
            // A stored printer that went away: the system's current one, as the window does.
            name = QPrinterInfo::defaultPrinterName();
            if (name.isEmpty())
                return fail(QStringLiteral("Es ist kein Drucker eingerichtet."), 2);
        }
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
    }

    // Runs after the checks above but before the page is rendered. A counter that cannot be stored
    // stops the print, and a print that fails afterwards has still been counted. Output to a PDF
    // file counts as well.
    if (env.countPrint && !env.countPrint(&error))
        return fail(error, 1);
    const CoverPrintResult r = printCoverPage(printer, page, options->test, input);
    // The target chosen above decides the wording: the file name for PDF output, otherwise the
    // printer and the reported reason.
    if (!r.ok) {
        if (!options->output.isEmpty())
            return fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(options->output), 1);
        return fail(QStringLiteral("Der Druck auf \"%1\" ist fehlgeschlagen: %2").arg(printer.printerName(), r.error), 1);
    }
    // The page itself went through, but a picture on it did not, so a calling script still gets a
    // failure code.
    if (!r.pictureErrors.isEmpty())
        return fail(QStringLiteral("Ein Bild konnte nicht gedruckt werden."), 1);
    return 0;
}

} // namespace lum

#include <QApplication>

namespace lum {

// Neither function captures anything, and the registry is read or written when they are called,
// not when the environment is built.
BatchEnvironment storedBatchEnvironment()
{
    BatchEnvironment env;
    // The settings and the window layout share this one session, and its printer name is copied
    // out at the end. A value of the wrong type ends the load with its name in the message.
    env.load = [](BatchSettings *out, QString *error) {
        CoverSession session;
        CoverSettings settings(session);
        const CoverRegistryError e = settings.ReadRegistry();
        if (e.failed()) {
            *error = QStringLiteral("Die gespeicherte Einstellung \"%1\" hat den falschen Datentyp.").arg(e.valueName);
            return false;
        }
        // The switches as the window would take them at its activation.
        RegistryKey key(kCoverRegistryKey);
        CoverWindowSwitches switches;
        if (const CoverRegistryError w = readWindowSwitches(key, &switches); w.failed()) {
            *error = QStringLiteral("Die gespeicherte Einstellung \"%1\" hat den falschen Datentyp.").arg(w.valueName);
            return false;
        }
        CoverWindowLayout window(session);
        // The switches must be applied before the next lines read the check boxes and the layout
        // from the window model.
        window.applyStoredSwitches(switches);
        out->input = printInputFrom(settings, window.cbSecFront.checked, window.cbSecIMG.checked);
        out->layout = coverPageFor(window.layout());
        out->printer = session.printerName;
        return true;
    };
    env.countPrint = [](QString *error) {
        RegistryKey key(kCoverRegistryKey);
        // Receives the counter from the call; the batch printer has no use for the number itself.
        qint32 counter = 0;
        const CoverRegistryError e = lum::countPrint(key, &counter);
        if (e.failed()) {
            *error = QStringLiteral("Der Druckzähler kann nicht gespeichert werden.");
            return false;
        }
        return true;
    };
    return env;
}

int batchPrintMain(int argc, char **argv)
{
    // Printing needs no screen: without a display the application runs off-screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the variable has to be set
    // beforehand. A platform chosen by the user is left alone.
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    // Drops the program name, which the parser would otherwise take for the first picture.
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runBatchPrint(args, storedBatchEnvironment(), out, err);
}

} // namespace lum
