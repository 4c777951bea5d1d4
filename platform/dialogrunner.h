#pragma once

// Every modal dialog of the suite's programs is run through runDialog, so that tests can
// script what the user does in it, as setMessageHandler does for message boxes.

#include <functional>

class QDialog;

namespace lum {

// Shows dialog modally and returns its result code (QDialog::exec, or the runner's answer).
int runDialog(QDialog &dialog);

// Replaces exec for every later runDialog; the runner gets the dialog set up and ready and
// returns the result code it would have closed with. An empty function restores exec.
using DialogRunner = std::function<int(QDialog &dialog)>;
void setDialogRunner(DialogRunner runner);

} // namespace lum
