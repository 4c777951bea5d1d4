#pragma once

// The order of the wizard's pages and the rules for moving between them, without a window.

#include <functional>

namespace lum {

enum WizardPage : int {
    PageProjekt = 0,
    PageBildserien = 1,
    PageSonstigeDateien = 2,
    PageDarstellung = 3,
    PageInternet = 4,
};
constexpr int kWizardPageCount = 5;

struct WizardButtons {
    bool backEnabled = false;
    bool nextEnabled = false;
    bool finishEnabled = false;
    bool nextIsDefault = false;    // otherwise "Fertigstellen" is the default button
};

// The navigation buttons on a page: back everywhere but on the first page, next everywhere
// but on the last (where finishing becomes the default), finishing once a project has been
// chosen (which the pages after the first imply).
WizardButtons wizardButtons(int page, bool projectChosen);

// Which page shows, and the one way to change it: every change, in either direction and by
// tab, first runs the leave check of the page showing; a failed check keeps that page.
class WizardFlow {
public:
    // Returns whether page may be left; may show a message and focus a field of that page.
    using LeaveCheck = std::function<bool(int page)>;
    explicit WizardFlow(LeaveCheck leaveCheck);

    int current() const { return m_current; }
    // The page "Weiter" or "Zurück" leads to, or -1 on the last or the first page.
    int nextPage() const;
    int previousPage() const;

    // Leaves the current page for page. False when the check refused, or page is the current
    // one or no page at all.
    bool moveTo(int page);
    // Shows page without any check: on showing the wizard, and when a check elsewhere sends
    // the user to the page that needs correcting.
    void show(int page);

private:
    LeaveCheck m_leaveCheck;
    int m_current = PageProjekt;
};

} // namespace lum
