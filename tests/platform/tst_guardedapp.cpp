/*
 * Sends an event to an object that throws and checks what GuardedApplication makes of the
 * exception. Each table row picks a kind of exception and the answers of two callbacks, recovery
 * and report; outcomes() installs these, sends the event and compares the recorded messages and
 * exit codes. main() builds the application under test itself, and the one instance serves all
 * rows, so each row must set its callbacks and texts before sending.
 */
#include <QTest>

#include "platform/guardedapp.h"
#include "tests/support/thrower.h"

using namespace lum;
using lum::test::Thrower;

class tst_GuardedApp : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
};

void tst_GuardedApp::outcomes_data()
{
    QTest::addColumn<int>("kind");        // 0 bad_alloc, 1 runtime_error, 2 not an std::exception
    QTest::addColumn<bool>("recovers");   // the recovery takes it
    QTest::addColumn<bool>("goOn");       // the report lets the program go on
    QTest::addColumn<QString>("message"); // reported, empty for none
    QTest::addColumn<bool>("ends");
    QTest::newRow("recovered: nothing reported") << 0 << true << false << "" << false;
    QTest::newRow("allocation failure reported") << 0 << false << false << "Zu wenig Arbeitsspeicher." << true;
    QTest::newRow("error's own message, program ends") << 1 << false << false << "Lesefehler 42" << true;
    QTest::newRow("report lets the program go on") << 1 << false << true << "Lesefehler 42" << false;
    QTest::newRow("thrown non-exception") << 2 << false << false << "Unbekannter Ausnahmefehler." << true;
    QTest::newRow("program's own text for an allocation failure") << 0 << false << true << "Kein Speicher" << false;
    QTest::newRow("program's own text for a non-exception") << 2 << false << true << "Unbekannt" << false;
}

void tst_GuardedApp::outcomes()
{
    QFETCH(int, kind);
    QFETCH(bool, recovers);
    QFETCH(bool, goOn);
    // This unchecked cast holds because main() created the instance as a GuardedApplication.
    auto *app = static_cast<GuardedApplication *>(QCoreApplication::instance());
    QStringList reports;
    QList<int> exits;
    // The callbacks refer to locals of this call, so they must be replaced for the next row.
    app->setRecovery([&](std::exception_ptr) { return recovers; });
    app->setReport([&](const QString &message) {
        reports << message;
        return goOn ? GuardedApplication::Outcome::GoOn : GuardedApplication::Outcome::End;
    });
    // Records the code instead of ending the process, so later rows still run.
    app->setTerminator([&](int code) { exits << code; });
    // The row's name selects the texts: renaming a row can change its result. The else branch
    // undoes what an earlier row set.
    if (QByteArray(QTest::currentDataTag()).startsWith("program's own text"))
        app->setExceptionTexts(QStringLiteral("Kein Speicher"), QStringLiteral("Unbekannt"));
    else
        app->setExceptionTexts(QStringLiteral("Zu wenig Arbeitsspeicher."), QStringLiteral("Unbekannter Ausnahmefehler."));

    Thrower t(test::throwing(kind));
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&t, &e);  // through notify, as from an event handler

    QFETCH(QString, message);
    // Comparing whole lists also catches a message reported twice.
    QCOMPARE(reports, message.isEmpty() ? QStringList() : QStringList{message});
    QFETCH(bool, ends);
    QCOMPARE(exits, ends ? QList<int>{EXIT_FAILURE} : QList<int>());
}

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    tst_GuardedApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guardedapp.moc"
