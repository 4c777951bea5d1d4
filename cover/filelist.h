#pragma once

#include <QStringList>

class QWidget;

namespace lum {

struct FileListState;

// File name extensions (lower case, without dot) of every picture format the program reads.
const QStringList &coverPictureExtensions();
// The file list's filter: every picture format together first, then one entry per format.
QStringList coverPictureFilters();

// The picture-open dialog with a preview: several files may be chosen; starts in the state's
// folder with its proposed name. Returns the chosen files, empty when cancelled.
QStringList choosePictureFiles(QWidget *parent, const FileListState &state);

} // namespace lum
