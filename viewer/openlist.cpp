#include "viewer/openlist.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>

#include "platform/filesearch.h"
#include "platform/winpath.h"
#include "viewer/filelist.h"
#include "viewer/viewerdialog.h"

namespace lum {

namespace {

const QLocale &germanLocale()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

} // namespace

OpenListModel::OpenListModel(QObject *parent) : QAbstractTableModel(parent) {}

void OpenListModel::setSource(const QString &folder, const QString &mask)
{
    beginResetModel();
    m_folder = withTrailingSlash(folder);
    m_entries.clear();
    QList<FoundFile> found;
    if (!m_folder.isEmpty())
        found = findFiles(m_folder, splitMask(mask));
    // The order the main window pages through, so that the file after the chosen one is the
    // one shown next.
    sortByName(found);
    m_entries.reserve(found.size());
    for (const FoundFile &f : std::as_const(found)) {
        OpenListEntry e;
        e.name = f.name;
        e.size = f.size;
        e.modified = QFileInfo(m_folder + f.name).lastModified();
        m_entries.append(e);
    }
    endResetModel();
    emit filled();
}

QString OpenListModel::fullPath(int row) const
{
    return m_folder + m_entries.at(row).name;
}

int OpenListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int OpenListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OpenListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const OpenListEntry &e = m_entries.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColName:
            return e.name;
        case ColSize:
            return openSizeText(e.size);
        case ColType: {
            static QMimeDatabase db;
            return db.mimeTypeForFile(fullPath(index.row())).comment();
        }
        case ColModified:
            return germanLocale().toString(e.modified, QStringLiteral("dd.MM.yyyy HH:mm"));
        }
    } else if (role == Qt::DecorationRole && index.column() == ColName) {
        // One icon per extension: the provider is slow and the icon depends on the type only.
        static QHash<QString, QIcon> cache;
        const QString suffix = QFileInfo(e.name).suffix().toLower();
        auto it = cache.find(suffix);
        if (it == cache.end()) {
            static QFileIconProvider provider;
            it = cache.insert(suffix, provider.icon(QFileInfo(fullPath(index.row()))));
        }
        return *it;
    } else if (role == Qt::TextAlignmentRole && index.column() == ColSize) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant OpenListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColName:
        return QStringLiteral("Name");
    case ColSize:
        return QStringLiteral("Größe");
    case ColType:
        return QStringLiteral("Typ");
    case ColModified:
        return QStringLiteral("Geändert am");
    }
    return {};
}

QString openStatusText(int count, const QString &seriesName)
{
    QString files;
    if (count <= 0)
        files = QStringLiteral("Keine Dateien");
    else if (count == 1)
        files = QStringLiteral("1 Datei");
    else
        files = QString::number(count) + QLatin1Char(' ') + QStringLiteral("Dateien");
    return files + QLatin1Char(' ') + QStringLiteral("in der Serie \"%1\"").arg(seriesName);
}

QList<int> openDetailsColumnWidths(int listWidth)
{
    const int a = std::max(0, (listWidth - 30) / 10);
    return {4 * a, 2 * a, 2 * a, 2 * a};
}

QString openSizeText(qint64 bytes)
{
    const qint64 kb = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    return germanLocale().toString(kb) + QStringLiteral(" KB");
}

OpenLayout openDialogLayout(const OpenLayoutInput &in)
{
    const auto g = [&](int n) { return scaledGap(n, in.factor); };
    const int w = in.size.width();
    const int h = in.size.height();
    OpenLayout out;

    const int rowTop = in.top + g(8);
    out.label = QRect(g(11), rowTop, in.labelWidth, in.rowHeight);
    const int boxLeft = out.label.right() + 1 + g(6);
    out.viewPanel = QRect(w - g(11) - in.viewPanel.width(), rowTop, in.viewPanel.width(), in.viewPanel.height());
    out.box = QRect(boxLeft, rowTop, std::max(0, w - g(21) - boxLeft - in.viewPanel.width()), in.rowHeight);

    const int buttonTop = h - g(6) - in.button.height();
    out.closeButton = QRect(w - g(11) - in.button.width(), buttonTop, in.button.width(), in.button.height());
    out.openButton = QRect(out.closeButton.left() - in.button.width(), buttonTop, in.button.width(), in.button.height());

    const int statusTop = buttonTop - g(5) - in.statusHeight;
    out.status = QRect(g(11), statusTop, std::max(0, w - g(22)), in.statusHeight);

    const int listTop = std::max(out.box.bottom(), out.viewPanel.bottom()) + 1 + g(8);
    const int listBottom = statusTop - g(3);  // exclusive
    out.list = QRect(g(11), listTop, std::max(0, w - g(22)), std::max(0, listBottom - listTop));
    return out;
}

} // namespace lum
