#pragma once

#include <functional>

#include "common/messages.h"
#include "platform/guardedapp.h"

namespace lum {

// The viewer's application object (platform/guardedapp.h): an allocation failure that
// escapes an event handler is handed to the picture-failure handler (the main window shows
// its error state and the program goes on); anything else shows the viewer's error box with
// fatalErrorText() and ends the program. Hints appear after one second.
class ViewerApplication : public GuardedApplication {
    Q_OBJECT
public:
    ViewerApplication(int &argc, char **argv);

    // Returns true when it has dealt with the failure.
    using PictureFailureHandler = std::function<bool()>;
    void setPictureFailureHandler(PictureFailureHandler handler) { m_pictureFailure = std::move(handler); }

private:
    PictureFailureHandler m_pictureFailure;
};

} // namespace lum
