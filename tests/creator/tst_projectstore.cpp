/*
 * Tests where the creator keeps its projects and how it finds them: listing a store, choosing its
 * place, mapping a folder to a project name, checking new names and picking the folder for one. A
 * project is a subfolder holding a file Lumerando.dat, and makeProject() builds such folders. Most
 * cases lay out a small tree in a temporary folder and compare the answers with it. Several depend
 * on links, access rights and a file system that tells upper from lower case. Rights taken away
 * are given back at the end, so that the temporary folders can be removed.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "creator/projectstore.h"
#include "tests/support/testfiles.h"

using namespace lum;

namespace {

// True only if all bytes were taken. The file is flushed and closed when f goes out of scope, so
// it is complete once the function returns. The parent folder must exist.
bool touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// mkpath also creates the store if it is missing and succeeds if the folder is already there. A
// store given with a final slash yields a double slash in the path, which the file system accepts.
bool makeProject(const QString &store, const QString &name, bool withConfig = true)
{
    return QDir(store).mkpath(name) && (!withConfig || touch(store + QLatin1Char('/') + name + "/Lumerando.dat"));
}

} // namespace

class tst_ProjectStore : public QObject {
    Q_OBJECT
private slots:
    void projectList();
    void missingStoreHasNoProjects();
    void storeBesideProgram();
    void storeWhereProgramCannotWrite();
    void installedProgramKeepsStoreOutOfUsr();
    void projectFromFolder_data();
    void projectFromFolder();
    void projectNames_data();
    void projectNames();
    void folderTakenOverWhatEverItsCase();
    void emptyFolder();
};

// Builds folders that count as projects next to ones that do not, for lack of the file, a leading
// dot or missing write permission.
void tst_ProjectStore::projectList()
{
    QTemporaryDir dir;
    const QString store = dir.path();
    QVERIFY(makeProject(store, QStringLiteral("urlaub")));
    QVERIFY(makeProject(store, QStringLiteral("Zoo")));
    QVERIFY(makeProject(store, QStringLiteral("Apfel")));
    QVERIFY(makeProject(store, QStringLiteral("Ohne Datei"), false));
    QVERIFY(makeProject(store, QStringLiteral(".versteckt")));
    QVERIFY(makeProject(store, QStringLiteral("Schreibgeschützt")));
    QVERIFY(QFile::setPermissions(store + QStringLiteral("/Schreibgeschützt"),
                                  QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    // A file of that name is no project, nor is a folder holding a folder called Lumerando.dat.
    QVERIFY(touch(store + QStringLiteral("/Datei")));
    // Makes Lumerando.dat itself a folder, so testing that the name exists would not be enough.
    QVERIFY(QDir(store).mkpath(QStringLiteral("Unecht/Lumerando.dat")));
    QVERIFY(makeProject(store, QStringLiteral("Bilder 2024")));

    // Sorting ignores case: by character code, urlaub would come after Zoo. Of the folders made
    // above, only these four remain.
    QCOMPARE(listProjects(store), (QStringList{"Apfel", "Bilder 2024", "urlaub", "Zoo"}));
    QCOMPARE(listProjects(store + QLatin1Char('/')), listProjects(store));
    // Gives the owner the right to write again, since without it the file inside could not be
    // deleted with the temporary folder.
    QFile::setPermissions(store + QStringLiteral("/Schreibgeschützt"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A store that does not exist yet is a normal state and gives an empty list.
void tst_ProjectStore::missingStoreHasNoProjects()
{
    QTemporaryDir dir;
    QVERIFY(listProjects(dir.filePath(QStringLiteral("gibt es nicht"))).isEmpty());
}

void tst_ProjectStore::storeBesideProgram()
{
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("app/"));
    const QString docs = dir.filePath(QStringLiteral("docs"));
    QVERIFY(QDir().mkpath(app));
    // Not there yet, but the program's folder can take it.
    QCOMPARE(chooseProjectsFolder(app, docs), app + QStringLiteral("Projects/"));
    QVERIFY(QDir().mkpath(app + QStringLiteral("Projects")));
    // Now the folder exists, and the program's path is given without its final slash; the answer
    // is the same and ends in a slash.
    QCOMPARE(chooseProjectsFolder(dir.filePath(QStringLiteral("app")), docs), app + QStringLiteral("Projects/"));
    // Something that is not a folder stands in the way: the store goes to the documents.
    QVERIFY(QDir(app + QStringLiteral("Projects")).removeRecursively());
    QVERIFY(touch(app + QStringLiteral("Projects")));
    // docs was never created, so the fallback is returned whether or not the documents folder
    // exists.
    QCOMPARE(chooseProjectsFolder(app, docs), docs + QStringLiteral("/Lumerando Projects/"));
}

// Folders we may only read, as an installed program's folder is.
void tst_ProjectStore::storeWhereProgramCannotWrite()
{
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("app/"));
    const QString appWithStore = dir.filePath(QStringLiteral("app2/"));
    const QString portable = dir.filePath(QStringLiteral("stick/"));
    const QString docs = dir.filePath(QStringLiteral("docs/"));
    // Three situations: a program folder without a store, one whose store exists, and one that may
    // be written to.
    QVERIFY(QDir().mkpath(app) && QDir().mkpath(appWithStore + QStringLiteral("Projects")) && QDir().mkpath(portable));
    // Rights are set for the owner and for others, so the result holds whether the choice is made
    // by the owner or by a different user outside the group.
    QVERIFY(QFile::setPermissions(portable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                | QFile::WriteOther | QFile::ExeOther));
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(app, readOnly));
    // Here the store itself is read-only. That it exists is not enough; it must also be writable
    // to be chosen.
    QVERIFY(QFile::setPermissions(appWithStore + QStringLiteral("Projects"), readOnly));
    QVERIFY(test::letOthersEnter(dir.path(), QDir::tempPath()));
    // The answers are collected inside the lambda and compared outside, because a failing QCOMPARE
    // returns only from the function it stands in and would leave just the lambda.
    QStringList chosen;
    QVERIFY(test::asOrdinaryUser([&] {
        chosen << chooseProjectsFolder(app, docs) << chooseProjectsFolder(appWithStore, docs)
               << chooseProjectsFolder(portable, docs);
    }));
    QCOMPARE(chosen, (QStringList{docs + QStringLiteral("Lumerando Projects/"), docs + QStringLiteral("Lumerando Projects/"),
                                  portable + QStringLiteral("Projects/")}));
    // The owner needs the write permission again before dir is cleaned up at the end of the slot.
    QVERIFY(QFile::setPermissions(app, readOnly | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(appWithStore + QStringLiteral("Projects"), readOnly | QFile::WriteOwner));
}

// An installed creator lies below /usr; a package's folders are no place for user data even
// where the user (root) may write. The fault shows when the tests run as root.
void tst_ProjectStore::installedProgramKeepsStoreOutOfUsr()
{
    QTemporaryDir dir;
    const QString docs = dir.filePath(QStringLiteral("docs/"));
    QCOMPARE(chooseProjectsFolder(QStringLiteral("/usr/lib/"), docs), docs + QStringLiteral("Lumerando Projects/"));
    // A link to /usr/lib has a path that does not begin with /usr, so the program's folder must be
    // resolved before it is judged.
    QVERIFY(QFile::link(QStringLiteral("/usr/lib"), dir.filePath(QStringLiteral("link"))));
    QCOMPARE(chooseProjectsFolder(dir.filePath(QStringLiteral("link")), docs), docs + QStringLiteral("Lumerando Projects/"));
    // Only the real /usr counts, not a folder of that name elsewhere.
    const QString own = dir.filePath(QStringLiteral("usr/lib/"));
    // The folder must exist and be writable, so that nothing but its name could speak against it.
    QVERIFY(QDir().mkpath(own));
    QCOMPARE(chooseProjectsFolder(own, docs), own + QStringLiteral("Projects/"));
}

// An empty project name means that the folder is not a project of this store. The rows differ in
// how the path is written, where it leads and what lies there.
void tst_ProjectStore::projectFromFolder_data()
{
    QTest::addColumn<QString>("folder");  // relative to the temporary folder
    QTest::addColumn<QString>("project");
    QTest::newRow("listed project") << "Projects/Reise" << "Reise";
    QTest::newRow("trailing slash") << "Projects/Reise/" << "Reise";
    QTest::newRow("dot segments") << "Projects/Reise/../Reise" << "Reise";
    // The link lies outside the store but leads to a project inside, so the project's own name is
    // the answer.
    QTest::newRow("link to the project") << "zur Reise" << "Reise";
    // The reverse case: the link lies in the store and its target outside. It counts under the
    // name of the link, so resolving all paths first and comparing only targets would lose it.
    QTest::newRow("link in the store to elsewhere") << "Projects/Verweis" << "Verweis";
    QTest::newRow("letter case differs") << "Projects/reise" << "";
    QTest::newRow("folder without Lumerando.dat") << "Projects/Ohne Datei" << "";
    QTest::newRow("hidden project") << "Projects/.versteckt" << "";
    QTest::newRow("folder inside a project") << "Projects/Reise/Bilder" << "";
    // A project called Reise exists in both places, so the name alone must not decide.
    QTest::newRow("project outside the store") << "Anderswo/Reise" << "";
    QTest::newRow("the store itself") << "Projects" << "";
    QTest::newRow("missing folder") << "Projects/Fehlt" << "";
    QTest::newRow("the file inside") << "Projects/Reise/Lumerando.dat" << "";
}

void tst_ProjectStore::projectFromFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, project);
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Projects/"));
    QVERIFY(makeProject(store, QStringLiteral("Reise")));
    QVERIFY(QDir(store).mkpath(QStringLiteral("Reise/Bilder")));
    QVERIFY(makeProject(store, QStringLiteral("Ohne Datei"), false));
    QVERIFY(makeProject(store, QStringLiteral(".versteckt")));
    // Creates the folder Anderswo along with the project; the second link below needs it as its
    // target.
    QVERIFY(makeProject(dir.filePath(QStringLiteral("Anderswo")), QStringLiteral("Reise")));
    // QFile::link takes the existing target first and the name of the new link second.
    QVERIFY(QFile::link(store + QStringLiteral("Reise"), dir.filePath(QStringLiteral("zur Reise"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("Anderswo/Reise")), store + QStringLiteral("Verweis")));
    QCOMPARE(projectInStore(store, dir.filePath(folder)), project);
}

// Every row is checked against the same two listed projects, Urlaub and GRÜSSE, which
// projectNames() passes in.
void tst_ProjectStore::projectNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("problem");
    const auto none = int(ProjectNameProblem::None);
    const auto forbidden = int(ProjectNameProblem::ForbiddenCharacters);
    QTest::newRow("new name") << "Urlaub 2025" << none;
    QTest::newRow("empty") << "" << int(ProjectNameProblem::Empty);
    // One row for each character that Windows forbids in file names. The character goes into the
    // middle, as in Ur?laub, so looking only at the ends would miss it.
    for (const char *c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"})
        QTest::addRow("contains %s", c) << QStringLiteral("Ur%1laub").arg(QLatin1String(c)) << forbidden;
    QTest::newRow("dot") << "." << int(ProjectNameProblem::OnlyDots);
    QTest::newRow("dot dot") << ".." << int(ProjectNameProblem::OnlyDots);
    // Blanks do not rescue a name made of dots.
    QTest::newRow("dots and blanks") << ". . " << int(ProjectNameProblem::OnlyDots);
    QTest::newRow("listed") << "Urlaub" << int(ProjectNameProblem::Duplicate);
    QTest::newRow("listed in another case") << "URLAUB" << int(ProjectNameProblem::Duplicate);
    // Needs a comparison that knows the case of ü too; one that folds only ASCII letters would
    // take the name as new.
    QTest::newRow("listed, umlaut in another case") << "grüsse" << int(ProjectNameProblem::Duplicate);
    QTest::newRow("forbidden wins over listed") << "Urlaub?" << forbidden;
    // Only whole names are compared, so a common beginning is no duplicate.
    QTest::newRow("begins like a listed one") << "Urlaub2" << none;
}

void tst_ProjectStore::projectNames()
{
    QFETCH(QString, name);
    QFETCH(int, problem);
    QCOMPARE(int(checkProjectName(name, {QStringLiteral("Urlaub"), QStringLiteral("GRÜSSE")})), problem);
}

// An existing folder is used in the spelling it has on disk, so that urlaub does not become a
// second folder beside Urlaub. A name with no match is taken as typed.
void tst_ProjectStore::folderTakenOverWhatEverItsCase()
{
    QTemporaryDir dir;
    const QString store = dir.path() + QLatin1Char('/');
    QVERIFY(QDir(store).mkpath(QStringLiteral("Urlaub")));
    QCOMPARE(projectFolderFor(store, QStringLiteral("urlaub")), store + QStringLiteral("Urlaub/"));
    QCOMPARE(projectFolderFor(store, QStringLiteral("Urlaub")), store + QStringLiteral("Urlaub/"));
    // The store is given without its final slash, and the result still has one between store and
    // name and one at the end.
    QCOMPARE(projectFolderFor(dir.path(), QStringLiteral("Neu")), store + QStringLiteral("Neu/"));
    // Needs a file system that keeps both spellings apart. With both present the exact one must
    // win over the other, which would match as well if case were ignored.
    QVERIFY(QDir(store).mkpath(QStringLiteral("urlaub")));
    QCOMPARE(projectFolderFor(store, QStringLiteral("urlaub")), store + QStringLiteral("urlaub/"));
}

void tst_ProjectStore::emptyFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("p")));
    const QString p = dir.filePath(QStringLiteral("p"));
    QVERIFY(folderIsEmpty(p));
    // A hidden file must count, though QDir leaves such entries out unless asked for them.
    QVERIFY(touch(p + QStringLiteral("/.hidden")));
    QVERIFY(!folderIsEmpty(p));
}

// None of these cases needs a window, so the core application is enough.
QTEST_GUILESS_MAIN(tst_ProjectStore)
#include "tst_projectstore.moc"
