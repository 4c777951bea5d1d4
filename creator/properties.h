#pragma once

// A small properties window for the entries selected in a file list: name, type, size,
// place and dates. The size of folders is counted on a worker while the window is open.

#include <atomic>

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QThread;

namespace lum {

struct FolderContent;

class TfrmEigenschaften : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEigenschaften(const QStringList &paths, QWidget *parent = nullptr);
    ~TfrmEigenschaften() override;

    // True once the size is known (at once for plain files).
    bool sizeKnown() const { return m_known; }

    QLabel *lblName = nullptr;
    QLabel *lblTyp = nullptr;
    QLabel *lblOrt = nullptr;
    QLabel *lblGroesse = nullptr;
    QLabel *lblInhalt = nullptr;
    QLabel *lblGeaendert = nullptr;
    QLabel *lblErstellt = nullptr;
    QPushButton *btnSchliessen = nullptr;

signals:
    void sizeCounted();

private:
    void counted(qint64 bytes, int files, int folders);

    QThread *m_worker = nullptr;
    std::atomic<bool> m_stop{false};
    bool m_known = false;
};

// "1,2 MB (1.234.567 Bytes)".
QString propertiesSizeText(qint64 bytes);

} // namespace lum
