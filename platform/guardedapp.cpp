/*
 * Routes whatever escapes an event handler from notify into handleException, which asks the
 * recovery first, then the report, and calls the terminator when the outcome is End.
 */
#include "platform/guardedapp.h"

#include <cstdlib>
#include <new>

namespace lum {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    m_terminate = [](int code) { std::_Exit(code); };
    setExceptionTexts(QStringLiteral("Zu wenig Arbeitsspeicher."), QStringLiteral("Unbekannter Ausnahmefehler."));
}

void GuardedApplication::setExceptionTexts(const QString &outOfMemory, const QString &unknown)
{
    m_outOfMemory = outOfMemory;
    m_unknown = unknown;
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(std::current_exception());
        // Reached when recovery or report let the program go on; the event then counts as handled.
        return true;
    }
}

void GuardedApplication::handleException(std::exception_ptr error)
{
    if (m_recovery && m_recovery(error))
        return;
    const Outcome outcome = m_report ? m_report(exceptionMessage(error, m_outOfMemory, m_unknown)) : Outcome::End;
    if (outcome == Outcome::End && m_terminate)
        m_terminate(EXIT_FAILURE);
}

QString exceptionMessage(std::exception_ptr error, const QString &outOfMemory, const QString &unknown)
{
    // The pointer hides the type, so it is thrown again to sort it. bad_alloc must be caught
    // before its base std::exception, or outOfMemory would never be returned.
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        return outOfMemory;
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return unknown;
}

} // namespace lum
