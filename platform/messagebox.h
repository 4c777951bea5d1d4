#pragma once

#include <functional>

#include <QString>

namespace lum {

enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgIcon { Error, Question, Information, Warning };
enum class MsgResult { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString caption;
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::Information;
    MsgResult defaultButton = MsgResult::Ok;
    // When not empty, a check box with this text below the text (unchecked at first); its
    // state is written to *checked when the box closes.
    QString checkBox;
    bool *checked = nullptr;
};

// Shows an application-modal message box. Every box of the suite goes through here. The
// window that was active before the box is active again after it, also where no window
// manager hands the focus back.
MsgResult showMessage(const MessageRequest &request);

// Replaces the box (tests script answers and record what was asked); an empty function
// restores the real box.
using MessageHandler = std::function<MsgResult(const MessageRequest &)>;
void setMessageHandler(MessageHandler handler);

} // namespace lum
