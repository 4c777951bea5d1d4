#pragma once

#include <QIcon>

namespace lum {

enum class CoverIcon {
    Close, Settings, Print, Front, Back, Double, CD, DVD, VHS, Clipboard1, Clipboard2, Change, ClearClipboard,
    Trash, Program,
};

// The cover designer's symbols, drawn for every size and pixel ratio asked for.
QIcon coverIcon(CoverIcon kind);

} // namespace lum
