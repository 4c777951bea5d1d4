#include "viewer/viewerapp.h"

#include <new>

#include <QProxyStyle>

namespace lum {

namespace {

// Hints come after one second, also when moving from one control to the next.
class HintDelayStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 1000;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool isAllocationFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

ViewerApplication::ViewerApplication(int &argc, char **argv)
    : GuardedApplication(argc, argv)
{
    setStyle(new HintDelayStyle);
    setRecovery([this](std::exception_ptr error) {
        return isAllocationFailure(error) && m_pictureFailure && m_pictureFailure();
    });
    setReport([](const QString &message) {
        viewerError(fatalErrorText(message));
        return Outcome::End;
    });
}

} // namespace lum
