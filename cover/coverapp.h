#pragma once

#include <QApplication>
#include <QStringList>

namespace lum {

// The cover designer's application object: an error that escapes an event handler ends the
// command it came from; its text is shown and the program goes on.
class CoverApplication : public QApplication {
    Q_OBJECT
public:
    CoverApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The pictures among the arguments (a first argument "open" is not one), as absolute paths.
QStringList pictureArguments(const QStringList &arguments);

// The cover designer program. A second start hands its pictures to the running one, brings
// it to the front and ends. Returns the exit code.
int runCover(int argc, char **argv);

} // namespace lum
