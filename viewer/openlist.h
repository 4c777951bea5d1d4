#pragma once

// The series open dialog's rules that need no window: the status line, the details columns
// and the layout. Its list is a FolderListModel (platform/folderlist.h) of the series folder
// with splitMask(mask) in the main window's paging order; a picture series leaves out empty
// files, as the main window does.

#include <QList>
#include <QRect>
#include <QString>

#include "platform/folderlist.h"

namespace lum {

// How the list shows a series: the files only, in the paging order, with their sizes in
// kilobytes; a picture series without empty files. A disc does not change, so it is not
// watched, and every file of a series is asked for a thumbnail.
FolderListOptions openListOptions(bool pictureSeries);

// "Keine Dateien", "1 Datei" or "<n> Dateien", followed by " in der Serie "<name>"".
QString openStatusText(int count, const QString &seriesName);

// Widths of the details columns name, size, type, modified for a list of that width.
QList<int> openDetailsColumnWidths(int listWidth);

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
