#pragma once

// The wizard's two series lists as plain rows: what the columns show, how many files each
// series folder holds, and the list commands (select, add, replace, delete, move) with the
// states of the buttons that run them. The list windows only mirror these rows.

#include <QList>
#include <QString>
#include <QStringList>

#include "common/series.h"

namespace lum {

// The count of a series whose folder does not exist, or that no series can use
// (seriesFolderProblem in seriescheck.h).
constexpr int kNoSeriesFolder = -1;

// The files of a series folder that count: entries of the folder itself (not of its
// sub-folders) that are not folders and hold at least one byte; hidden files count, links
// count as what they point to. folder is in project notation or relative to projectFolder,
// with its names matched without regard to case. A folder that cannot be read holds no
// counted file. Where the series folder is the project folder itself, the viewer's own
// files there are not counted.
int countSeriesFiles(const QString &projectFolder, const QString &folder);

// The list column: "kein Ordner", "keine Dateien" or the number.
QString fileCountText(int count);

struct SeriesRow {
    SeriesEntry entry;  // name, folder in project notation, filter ("Alle Dateien" or masks)
    int count = kNoSeriesFolder;

    bool operator==(const SeriesRow &) const = default;
};

// Which commands the selection allows; "Neu..." is always allowed.
struct SeriesButtons {
    bool edit = false;
    bool remove = false;
    bool up = false;
    bool down = false;
    bool files = false;

    bool operator==(const SeriesButtons &) const = default;
};

class SeriesRows {
public:
    // Rows in this order with their counts unknown (kNoSeriesFolder) until refreshCounts;
    // nothing selected.
    void setEntries(const SeriesList &entries);
    SeriesList entries() const;
    QStringList names() const;

    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const SeriesRow &at(int row) const { return m_rows.at(row); }
    const QList<SeriesRow> &rows() const { return m_rows; }

    // The selected row, -1 for none. Selecting a row outside the list selects none.
    int selected() const { return m_selected; }
    void select(int row);

    // Appends a row and returns its index (the selection stays).
    int append(const SeriesRow &row);
    // Gives the row new texts in its place.
    void replace(int row, const SeriesEntry &entry);
    // Removes the row and selects the row now at its place, else the one before it, else
    // none; returns the new selection.
    int remove(int row);
    // Move the selected row one place; false, and nothing changes, on the first (last) row
    // or without a selection.
    bool moveUp();
    bool moveDown();

    // Counts the files of every row's folder anew (a folder shared by several series is
    // read once). Returns the rows whose count changed.
    QList<int> refreshCounts(const QString &projectFolder);

    SeriesButtons buttons() const;

private:
    QList<SeriesRow> m_rows;
    int m_selected = -1;
};

} // namespace lum
