#pragma once

// One long step of the creator (copying the viewer, writing a disc image) runs off the window
// thread while the window thread keeps painting. When the step lasts longer than a moment, a
// modal progress window shows how far it got and offers "Abbrechen", which asks the step to
// stop; until then user input waits, so nothing else can start meanwhile.

#include <functional>

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lum {

class TfrmVorgang : public QDialog {
    Q_OBJECT
public:
    TfrmVorgang(const QString &caption, const QString &action, QWidget *parent = nullptr);

    // Bytes done of total; a total of 0 shows a busy bar (the size is not known yet).
    void showProgress(qint64 done, qint64 total);

    QLabel *lblVorgang = nullptr;
    QProgressBar *pbFortschritt = nullptr;
    QLabel *lblAnzahl = nullptr;
    QPushButton *btnAbbrechen = nullptr;

signals:
    void cancelRequested();

protected:
    void reject() override;  // Escape and the close box cancel, as the button does

private:
    void btnAbbrechenClick();
};

// Where the step reports its progress; callable from the step's thread.
using ProgressSink = std::function<void(qint64 done, qint64 total)>;

struct BackgroundTexts {
    QString caption;  // of the progress window
    QString action;   // what is being done, above the bar
};

// Runs work on its own thread and returns when it has ended. cancel is called on the window
// thread when the user asks to stop; the work then ends as soon as it can.
void runInBackground(QWidget *window, const BackgroundTexts &texts, const std::function<void(const ProgressSink &)> &work,
                     const std::function<void()> &cancel);

// How long a step runs before its progress window appears (400 ms). Tests shorten it to
// reach the window; a negative value restores the default.
void setProgressWindowDelay(int milliseconds);

} // namespace lum
