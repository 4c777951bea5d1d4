#include "tools/demo.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "common/disclayout.h"
#include "common/projectfile.h"
#include "creator/viewercopy.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"

namespace lum {

namespace {

QColor hsv(double h, double s, double v, double a = 1.0)
{
    return QColor::fromHsvF(float(std::clamp(h, 0.0, 1.0)), float(std::clamp(s, 0.0, 1.0)),
                            float(std::clamp(v, 0.0, 1.0)), float(std::clamp(a, 0.0, 1.0)));
}

bool fail(QString *error, const QString &what)
{
    if (error)
        *error = what;
    return false;
}

bool saveImage(const QImage &image, const QString &path, const char *format, int quality, QString *error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return fail(error, QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString()));
    return writeFileAtomically(path, buffer.data(), error);
}

void drawCaption(QPainter &p, const QRect &area, const QString &text, int pixelSize, int flags = Qt::AlignCenter)
{
    QFont font = p.font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(area.translated(pixelSize / 12 + 1, pixelSize / 12 + 1), flags, text);
    p.setPen(Qt::white);
    p.drawText(area, flags, text);
}

// A landscape: sky gradient, sun, layered hills, a lake; t from 0 (morning) to 1 (night).
void drawLandscape(QPainter &p, QSize size, double t, int seed)
{
    p.setRenderHint(QPainter::Antialiasing);
    const double sx = size.width() / 1600.0;
    const double sy = size.height() / 1200.0;

    QLinearGradient sky(0, 0, 0, size.height() * 0.65);
    sky.setColorAt(0, hsv(0.58 - 0.12 * t, 0.55 + 0.3 * t, 0.95 - 0.6 * t));
    sky.setColorAt(1, hsv(0.08 + 0.05 * t, 0.45, 1.0 - 0.45 * t));
    p.fillRect(QRect(QPoint(), size), sky);

    const QPointF sun((250 + 1100 * t) * sx, (220 + 380 * std::sin(t * M_PI / 1.6)) * sy);
    const double radius = 160 * std::min(sx, sy);
    QRadialGradient glow(sun, radius);
    glow.setColorAt(0, QColor(255, 245, 200));
    glow.setColorAt(0.35, QColor(255, 210, 120, 200));
    glow.setColorAt(1, QColor(255, 200, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, radius, radius);

    for (int layer = 0; layer < 4; ++layer) {
        QPainterPath hill;
        const double base = size.height() * (0.5 + 0.09 * layer);
        hill.moveTo(0, size.height());
        for (int x = 0;; x = std::min(x + 20, size.width())) {
            const double u = x / sx;
            const double y = base - (70 * std::sin(u / (180.0 + 60 * layer) + seed * 0.9 + layer)
                                     + 35 * std::sin(u / 71.0 + layer * 2.1)) * sy;
            hill.lineTo(x, y);
            if (x == size.width())
                break;
        }
        hill.lineTo(size.width(), size.height());
        hill.closeSubpath();
        p.setBrush(hsv(0.30 - 0.03 * layer, 0.45 + 0.1 * layer, 0.65 - 0.13 * layer - 0.3 * t));
        p.drawPath(hill);
    }

    QLinearGradient lake(0, size.height() * 0.82, 0, size.height());
    lake.setColorAt(0, hsv(0.56, 0.5, 0.75 - 0.4 * t));
    lake.setColorAt(1, hsv(0.60, 0.7, 0.45 - 0.3 * t));
    p.setBrush(lake);
    p.drawRect(QRectF(0, size.height() * 0.84, size.width(), size.height() * 0.16));
}

// Each number its own time of day.
QImage landscape(int number, int count)
{
    const QSize size(1600, 1200);
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    drawLandscape(p, size, double(number - 1) / std::max(1, count - 1), number);
    drawCaption(p, QRect(0, 40, size.width(), 200), QStringLiteral("Landschaft %1").arg(number), 110);
    return image;
}

void drawShapes(QPainter &p, QRect area, int number)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QSize size = area.size();
    const double hue = std::fmod(0.13 * number + 0.05, 1.0);
    QLinearGradient ground(area.topLeft(), area.bottomRight());
    ground.setColorAt(0, hsv(hue, 0.35, 0.98));
    ground.setColorAt(1, hsv(std::fmod(hue + 0.15, 1.0), 0.55, 0.85));
    p.fillRect(area, ground);

    const int unit = std::min(size.width(), size.height()) / 6;
    p.setPen(QPen(QColor(255, 255, 255, 180), std::max(2, unit / 20)));
    for (int i = 0; i < 7; ++i) {
        const double h = std::fmod(hue + 0.11 * i, 1.0);
        p.setBrush(hsv(h, 0.7, 0.9, 0.85));
        const QPointF c(area.x() + size.width() * (0.12 + 0.13 * i),
                        area.y() + size.height() * (0.3 + 0.4 * ((i * 37 + number) % 5) / 4.0));
        switch ((i + number) % 3) {
        case 0:
            p.drawEllipse(c, unit * 0.8, unit * 0.8);
            break;
        case 1:
            p.drawRect(QRectF(c.x() - unit * 0.7, c.y() - unit * 0.7, unit * 1.4, unit * 1.4));
            break;
        default: {
            const QPointF tri[3] = {c + QPointF(0, -unit), c + QPointF(unit * 0.9, unit * 0.7),
                                    c + QPointF(-unit * 0.9, unit * 0.7)};
            p.drawPolygon(tri, 3);
        }
        }
    }
}

// Shapes on a coloured ground, in the size given.
QImage shapes(int number, QSize size, const QString &caption)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    drawShapes(p, image.rect(), number);
    drawCaption(p, image.rect(), caption, std::max(14, std::min(size.width(), size.height()) / 12));
    return image;
}

