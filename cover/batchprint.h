#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "cover/coverprint.h"

class QTextStream;

namespace lum {

// The command line that prints without the window:
//   Etuidruck --print [--test] [--layout frontback|double|cd|dvd|vhs]
//             [--printer NAME | --output FILE.pdf] [FRONT [BACK]]
struct BatchOptions {
    bool test = false;
    std::optional<CoverPage> layout;   // none: the stored layout
    QString printer;                   // empty: the stored printer
    QString output;                    // a PDF file instead of a printer
    QStringList pictures;              // front, back
};

// True when the arguments (without the program name) ask for the batch printer or its help.
bool isBatchCommand(const QStringList &args);

// Parses the arguments after the program name. On failure returns nothing and error gets
// the German message for the user.
std::optional<BatchOptions> parseBatchOptions(const QStringList &args, QString *error);

// The usage text of --help, German.
QString batchUsage();

// What the batch printer takes from the stored settings.
struct BatchSettings {
    PrintInput input;                          // settings and sub-switches as stored
    CoverPage layout = CoverPage::FrontBack;   // the stored layout
    QString printer;                           // the stored printer; empty: the system's default
};

// Where the stored settings come from: the program reads the registry, tests use fixtures.
// Each returns false with a German message on failure.
struct BatchEnvironment {
    std::function<bool(BatchSettings *, QString *error)> load;
    std::function<bool(QString *error)> countPrint;   // one more print command
};

// The environment of the program: the settings store of the current user.
BatchEnvironment storedBatchEnvironment();

// Runs the command: parses, checks, prints one page through the render function. Messages
// go to err (failures) and out (help). Returns the process exit code: 0 success, 1 a
// failure while printing, 2 bad arguments, unknown printer or unreadable picture.
int runBatchPrint(const QStringList &args, const BatchEnvironment &env, QTextStream &out, QTextStream &err);

} // namespace lum

namespace lum {

// The batch printer as a whole program: builds the application object (without a screen
// when there is none) and runs the command with the stored settings.
int batchPrintMain(int argc, char **argv);

} // namespace lum
