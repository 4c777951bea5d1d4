#pragma once

#include <QString>
#include <QStringList>

#include "common/series.h"

namespace lum {

// Where the main window stands in its picture series, free of any window: the catalogue,
// the current series and its files, the picture shown, the direction of travel and the
// neighbour worth preparing. The window asks it where a command goes and shows that picture.
class SeriesBrowser {
public:
    enum class Step { First, Previous, Next, Last };

    void setSeries(SeriesList series) { m_series = std::move(series); }
    const SeriesList &series() const { return m_series; }
    bool hasSeries(int series) const { return series >= 0 && series < m_series.size(); }

    // Makes series current with its files (full paths, in order). Returns the picture to
    // show: the last file whose name equals fileName without regard to ASCII case, else the
    // first; -1 when there are no files (the index is -1 then too). The direction is forward.
    // A series outside the catalogue changes nothing and gives -1.
    int open(int series, QStringList files, const QString &fileName = {});

    int currentSeries() const { return m_currentSeries; }
    const SeriesEntry &current() const { return m_series.at(m_currentSeries); }
    const QStringList &files() const { return m_files; }
    int count() const { return static_cast<int>(m_files.size()); }
    // The picture shown, -1 when none.
    int index() const { return m_index; }
    // +1 forward, -1 backward: how the user last moved.
    int direction() const { return m_direction; }

    // Whether the step leads anywhere: First and Previous need a picture before the current
    // one, Next and Last one after it.
    bool canStep(Step step) const;
    // The picture the step leads to, or -1 when it leads nowhere; sets the direction of a
    // step that leads somewhere (First and Next forward, Previous and Last backward).
    int step(Step step);
    // Moving forward on the window's own account (the slideshow).
    void moveForward() { m_direction = 1; }

    // Records the picture now shown; an index outside the files is refused.
    bool setIndex(int index);

    // The picture the user will most likely ask for next: one further in the direction of
    // travel; with wrapAtEnd (an endless slideshow) the first after the last. -1 for none.
    int neighbour(bool wrapAtEnd) const;

private:
    SeriesList m_series;
    QStringList m_files;
    int m_currentSeries = 0;
    int m_index = -1;
    int m_direction = 1;
};

} // namespace lum