bool writeText(const QString &path, const QString &text, QString *error)
{
    const std::optional<QByteArray> bytes = encodeCp1252(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    if (!bytes)
        return fail(error, QStringLiteral("no Windows-1252 form for the text of %1").arg(path));
    return writeFileAtomically(path, *bytes, error);
}

bool writeUtf8(const QString &path, const QString &text, QString *error)
{
    return writeFileAtomically(path, text.toUtf8(), error);
}

bool sameContent(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    }
    return true;
}

QString viewerCopyFailure(const ViewerCopy &copy)
{
    switch (copy.failure()) {
    case ViewerCopy::Failure::ViewerMissing:
        return QStringLiteral("no viewer with its runtime folder in %1").arg(copy.failedPath());
    case ViewerCopy::Failure::Blocked:
        return QStringLiteral("%1 is in the way of the viewer").arg(copy.failedPath());
    default:
        return QStringLiteral("cannot copy the viewer: %1").arg(copy.errorString());
    }
}

} // namespace

bool makeDemoDisc(const QString &root, QString *error)
{
    QDir dir(root);
    for (const char *sub : {"Bilder/Landschaften", "Bilder/Formen", "Dokumente", "Info"})
        if (!dir.mkpath(QString::fromLatin1(sub)))
            return fail(error, QStringLiteral("cannot create %1/%2").arg(root, QString::fromLatin1(sub)));

    const int landscapes = 8;
    for (int i = 1; i <= landscapes; ++i)
        if (!saveImage(landscape(i, landscapes),
                       dir.filePath(QStringLiteral("Bilder/Landschaften/Landschaft_%1.jpg").arg(i, 2, 10, QLatin1Char('0'))),
                       "jpg", 88, error))
            return false;

    struct Shape {
        QSize size;
        const char *name;
    };
    const Shape forms[] = {
        {{640, 480}, "Klein_640x480"},          // smaller than every accepted screen
        {{1920, 1080}, "Genau_1920x1080"},      // a full HD screen exactly
        {{3000, 1000}, "Breit_3000x1000"},      // wider than high, scaled down
        {{900, 2400}, "Hoch_900x2400"},         // higher than wide
        {{1024, 1024}, "Quadrat_1024x1024"},
    };
    int n = 0;
    for (const Shape &s : forms) {
        ++n;
        const QString caption = QStringLiteral("%1 × %2").arg(s.size.width()).arg(s.size.height());
        if (!saveImage(shapes(n, s.size, caption),
                       dir.filePath(QStringLiteral("Bilder/Formen/%1_%2.png").arg(n).arg(QString::fromLatin1(s.name))),
                       "png", -1, error))
            return false;
    }

    if (!writeText(dir.filePath(QStringLiteral("Dokumente/Liesmich.txt")),
                   QStringLiteral("Willkommen zur Lumerando-Demo!\n\nDiese Datei öffnet das Programm, das Ihr System "
                                  "mit Textdateien verknüpft.\nUmlaute: ä ö ü Ä Ö Ü ß – Preis 5 €\n"),
                   error))
        return false;
    if (!writeUtf8(dir.filePath(QStringLiteral("Dokumente/Uebersicht.html")),
                   QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
                                  "<title>Übersicht</title></head>\n<body><h1>Lumerando-Demo</h1>\n"
                                  "<p>Zwei Bildserien: <b>Landschaften</b> und <b>Formen</b>.</p>\n"
                                  "<p>Mehr unter <a href=\"https://www.example.org/\">www.example.org</a>.</p>\n"
                                  "</body></html>\n"),
                   error))
        return false;

    if (!saveImage(shapes(9, QSize(480, 360), QStringLiteral("Lumerando Demo")), dir.filePath(QStringLiteral("Info/Info.jpg")),
                   "jpg", 90, error))
        return false;
    if (!writeText(dir.filePath(QStringLiteral("Info/Info.txt")),
                   QStringLiteral("Diese Demo-CD wurde automatisch erstellt.\n"
                                  "Blättern Sie mit den Pfeiltasten durch die Bilder oder starten Sie die "
                                  "automatische Bildwechsel-Funktion.\nViel Vergnügen!\n"),
                   error))
        return false;

    ProjectConfig c;
    c.Label = QStringLiteral("Lumerando Demo");
    if (QImageWriter::supportedImageFormats().contains("ico")) {
        const QImage icon = shapes(3, QSize(32, 32), QString()).convertToFormat(QImage::Format_ARGB32);
        if (!saveImage(icon, dir.filePath(QStringLiteral("Info/Demo.ico")), "ico", -1, error))
            return false;
        c.Icon = QStringLiteral("[Projekt]\\Info\\Demo.ico");
    }
    c.HomepageShow = true;
    c.HomepageName = QStringLiteral("Lumerando Demo");
    c.HomepageAddress = QStringLiteral("https://www.example.org/");
    c.EMailShow = true;
    c.EMailName = QStringLiteral("Lumerando Demo");
    c.EMailAddress = QStringLiteral("demo@example.org");
    c.EMailSubject = QStringLiteral("Frage zur Demo");
    c.InformationShow = true;
    c.InformationImage = QStringLiteral("[Projekt]\\Info\\Info.jpg");
    c.Splashscreen = true;
    c.SplashscreenTime = QStringLiteral("2");
    c.Textfile = QStringLiteral("[Projekt]\\Info\\Info.txt");
    c.Images = {{QStringLiteral("[Projekt]\\Bilder\\Landschaften"), QStringLiteral("Landschaften"),
                 QStringLiteral("*.jpg;*.jpeg")},
                {QStringLiteral("[Projekt]\\Bilder\\Formen"), QStringLiteral("Formen"), QStringLiteral("*.png")}};
    c.Miscellaneous = {{QStringLiteral("[Projekt]\\Dokumente"), QStringLiteral("Dokumente"), allFilesText()}};
    return writeProjectFile(dir.filePath(configFileName()), c, error);
}

