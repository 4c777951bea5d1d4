/*
 * Throws from inside event handling and checks that the guarded application answers with one error
 * box and one exit request carrying EXIT_FAILURE. Both ways out are replaced by recording lambdas,
 * so the test process survives the fatal error. main() builds the application itself, because the
 * test casts QCoreApplication::instance() to GuardedApplication.
 */
#include <stdexcept>

#include <QTest>

#include "creator/lmcApp.h"
#include "platform/guardedapp.h"
#include "platform/messagebox.h"
#include "tests/support/thrower.h"

using namespace lum;

class tst_CreatorApp : public QObject {
    Q_OBJECT
private slots:
    void fatalErrorEndsTheCreator();
};

void tst_CreatorApp::fatalErrorEndsTheCreator()
{
    auto *app = static_cast<GuardedApplication *>(QCoreApplication::instance());
    guardCreator(*app);
    QList<MessageRequest> boxes;
    QList<int> exits;
    setMessageHandler([&](const MessageRequest &r) {
        boxes << r;
        return MsgResult::Ok;
    });
    app->setTerminator([&](int code) { exits << code; });
    test::Thrower thrower([] { throw std::runtime_error("Lesefehler 42"); });
    // The event has to come from new, since postEvent() takes ownership and deletes it after
    // delivery.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // Taken out before the checks: a failing QCOMPARE returns at once, and the handler refers to a
    // local list.
    setMessageHandler({});

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QStringLiteral("Lumerando Creator - Fehler"));
    QCOMPARE(boxes[0].icon, MsgIcon::Error);
    QVERIFY(boxes[0].text.startsWith(QStringLiteral("Diese Anwendung wird aufgrund eines schwerwiegenden Ausnahmefehlers beendet! Bitte wenden Sie sich mit einer detaillierten Problembeschreibung und der nachfolgenden Fehlermeldung an den Support der Firma Varenta:")));
    QVERIFY(boxes[0].text.endsWith(QStringLiteral("\n\nLesefehler 42")));
    QCOMPARE(exits, QList<int>{EXIT_FAILURE});
}

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    tst_CreatorApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_creatorapp.moc"
