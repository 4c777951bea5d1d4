#pragma once

class QWidget;

namespace lum {

// The one-line edits of window take a pasted line break (and a tab) as a blank: a name or
// address that spans lines could neither be written to Lumerando.dat nor name a folder. Applies
// to the edits window holds when called.
void keepEditsOnOneLine(QWidget *window);

} // namespace lum