QString demoProjectName()
{
    return QStringLiteral("Lumerando Demo");
}

DemoProjectResult makeDemoProject(const QString &store, const QString &viewerFolder, QString *error)
{
    const QString project = QDir(store).filePath(demoProjectName());
    const QDir projectDir(project);
    DemoProjectResult result = DemoProjectResult::Kept;
    if (!QFileInfo::exists(configPathIn(project))) {
        if (projectDir.exists() && !projectDir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            fail(error, QStringLiteral("%1 holds files but no %2: not a demo project, left as it is").arg(project, configFileName()));
            return DemoProjectResult::Failed;
        }
        if (!makeDemoDisc(project, error))
            return DemoProjectResult::Failed;
        result = DemoProjectResult::Made;
    }

    // The creator copies its viewer into a project when it is finished: a demo that keeps
    // its content gets a viewer that has been rebuilt since all the same.
    const QString program = viewerProgramName();
    const bool current = QFileInfo(projectDir.filePath(viewerRuntimeFolderName())).isDir()
        && sameContent(QDir(viewerFolder).filePath(program), projectDir.filePath(program));
    if (!current) {
        ViewerCopy copy(viewerFolder, project);
        if (copy.run() != ViewerCopy::Result::Copied) {
            fail(error, viewerCopyFailure(copy));
            return DemoProjectResult::Failed;
        }
    }
    return result;
}

