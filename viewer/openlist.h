#pragma once

// The file list of the series open dialog, free of any window: the files of one folder that
// match a series' patterns, with what the four views show, and the dialog's layout rule.

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>

namespace lum {

struct OpenListEntry {
    QString name;
    qint64 size = 0;
    QDateTime modified;
    bool folder = false;  // never listed; kept so callers can ask as the dialog requires
};

class OpenListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColName, ColSize, ColType, ColModified, ColumnCount };

    explicit OpenListModel(QObject *parent = nullptr);

    // Lists the files (never folders) of folder whose names match one of the patterns of
    // mask (splitMask), in the main window's order (fileOrderCollator). Unlike the main
    // window's list it keeps empty files: the dialog shows what the folder holds. A missing
    // folder lists nothing.
    void setSource(const QString &folder, const QString &mask);
    QString folder() const { return m_folder; }

    int count() const { return static_cast<int>(m_entries.size()); }
    const OpenListEntry &entry(int row) const { return m_entries.at(row); }
    // Folder + name as a native path.
    QString fullPath(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Emitted after every setSource, when the list is complete.
    void filled();

private:
    QString m_folder;
    QList<OpenListEntry> m_entries;
};

// "Keine Dateien", "1 Datei" or "<n> Dateien", followed by " in der Serie "<name>"".
QString openStatusText(int count, const QString &seriesName);

// Widths of the details columns name, size, type, modified for a list of that width.
QList<int> openDetailsColumnWidths(int listWidth);

// Explorer-style size text, "0 KB" for empty files and kilobytes rounded up otherwise.
QString openSizeText(qint64 bytes);

// Places the open dialog's controls for a window of size (all gaps scaled by factor).
struct OpenLayoutInput {
    QSize size;            // the whole dialog
    double factor = 1.0;
    int top = 0;           // first row below the title bar
    int labelWidth = 0;    // "Vorhandene Serien:" label
    int rowHeight = 0;     // height of the series box
    QSize viewPanel;       // the four view buttons
    QSize button;          // one of the three buttons at the bottom
    int statusHeight = 0;
};
struct OpenLayout {
    QRect label, box, viewPanel, list, status, openButton, closeButton;
};
OpenLayout openDialogLayout(const OpenLayoutInput &in);

} // namespace lum
