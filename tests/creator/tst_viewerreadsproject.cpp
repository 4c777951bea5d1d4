// The creator writes what the viewer on the disc reads: a project saved by the one is
// loaded by the other's start-up loader with the same values.

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "creator/projectmodel.h"
#include "platform/messagebox.h"
#include "viewer/lmGlobal.h"

using namespace lum;

class tst_ViewerReadsProject : public QObject {
    Q_OBJECT
private slots:
    void sameValues();
};

void tst_ViewerReadsProject::sameValues()
{
    QList<MessageRequest> boxes;
    // Takes the place of the message box, so that loading does not wait for a click; the collected
    // requests show below that there was no complaint.
    setMessageHandler([&](const MessageRequest &r) {
        boxes << r;
        return r.defaultButton;
    });
    QTemporaryDir dir;
    const QString project = dir.path() + QLatin1Char('/');
    // The folders exist, but nothing is put into Info: the paths of icon, text and image are
    // compared as text, without files behind them.
    for (const char *folder : {"Bilder/Sommer", "Bilder/Winter", "Videos", "Info"})
        QVERIFY(QDir(project).mkpath(QLatin1String(folder)));

    ProjectSettings s;
    // Umlauts and the ß must survive writing and reading, whatever encoding the file uses.
    s.label = QStringLiteral("Grüße aus Österreich");
    s.icon = QStringLiteral("[Projekt]\\Info\\App.ico");
    s.showInformation = true;
    s.textFile = QStringLiteral("[Projekt]\\Info\\Text.txt");
    s.imageFile = QStringLiteral("[Projekt]\\Info\\Logo.jpg");
    s.imageAsStartLogo = true;
    // Stored as text with its leading zero; splashscreenSeconds() returns the number 7.
    s.startLogoSeconds = QStringLiteral("07");
    s.showHomepage = true;
    s.homepageName = QStringLiteral("Familie Müller");
    s.homepageAddress = QStringLiteral("www.example.org");
    s.showEMail = true;
    s.emailName = QStringLiteral("Familie Müller");
    s.emailAddress = QStringLiteral("post@example.org");
    s.emailSubject = QStringLiteral("Frage zur CD");
    // The second entry carries the creator's words for all files, which the viewer has to turn
    // into *.*.
    s.imageSeries = {{QStringLiteral("[Projekt]\\Bilder\\Sommer"), QStringLiteral("Sommer"), QStringLiteral("*.jpg;*.jpeg")},
                     {QStringLiteral("[Projekt]\\Bilder\\Winter"), QStringLiteral("Winter"), QStringLiteral("Alle Dateien")}};
    s.otherSeries = {{QStringLiteral("[Projekt]\\Videos"), QStringLiteral("Filme"), QStringLiteral("*.avi")}};
    QVERIFY(saveProjectSettings(project + QStringLiteral("Lumerando.dat"), s));

    ViewerConfig c;
    // This path lacks the closing slash that project has, yet the file paths below come out with
    // one.
    QVERIFY(loadViewerConfig(c, dir.path(), QSize(1024, 768), 96));
    QVERIFY(boxes.isEmpty());
    QCOMPARE(c.Label, s.label);
    // No title is set above; the label serves as the title too.
    QCOMPARE(c.Title, s.label);
    QCOMPARE(viewerFile(c, c.Icon), project + QStringLiteral("Info/App.ico"));
    QVERIFY(c.HomepageShow);
    QCOMPARE(c.HomepageName, s.homepageName);
    QCOMPARE(c.HomepageAddress, s.homepageAddress);
    QVERIFY(c.EMailShow);
    QCOMPARE(c.EMailName, s.emailName);
    QCOMPARE(c.EMailAddress, s.emailAddress);
    QCOMPARE(c.EMailSubject, s.emailSubject);
    QVERIFY(c.InformationShow);
    QCOMPARE(viewerFile(c, c.InformationImage), project + QStringLiteral("Info/Logo.jpg"));
    QCOMPARE(viewerFile(c, c.Textfile), project + QStringLiteral("Info/Text.txt"));
    QVERIFY(c.Splashscreen);
    QCOMPARE(c.splashscreenSeconds(), 7);

    const SeriesList images = viewerSeries(c.Images, c.ViewerFolder);
    QCOMPARE(images.size(), 2);
    // The [Projekt] mark becomes the real folder, backslashes become slashes, and a closing slash
    // is added.
    QCOMPARE(images[0].folder, project + QStringLiteral("Bilder/Sommer/"));
    QCOMPARE(images[0].name, QStringLiteral("Sommer"));
    QCOMPARE(images[0].mask, QStringLiteral("*.jpg;*.jpeg"));
    QCOMPARE(images[1].folder, project + QStringLiteral("Bilder/Winter/"));
    QCOMPARE(images[1].mask, QStringLiteral("*.*"));
    const SeriesList others = viewerSeries(c.Miscellaneous, c.ViewerFolder);
    QCOMPARE(others.size(), 1);
    QCOMPARE(others[0].folder, project + QStringLiteral("Videos/"));
    QCOMPARE(others[0].name, QStringLiteral("Filme"));
    QCOMPARE(others[0].mask, QStringLiteral("*.avi"));
    // The handler holds a reference to boxes, which ends with this function, so it is taken out
    // here.
    setMessageHandler({});
}

// Sets up a GUI application object when built with Qt Gui or Widgets, which QTEST_GUILESS_MAIN
// does not.
QTEST_MAIN(tst_ViewerReadsProject)
#include "tst_viewerreadsproject.moc"
