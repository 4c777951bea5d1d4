#include "platform/messagebox.h"

#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace lum {

namespace {

MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

// What closing the box without a button means: the answer that does nothing.
MsgResult closedResult(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
        return MsgResult::No;
    case MsgButtons::YesNoCancel:
        break;
    }
    return MsgResult::Cancel;
}

MsgResult showBox(const MessageRequest &request)
{
    // Without a widget application there is nowhere to show a box; the text still must
    // reach someone.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.caption), qUtf8Printable(request.text));
        return request.defaultButton;
    }

    QMessageBox box(boxIcon(request.icon), request.caption, request.text, QMessageBox::NoButton);
    box.setWindowModality(Qt::ApplicationModal);

    // Own button texts: Qt's German translations are not installed everywhere.
    struct Choice {
        QPushButton *button;
        MsgResult result;
    };
    QList<Choice> choices;
    auto add = [&](const QString &text, QMessageBox::ButtonRole role, MsgResult result) {
        choices.append({box.addButton(text, role), result});
    };
    switch (request.buttons) {
    case MsgButtons::Ok:
        add(QStringLiteral("OK"), QMessageBox::AcceptRole, MsgResult::Ok);
        break;
    case MsgButtons::YesNo:
        add(QStringLiteral("&Ja"), QMessageBox::YesRole, MsgResult::Yes);
        add(QStringLiteral("&Nein"), QMessageBox::NoRole, MsgResult::No);
        break;
    case MsgButtons::YesNoCancel:
        add(QStringLiteral("&Ja"), QMessageBox::YesRole, MsgResult::Yes);
        add(QStringLiteral("&Nein"), QMessageBox::NoRole, MsgResult::No);
        add(QStringLiteral("Abbrechen"), QMessageBox::RejectRole, MsgResult::Cancel);
        break;
    }
    for (const Choice &c : std::as_const(choices)) {
        if (c.result == request.defaultButton)
            box.setDefaultButton(c.button);
        if (c.result == closedResult(request.buttons))
            box.setEscapeButton(c.button);
    }

    QCheckBox *check = nullptr;
    if (!request.checkBox.isEmpty()) {
        check = new QCheckBox(request.checkBox, &box);
        box.setCheckBox(check);
    }

    // Where no window manager hands the focus back, the window that was active before the
    // box would be left without the keyboard, its shortcuts dead until a click.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    if (previous && previous->isVisible() && QApplication::activeWindow() != previous)
        previous->activateWindow();
    if (check && request.checked)
        *request.checked = check->isChecked();
    for (const Choice &c : std::as_const(choices))
        if (box.clickedButton() == c.button)
            return c.result;
    return closedResult(request.buttons);
}

} // namespace

MsgResult showMessage(const MessageRequest &request)
{
    if (handler())
        return handler()(request);
    return showBox(request);
}

void setMessageHandler(MessageHandler handler_)
{
    handler() = std::move(handler_);
}

} // namespace lum
