// makedemo: makes the suite's demo.
//
//   makedemo <folder>                        the demo disc's content in folder
//   makedemo --project <store> <viewer dir>  the demo as a finished project in the creator's
//                                            store, with the viewer from <viewer dir>
//   makedemo --cover <folder>                the cover designer's front and back pictures

#include <cstdio>

#include <QDir>
#include <QGuiApplication>

#include "tools/demo.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: makedemo <folder>\n"
                         "       makedemo --project <creator's project store> <folder of the viewer to copy>\n"
                         "       makedemo --cover <folder>\n");
    return 2;
}

int report(bool ok, const QString &error)
{
    if (!ok)
        std::fprintf(stderr, "makedemo: %s\n", qPrintable(error));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing text needs a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString error;

    if (args.size() == 1 && !args[0].startsWith(QLatin1String("--")))
        return report(lum::makeDemoDisc(args[0], &error), error);

    if (args.size() == 2 && args[0] == QLatin1String("--cover"))
        return report(lum::makeCoverPictures(args[1], &error), error);

    if (args.size() == 3 && args[0] == QLatin1String("--project")) {
        const lum::DemoProjectResult result = lum::makeDemoProject(args[1], args[2], &error);
        const QString project = QDir(args[1]).filePath(lum::demoProjectName());
        if (result == lum::DemoProjectResult::Kept)
            std::printf("makedemo: %s is there already and stays as it is (remove it for a fresh one)\n",
                        qPrintable(project));
        return report(result != lum::DemoProjectResult::Failed, error);
    }
    return usage();
}
