#pragma once

// Every modal dialog of the suite is run through runDialog, so that tests can script what
// the user does in it.

#include <functional>

class QDialog;

namespace lum {

// Runs dialog modally (QDialog::exec unless replaced) and returns its result code.
int runDialog(QDialog &dialog);

// Replaces how dialogs are run; an empty function restores exec.
using DialogRunner = std::function<int(QDialog &dialog)>;
void setDialogRunner(DialogRunner runner);

} // namespace lum
