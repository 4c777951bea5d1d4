#include "platform/dialogrunner.h"

#include <QDialog>

namespace lum {

namespace {

DialogRunner &runner()
{
    static DialogRunner r;
    return r;
}

} // namespace

int runDialog(QDialog &dialog)
{
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

void setDialogRunner(DialogRunner r)
{
    runner() = std::move(r);
}

} // namespace lum
