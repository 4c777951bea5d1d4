#pragma once

class QWidget;

namespace lum {

// Check boxes and radio buttons of window take their accelerator (Alt + the underlined
// letter) at once: focus and the new state before the next key is read. Qt's own handling
// shows the button pressed and changes its state only 100 ms later, so Enter typed right
// after the accelerator would still act on the old state (and open the wrong page, or take
// the wrong choice). Applies to the buttons window holds when called.
void checkButtonsOnAccelerator(QWidget *window);

} // namespace lum
