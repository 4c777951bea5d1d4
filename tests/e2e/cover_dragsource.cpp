// A drag source for the end-to-end test: a small window at the top left of the screen that
// starts dragging the files named on its command line (text/uri-list, copy) when a mouse
// button is pressed in it, as a file manager does. Prints the drop's result and ends.

#include <cstdio>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class Source : public QWidget {
public:
    explicit Source(QList<QUrl> urls) : m_urls(std::move(urls))
    {
        setWindowTitle(QStringLiteral("dragsource"));
        setGeometry(0, 0, 120, 120);
        setStyleSheet(QStringLiteral("background: #ffd000"));
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setUrls(m_urls);
        drag->setMimeData(mime);
        const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("%s\n", result == Qt::CopyAction ? "copied" : result == Qt::IgnoreAction ? "ignored" : "other");
        std::fflush(stdout);
        // The target may still ask for the data after the drop; stay a moment for that.
        QTimer::singleShot(3000, qApp, &QApplication::quit);
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString &a : app.arguments().mid(1))
        urls << QUrl::fromLocalFile(a);
    Source source(urls);
    source.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
