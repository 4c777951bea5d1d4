#pragma once

// The message boxes of the viewer and the creator, and the texts both show. Every box
// goes through lum::showMessage (platform/messagebox.h), so tests can script the answers.

#include <QString>

#include "platform/messagebox.h"

namespace lum {

// Viewer: "Lumerando - Fehler", OK, error icon.
void viewerError(const QString &text);

// Creator boxes, all captioned "Lumerando Creator - ...".
// Yes/No/Cancel with No as default; returns the button pressed.
MsgResult creatorQuestionThreeWay(const QString &text);
// Yes/No with Yes as default; true for Yes.
bool creatorQuestion(const QString &text);
// Yes/No with No as default, for questions whose Yes cannot be undone; true for Yes.
bool creatorQuestionCareful(const QString &text);
void creatorError(const QString &text);
void creatorMessage(const QString &text);
void creatorNotice(const QString &text);

// The text for a failed shell launch (results 0..32 of the shell-launch convention).
QString shellLaunchText(quint8 result);

enum class Program { Viewer, Creator };
// Shows shellLaunchText(result) in the program's error box.
void shellLaunchMessage(quint8 result, Program program = Program::Viewer);
// shellOpen(target); on a result of 32 or less shows the shell-launch message.
// Returns true when the launch succeeded.
bool shellOpenOrReport(const QString &target, Program program = Program::Viewer);

// The box text after an unexpected error that ends the program, for the error's own message
// (exceptionMessage in platform/guardedapp.h). Viewer and creator show the same text.
QString fatalErrorText(const QString &message);

// Texts of the start-up and configuration-file failures.
QString screenTooSmallText();
QString configNotFoundText();                            // viewer, file missing
QString configReadErrorText();                           // viewer, any reading error
QString configWriteErrorText();                          // creator, writing failed
QString creatorConfigMissingText(const QString &fullPath); // creator, file missing
QString creatorConfigOpenErrorText();                    // creator, any reading error

} // namespace lum
