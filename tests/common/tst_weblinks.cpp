/*
 * Checks the two functions that turn text into link targets: one builds a mailto address with a
 * subject, the other accepts or refuses a homepage address. The expected strings are written out
 * row by row in the data slots. The mailto target is also parsed again with QUrl and QUrlQuery, so
 * the test sees the fields a URL parser would see. Homepage rows cover both accepted addresses in
 * their final form and refused ones.
 */
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include "common/weblinks.h"

using namespace lum;

class tst_Weblinks : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: the _data slot fills the table, then the slot without the
    // suffix runs once per row. Renaming one of a pair breaks the link.
    void subject_data();
    void subject();
    void onlyAddressAndSubjectReachTheMailProgram_data();
    void onlyAddressAndSubjectReachTheMailProgram();
    void homepage_data();
    void homepage();
};

void tst_Weblinks::subject_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("letters and digits stay") << "Anfrage2026" << "Anfrage2026";
    QTest::newRow("blank") << "Hallo Welt" << "Hallo%20Welt";
    QTest::newRow("ampersand would start another field") << "Frage & Antwort" << "Frage%20%26%20Antwort";
    QTest::newRow("percent would start an escape") << "100% sicher" << "100%25%20sicher";
    QTest::newRow("hash would end the address") << "Bild #3" << "Bild%20%233";
    QTest::newRow("plus would read as a blank") << "C++" << "C%2B%2B";
    QTest::newRow("equals and question mark") << "a=b?" << "a%3Db%3F";
    // Each UTF-8 byte gets its own escape: ü is C3 BC and becomes %C3%BC, ß is C3 9F and becomes
    // %C3%9F.
    QTest::newRow("umlauts as UTF-8") << "Grüße" << "Gr%C3%BC%C3%9Fe";
    QTest::newRow("delimiters a mailto value may hold") << "(ok),x;y:z@w!$'*-._~" << "(ok),x;y:z@w!$'*-._~";
    QTest::newRow("empty") << "" << "";
}

void tst_Weblinks::subject()
{
    QFETCH(QString, subject);
    QFETCH(QString, encoded);
    // A raw & would pass through the decoding below unchanged, so only this exact comparison
    // notices a character left unescaped.
    QCOMPARE(encodeMailtoValue(subject), encoded);
    // What the mail program decodes is exactly what was typed.
    QCOMPARE(QUrl::fromPercentEncoding(encoded.toLatin1()), subject);
}

// Whatever a disc puts into the address, the mail program gets one recipient field (the
// address as configured) and the subject: no attachment, no copy, no body.
void tst_Weblinks::onlyAddressAndSubjectReachTheMailProgram_data()
{
    QTest::addColumn<QString>("address");
    // An empty target does not mean refused, unlike in the homepage table: the exact text is then
    // not compared, but the structural checks still run.
    QTest::addColumn<QString>("target");
    QTest::newRow("plain address stays readable") << "info@example.org" << "mailto:info@example.org?subject=Frage%20%26%20Antwort";
    QTest::newRow("tag and several recipients") << "a+cd@example.org,b@example.org"
                                                 << "mailto:a+cd@example.org,b@example.org?subject=Frage%20%26%20Antwort";
    QTest::newRow("attachment smuggled in")
        << "a@example.org?attach=/etc/passwd&cc=b@example.org&body=hallo"
        << "mailto:a@example.org%3Fattach%3D%2Fetc%2Fpasswd%26cc%3Db@example.org%26body%3Dhallo?subject=Frage%20%26%20Antwort";
    QTest::newRow("fields after an ampersand") << "a@example.org&attach=/etc/passwd" << "";
    QTest::newRow("fragment") << "a@example.org#x" << "";
    // The percent sign must itself be escaped, otherwise the decoded path would hold ? where the
    // address holds %3F.
    QTest::newRow("escapes already in the address") << "a%3Fattach=x@example.org" << "";
    QTest::newRow("display name with blanks") << "Max Muster <max@example.org>" << "";
    QTest::newRow("umlaut in the local part") << "jürgen@example.org" << "";
    QTest::newRow("empty address") << "" << "mailto:?subject=Frage%20%26%20Antwort";
}

void tst_Weblinks::onlyAddressAndSubjectReachTheMailProgram()
{
    QFETCH(QString, address);
    QFETCH(QString, target);
    const QString subject = QStringLiteral("Frage & Antwort");
    const QString made = mailtoTarget(address, subject);
    if (!target.isEmpty())
        QCOMPARE(made, target);
    QCOMPARE(made.count(QLatin1Char('?')), 1);
    QVERIFY(!made.contains(QLatin1Char('#')));
    // Strict mode reports malformed escapes as errors; the tolerant default would repair them and
    // hide the mistake.
    const QUrl url(made, QUrl::StrictMode);
    QVERIFY2(url.isValid(), qPrintable(url.errorString()));
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(QUrl::FullyDecoded), address);
    const QUrlQuery query(url);
    // Comparing the whole list makes an extra field fail. The query is split at & before decoding,
    // so %26 stays inside the subject.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded), (QList<QPair<QString, QString>>{{"subject", subject}}));
}

void tst_Weblinks::homepage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");  // empty: refused
    QTest::newRow("https") << "https://example.org/" << "https://example.org/";
    // Scheme and host come back in lower case, while the path keeps its capital S.
    QTest::newRow("http in capitals") << "HTTP://Example.org/Seite" << "http://example.org/Seite";
    QTest::newRow("bare www gets http") << "www.example.org" << "http://www.example.org";
    QTest::newRow("WWW in capitals") << "WWW.example.org/a b" << "http://www.example.org/a%20b";
    QTest::newRow("local file address") << "file:///etc/passwd" << "";
    QTest::newRow("script") << "javascript:alert(1)" << "";
    QTest::newRow("network share") << "smb://server/share" << "";
    QTest::newRow("custom scheme handler") << "steam://run/1" << "";
    QTest::newRow("mail address") << "mailto:a@example.org" << "";
    QTest::newRow("plain path") << "/etc/passwd" << "";
    QTest::newRow("relative file on the disc") << "index.html" << "";
    QTest::newRow("www as a file name") << "www" << "";
    QTest::newRow("scheme without host") << "http://" << "";
    QTest::newRow("option for the opener") << "--help" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_Weblinks::homepage()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    const std::optional<QString> target = homepageTarget(address);
    if (opened.isEmpty()) {
        // value_or supplies the wrongly accepted address for the failure message without
        // dereferencing an empty optional.
        QVERIFY2(!target, qPrintable(target.value_or(QString())));
    } else {
        // A failed QVERIFY leaves the function, so the dereference below needs a value and has
        // one.
        QVERIFY(target.has_value());
        QCOMPARE(*target, opened);
    }
}

QTEST_GUILESS_MAIN(tst_Weblinks)
#include "tst_weblinks.moc"