QString coverFrontName()
{
    return QStringLiteral("Vorderseite.jpg");
}

QString coverBackName()
{
    return QStringLiteral("Rueckseite.jpg");
}

bool makeCoverPictures(const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("cannot create %1").arg(folder));
    // At 300 dpi: the front inlay is 120 mm square, the back inlay 152 x 118 mm with a
    // spine of 7 mm at either side.
    const auto dots = [](double mm) { return int(std::lround(mm / 25.4 * 300)); };

    QImage front(dots(120), dots(120), QImage::Format_RGB32);
    {
        QPainter p(&front);
        drawLandscape(p, front.size(), 0.35, 3);
        const int w = front.width();
        drawCaption(p, QRect(0, w / 14, w, w / 5), QStringLiteral("Lumerando Demo"), w / 11);
        drawCaption(p, QRect(0, w / 14 + w / 6, w, w / 10), QStringLiteral("Landschaften · Formen · Dokumente"), w / 28);
    }
    if (!saveImage(front, QDir(folder).filePath(coverFrontName()), "jpg", 90, error))
        return false;

    QImage back(dots(152), dots(118), QImage::Format_RGB32);
    {
        QPainter p(&back);
        const int spine = dots(7);
        const QRect inner(spine, 0, back.width() - 2 * spine, back.height());
        drawShapes(p, back.rect(), 4);
        p.fillRect(inner, QColor(20, 30, 60, 120));
        for (const int x : {0, back.width() - spine}) {
            p.fillRect(QRect(x, 0, spine, back.height()), QColor(20, 30, 60));
            p.save();
            p.translate(x + spine / 2.0, back.height() / 2.0);
            p.rotate(x == 0 ? -90 : 90);
            drawCaption(p, QRect(-back.height() / 2, -spine / 2, back.height(), spine), QStringLiteral("Lumerando Demo"),
                        spine * 3 / 5);
            p.restore();
        }
        const int line = inner.height() / 11;
        drawCaption(p, QRect(inner.x(), line, inner.width(), line * 2), QStringLiteral("Inhalt"), line);
        const QString rows[] = {QStringLiteral("Landschaften – 8 Bilder"), QStringLiteral("Formen – 5 Bilder"),
                                QStringLiteral("Dokumente – 2 Dateien")};
        int y = line * 4;
        for (const QString &row : rows) {
            drawCaption(p, QRect(inner.x(), y, inner.width(), line), row, line * 3 / 5);
            y += line * 3 / 2;
        }
        drawCaption(p, QRect(inner.x(), inner.height() - line * 2, inner.width(), line), QStringLiteral("www.example.org"),
                    line / 2);
    }
    return saveImage(back, QDir(folder).filePath(coverBackName()), "jpg", 90, error);
}

} // namespace lum
