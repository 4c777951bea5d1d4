#include "creator/wizardflow.h"

namespace lum {

WizardButtons wizardButtons(int page, bool projectChosen)
{
    WizardButtons b;
    const bool last = page == kWizardPageCount - 1;
    b.backEnabled = page != PageProjekt;
    b.nextEnabled = !last;
    b.nextIsDefault = !last;
    b.finishEnabled = page != PageProjekt || projectChosen;
    return b;
}

WizardFlow::WizardFlow(LeaveCheck leaveCheck) : m_leaveCheck(std::move(leaveCheck)) {}

int WizardFlow::nextPage() const
{
    return m_current + 1 < kWizardPageCount ? m_current + 1 : -1;
}

int WizardFlow::previousPage() const
{
    return m_current > 0 ? m_current - 1 : -1;
}

bool WizardFlow::moveTo(int page)
{
    if (page < 0 || page >= kWizardPageCount || page == m_current)
        return false;
    const int leaving = m_current;
    if (m_leaveCheck && !m_leaveCheck(leaving))
        return false;
    m_current = page;
    return true;
}

void WizardFlow::show(int page)
{
    if (page >= 0 && page < kWizardPageCount)
        m_current = page;
}

} // namespace lum
