#include "platform/shellopen.h"

#include <optional>

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/screen.h"

namespace lum {

namespace {

constexpr int kStarted = 42;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;
constexpr int kBadProgram = 11;

// How long the opener may take to say it failed. xdg-open and gio only consult the
// desktop's association tables before they hand over to the application, so a failure
// ("no application", "tool missing") comes back in a fraction of a second. Without a
// desktop environment, though, xdg-open runs the application itself and stays until it
// ends; past this bound the opener therefore counts as started and runs on unwatched, as
// anything the shell starts does. The GUI never waits longer than this.
constexpr int kOpenerVerdictMs = 1000;
int g_openerVerdictMs = kOpenerVerdictMs;
// Starting a program and asking the association tables: generous, the answer is needed.
constexpr int kQueryMs = 3000;

ProcessStarter &starter()
{
    static ProcessStarter s;
    return s;
}

ProgramStarter &programStarter()
{
    static ProgramStarter s;
    return s;
}

struct Opener {
    QString program;
    QStringList arguments;
};

std::optional<Opener> findOpener(const QString &target)
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!program.isEmpty())
        return Opener{program, {target}};
    program = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!program.isEmpty())
        return Opener{program, {QStringLiteral("open"), target}};
    return std::nullopt;
}

// A scheme of two letters or more: "C:" is a Windows drive, not a scheme.
bool looksLikeAddress(const QString &target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    return !target.startsWith(QLatin1Char('/')) && scheme.match(target).hasMatch();
}

// The default application for one MIME type, as the opener will look it up.
std::optional<QString> defaultApplication(const QString &xdgMime, const QString &mimeType)
{
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForStarted(kQueryMs))
        return std::nullopt;
    if (!query.waitForFinished(kQueryMs)) {
        query.kill();
        query.waitForFinished(kQueryMs);
        return std::nullopt;
    }
    if (query.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

// False when the desktop knows no application for the file; empty when that cannot be
// learnt (no xdg-mime), in which case the opener decides. A type without an application of
// its own falls back to the types it derives from, as the opener does.
std::optional<bool> hasApplication(const QString &file)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return std::nullopt;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(file);
    QStringList types{mime.name()};
    types += mime.allAncestors();
    for (const QString &type : std::as_const(types)) {
        const std::optional<QString> app = defaultApplication(xdgMime, type);
        if (!app)
            return std::nullopt;
        if (!app->isEmpty())
            return true;
    }
    return false;
}

int launch(const Opener &opener, const QString &localTarget)
{
    if (starter())
        return starter()(opener.program, opener.arguments) ? kStarted : kNoAssociation;

    // Not parented and never deleted while running: destroying a QProcess kills its child,
    // and the opened application must outlive the viewer. The list keeps them in reach
    // until they end.
    static auto *running = new QList<QProcess *>;
    auto *process = new QProcess;
    process->setProgram(opener.program);
    process->setArguments(opener.arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    // Nobody reads the application's output: a pipe would fill up and stall it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(kQueryMs)) {
        delete process;
        return kNoAssociation;
    }
    if (!process->waitForFinished(g_openerVerdictMs)) {
        running->append(process);
        QObject::connect(process, &QProcess::finished, process, [process] {
            running->removeOne(process);
            process->deleteLater();
        });
        return kStarted;
    }
    const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    delete process;
    if (code == 0)
        return kStarted;
    // Exit code 2 is xdg-open's "file does not exist", but gio's "no application for this
    // type" as well: only a file that vanished since it was checked is "not found".
    if (code == 2 && !localTarget.isEmpty() && !QFileInfo::exists(localTarget))
        return kFileNotFound;
    return kNoAssociation;
}

} // namespace

int shellOpen(const QString &target)
{
    setBusyCursor(BusyKind::ArrowHourglass);
    if (target.isEmpty())
        return kFileNotFound;

    QString what = target;
    bool local = !looksLikeAddress(what);
    if (local) {
        const QFileInfo info(what);
        if (!info.exists()) {
            // The shell completes a bare "www." host to a web address; configuration files
            // hold homepages written that way.
            if (what.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
                what = QStringLiteral("http://") + what;
                local = false;
            } else {
                return QFileInfo(info.absolutePath()).isDir() ? kFileNotFound : kPathNotFound;
            }
        } else if (!info.isReadable()) {
            return kAccessDenied;
        } else if (info.isFile()) {
            const std::optional<bool> known = hasApplication(info.absoluteFilePath());
            if (known && !*known)
                return kNoAssociation;
        }
        // Absolute, so that a name beginning with '-' cannot pass for an option.
        if (local)
            what = info.absoluteFilePath();
    }

    const std::optional<Opener> opener = findOpener(what);
    if (!opener)
        return kNoAssociation;
    return launch(*opener, local ? what : QString());
}

int startProgram(const QString &program)
{
    setBusyCursor(BusyKind::ArrowHourglass);
    const QFileInfo info(program);
    if (program.isEmpty() || !info.exists())
        return program.isEmpty() || QFileInfo(info.absolutePath()).isDir() ? kFileNotFound : kPathNotFound;
    if (!info.isFile())
        return kBadProgram;
    if (!info.isExecutable())
        return kAccessDenied;
    const QString path = info.absoluteFilePath();
    const QString folder = info.absolutePath();
    if (programStarter())
        return programStarter()(path, folder) ? kStarted : kBadProgram;
    QProcess process;
    process.setProgram(path);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached() ? kStarted : kBadProgram;
}

void setProgramStarter(ProgramStarter s)
{
    programStarter() = std::move(s);
}

void setProcessStarter(ProcessStarter s)
{
    starter() = std::move(s);
}

void setOpenerVerdictTime(int milliseconds)
{
    g_openerVerdictMs = milliseconds > 0 ? milliseconds : kOpenerVerdictMs;
}

} // namespace lum
