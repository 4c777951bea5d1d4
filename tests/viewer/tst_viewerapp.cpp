#include <QTest>

#include "platform/messagebox.h"
#include "viewer/viewerapp.h"
#include "tests/support/thrower.h"

using namespace lum;
using lum::test::Thrower;

class tst_ViewerApp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void outcomes_data();
    void outcomes();

private:
    ViewerApplication *app() { return static_cast<ViewerApplication *>(QCoreApplication::instance()); }
    QList<MessageRequest> m_boxes;
    QList<int> m_exits;
};

void tst_ViewerApp::init()
{
    m_boxes.clear();
    m_exits.clear();
    setMessageHandler([this](const MessageRequest &r) {
        m_boxes << r;
        return MsgResult::Ok;
    });
    app()->setTerminator([this](int code) { m_exits << code; });
}

void tst_ViewerApp::cleanup()
{
    setMessageHandler({});
    app()->setPictureFailureHandler({});
}

void tst_ViewerApp::outcomes_data()
{
    QTest::addColumn<int>("kind");  // 0 bad_alloc, 1 runtime_error, 2 not an std::exception
    QTest::addColumn<int>("handler");  // 0 none, 1 takes it, 2 declines
    QTest::addColumn<bool>("fatal");
    QTest::addColumn<QString>("message");
    QTest::newRow("allocation failure on a picture: the program goes on") << 0 << 1 << false << "";
    QTest::newRow("allocation failure nobody takes is fatal") << 0 << 0 << true << "Zu wenig Arbeitsspeicher.";
    QTest::newRow("allocation failure in a dialog is fatal") << 0 << 2 << true << "Zu wenig Arbeitsspeicher.";
    QTest::newRow("any other error is fatal with its message") << 1 << 1 << true << "Lesefehler 42";
    QTest::newRow("a thrown non-exception is fatal") << 2 << 1 << true << "Unbekannter Ausnahmefehler.";
}

void tst_ViewerApp::outcomes()
{
    QFETCH(int, kind);
    QFETCH(int, handler);
    QFETCH(bool, fatal);
    QFETCH(QString, message);
    int handled = 0;
    if (handler)
        app()->setPictureFailureHandler([&] {
            ++handled;
            return handler == 1;
        });
    Thrower t(test::throwing(kind));
    QEvent e(QEvent::User);
    // Through the application's notify, as an event handler's exception would come.
    QCoreApplication::sendEvent(&t, &e);
    QCOMPARE(handled, kind == 0 && handler ? 1 : 0);
    if (!fatal) {
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(m_exits.isEmpty());
        return;
    }
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().caption, QStringLiteral("Lumerando - Fehler"));
    QCOMPARE(m_boxes.first().icon, MsgIcon::Error);
    QCOMPARE(m_boxes.first().text, fatalErrorText(message));
    QVERIFY(m_boxes.first().text.startsWith(QStringLiteral("Diese Anwendung wird aufgrund eines schwerwiegenden Ausnahmefehlers beendet!")));
    QVERIFY(m_boxes.first().text.endsWith(QStringLiteral("Varenta:\n\n") + message));
    QCOMPARE(m_exits, QList<int>{EXIT_FAILURE});
}

int main(int argc, char **argv)
{
    ViewerApplication app(argc, argv);
    tst_ViewerApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewerapp.moc"
