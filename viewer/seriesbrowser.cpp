#include "viewer/seriesbrowser.h"

#include <QFileInfo>

namespace lum {

namespace {

bool equalsIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

int SeriesBrowser::open(int series, QStringList files, const QString &fileName)
{
    if (!hasSeries(series))
        return -1;
    m_currentSeries = series;
    m_files = std::move(files);
    m_direction = 1;
    if (m_files.isEmpty()) {
        m_index = -1;
        return -1;
    }
    int found = 0;
    if (!fileName.isEmpty()) {
        for (int i = 0; i < m_files.size(); ++i) {
            if (equalsIgnoringAsciiCase(QFileInfo(m_files.at(i)).fileName(), fileName))
                found = i;
        }
    }
    return found;
}

bool SeriesBrowser::canStep(Step step) const
{
    switch (step) {
    case Step::First:
    case Step::Previous:
        return !m_files.isEmpty() && m_index > 0;
    case Step::Next:
    case Step::Last:
        return m_index + 1 < m_files.size();
    }
    return false;
}

int SeriesBrowser::step(Step step)
{
    if (!canStep(step))
        return -1;
    switch (step) {
    case Step::First:
        m_direction = 1;
        return 0;
    case Step::Previous:
        m_direction = -1;
        return m_index - 1;
    case Step::Next:
        m_direction = 1;
        return m_index + 1;
    case Step::Last:
        m_direction = -1;
        return count() - 1;
    }
    return -1;
}

bool SeriesBrowser::setIndex(int index)
{
    if (index < 0 || index >= m_files.size())
        return false;
    m_index = index;
    return true;
}

int SeriesBrowser::neighbour(bool wrapAtEnd) const
{
    if (m_files.isEmpty() || m_index < 0)
        return -1;
    int next = m_index + m_direction;
    if (next >= m_files.size() && wrapAtEnd)
        next = 0;
    return next >= 0 && next < m_files.size() ? next : -1;
}

} // namespace lum
