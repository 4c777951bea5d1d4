// makedemo <folder>: makes a demo disc folder with a few picture series, other files, an
// information picture and text, and the Lumerando.dat that ties them together.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "common/projectfile.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"

namespace {

QColor hsv(double h, double s, double v, double a = 1.0)
{
    return QColor::fromHsvF(float(std::clamp(h, 0.0, 1.0)), float(std::clamp(s, 0.0, 1.0)),
                            float(std::clamp(v, 0.0, 1.0)), float(std::clamp(a, 0.0, 1.0)));
}

bool fail(const QString &what)
{
    std::fprintf(stderr, "makedemo: %s\n", qPrintable(what));
    return false;
}

bool saveImage(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return fail(QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString()));
    QString error;
    return lum::writeFileAtomically(path, buffer.data(), &error) || fail(error);
}

void drawCaption(QPainter &p, const QRect &area, const QString &text, int pixelSize)
{
    QFont font = p.font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(area.translated(pixelSize / 12 + 1, pixelSize / 12 + 1), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(area, Qt::AlignCenter, text);
}

// A landscape: sky gradient, sun, layered hills, a lake; each number its own time of day.
QImage landscape(int number, int count)
{
    const QSize size(1600, 1200);
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = double(number - 1) / std::max(1, count - 1);  // 0 morning .. 1 night

    QLinearGradient sky(0, 0, 0, size.height() * 0.65);
    sky.setColorAt(0, hsv(0.58 - 0.12 * t, 0.55 + 0.3 * t, 0.95 - 0.6 * t));
    sky.setColorAt(1, hsv(0.08 + 0.05 * t, 0.45, 1.0 - 0.45 * t));
    p.fillRect(image.rect(), sky);

    const QPointF sun(250 + 1100 * t, 220 + 380 * std::sin(t * M_PI / 1.6));
    QRadialGradient glow(sun, 160);
    glow.setColorAt(0, QColor(255, 245, 200));
    glow.setColorAt(0.35, QColor(255, 210, 120, 200));
    glow.setColorAt(1, QColor(255, 200, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 160, 160);

    for (int layer = 0; layer < 4; ++layer) {
        QPainterPath hill;
        const double base = size.height() * (0.5 + 0.09 * layer);
        hill.moveTo(0, size.height());
        for (int x = 0; x <= size.width(); x += 20) {
            const double y = base - 70 * std::sin(x / (180.0 + 60 * layer) + number * 0.9 + layer)
                - 35 * std::sin(x / 71.0 + layer * 2.1);
            hill.lineTo(x, y);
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

    drawCaption(p, QRect(0, 40, size.width(), 200), QStringLiteral("Landschaft %1").arg(number), 110);
    return image;
}

// Shapes on a coloured ground, in the size given.
QImage shapes(int number, QSize size, const QString &caption)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double hue = std::fmod(0.13 * number + 0.05, 1.0);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, hsv(hue, 0.35, 0.98));
    ground.setColorAt(1, hsv(std::fmod(hue + 0.15, 1.0), 0.55, 0.85));
    p.fillRect(image.rect(), ground);

    const int unit = std::min(size.width(), size.height()) / 6;
    p.setPen(QPen(QColor(255, 255, 255, 180), std::max(2, unit / 20)));
    for (int i = 0; i < 7; ++i) {
        const double h = std::fmod(hue + 0.11 * i, 1.0);
        p.setBrush(hsv(h, 0.7, 0.9, 0.85));
        const QPointF c(size.width() * (0.12 + 0.13 * i), size.height() * (0.3 + 0.4 * ((i * 37 + number) % 5) / 4.0));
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
    drawCaption(p, image.rect(), caption, std::max(14, unit / 2));
    return image;
}

bool writeText(const QString &path, const QString &text)
{
    const std::optional<QByteArray> bytes = lum::encodeCp1252(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    if (!bytes)
        return fail(QStringLiteral("no Windows-1252 form for the text of %1").arg(path));
    QString error;
    return lum::writeFileAtomically(path, *bytes, &error) || fail(error);
}

bool writeUtf8(const QString &path, const QString &text)
{
    QString error;
    return lum::writeFileAtomically(path, text.toUtf8(), &error) || fail(error);
}

bool makeDemo(const QString &root)
{
    QDir dir(root);
    for (const char *sub : {"Bilder/Landschaften", "Bilder/Formen", "Dokumente", "Info"})
        if (!dir.mkpath(QString::fromLatin1(sub)))
            return fail(QStringLiteral("cannot create %1/%2").arg(root, QString::fromLatin1(sub)));

    const int landscapes = 8;
    for (int i = 1; i <= landscapes; ++i)
        if (!saveImage(landscape(i, landscapes),
                       dir.filePath(QStringLiteral("Bilder/Landschaften/Landschaft_%1.jpg").arg(i, 2, 10, QLatin1Char('0'))),
                       "jpg", 88))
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
                       "png"))
            return false;
    }

    if (!writeText(dir.filePath(QStringLiteral("Dokumente/Liesmich.txt")),
                   QStringLiteral("Willkommen zur Lumerando-Demo!\n\nDiese Datei öffnet das Programm, das Ihr System "
                                  "mit Textdateien verknüpft.\nUmlaute: ä ö ü Ä Ö Ü ß – Preis 5 €\n")))
        return false;
    if (!writeUtf8(dir.filePath(QStringLiteral("Dokumente/Uebersicht.html")),
                   QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
                                  "<title>Übersicht</title></head>\n<body><h1>Lumerando-Demo</h1>\n"
                                  "<p>Zwei Bildserien: <b>Landschaften</b> und <b>Formen</b>.</p>\n"
                                  "<p>Mehr unter <a href=\"https://www.example.org/\">www.example.org</a>.</p>\n"
                                  "</body></html>\n")))
        return false;

    QImage info = shapes(9, QSize(480, 360), QStringLiteral("Lumerando Demo"));
    if (!saveImage(info, dir.filePath(QStringLiteral("Info/Info.jpg")), "jpg", 90))
        return false;
    if (!writeText(dir.filePath(QStringLiteral("Info/Info.txt")),
                   QStringLiteral("Diese Demo-CD wurde automatisch erstellt.\n"
                                  "Blättern Sie mit den Pfeiltasten durch die Bilder oder starten Sie die "
                                  "automatische Bildwechsel-Funktion.\nViel Vergnügen!\n")))
        return false;

    lum::ProjectConfig c;
    c.Label = QStringLiteral("Lumerando Demo");
    if (QImageWriter::supportedImageFormats().contains("ico")) {
        QImage icon = shapes(3, QSize(32, 32), QString()).convertToFormat(QImage::Format_ARGB32);
        if (saveImage(icon, dir.filePath(QStringLiteral("Info/Demo.ico")), "ico"))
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
    c.Miscellaneous = {{QStringLiteral("[Projekt]\\Dokumente"), QStringLiteral("Dokumente"), lum::allFilesText()}};

    QString error;
    if (!lum::writeProjectFile(dir.filePath(lum::configFileName()), c, &error))
        return fail(error);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedemo <folder>\n");
        return 2;
    }
    // Drawing text needs a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return makeDemo(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
