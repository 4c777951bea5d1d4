#pragma once

// The application object of every program: the one place where an exception that escapes
// an event handler ends up. What happens then is each program's choice: a recovery that
// may take the failure (the viewer's picture that is too large), then a report that shows
// the error and says whether the program goes on or ends.

#include <exception>
#include <functional>

#include <QApplication>
#include <QString>

namespace lum {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Asked first; returns true when it has dealt with the failure and the program goes on.
    using Recovery = std::function<bool(std::exception_ptr error)>;
    void setRecovery(Recovery recovery) { m_recovery = std::move(recovery); }

    enum class Outcome { GoOn, End };
    // Shows the error with exceptionMessage() of it and decides; without a report the
    // program ends silently.
    using Report = std::function<Outcome(const QString &message)>;
    void setReport(Report report) { m_report = std::move(report); }

    // What ends the program (tests replace it). By default the process ends at once: the
    // state after an unexpected error cannot be trusted to run further handlers.
    using Terminator = std::function<void(int exitCode)>;
    void setTerminator(Terminator t) { m_terminate = std::move(t); }

    // The messages reported for a failed allocation and for something thrown that is no
    // standard exception (defaults: exceptionMessage's).
    void setExceptionTexts(const QString &outOfMemory, const QString &unknown);

    // Deals with the exception in flight as the top-level handler does.
    void handleException(std::exception_ptr error);

private:
    Recovery m_recovery;
    Report m_report;
    Terminator m_terminate;
    QString m_outOfMemory;
    QString m_unknown;
};

// What the user is told about an exception: the message of a standard exception, outOfMemory
// for a failed allocation, unknown for anything else that was thrown.
QString exceptionMessage(std::exception_ptr error,
                         const QString &outOfMemory = QStringLiteral("Zu wenig Arbeitsspeicher."),
                         const QString &unknown = QStringLiteral("Unbekannter Ausnahmefehler."));

} // namespace lum
