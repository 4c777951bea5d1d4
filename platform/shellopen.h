#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace lum {

// Opens a file, folder, web address or "mailto:" text with the desktop's opener, as the
// shell's "open" action does. Returns a result in the shell-launch convention: above 32 on
// success; 2 file not found, 3 path not found, 5 access denied, 31 nothing associated or
// the opener failed. Sets the arrow-with-hourglass cursor first. Never runs a shell
// command line: the target is one argument of the opener.
int shellOpen(const QString &target);

// Replaces the process start (tests): receives program and arguments, returns true when
// the program could be started. An empty function restores the real start.
using ProcessStarter = std::function<bool(const QString &program, const QStringList &args)>;
void setProcessStarter(ProcessStarter starter);

// Starts a program file as a user does who opens it in a file manager or from a disc: a
// process of its own that is not waited for, in the program's folder, without arguments.
// Returns a result in the shell-launch convention: above 32 on success; 2 file not found,
// 3 path not found, 5 not allowed to run it, 11 not a program this system can run. Sets
// the arrow-with-hourglass cursor first.
int startProgram(const QString &program);

// Replaces the start of startProgram (tests): receives the program and its working folder,
// returns true when it could be started. An empty function restores the real start.
using ProgramStarter = std::function<bool(const QString &program, const QString &workingFolder)>;
void setProgramStarter(ProgramStarter starter);

// How long shellOpen waits for the opener to report a failure before it counts the opener
// as started (1000 ms). Tests lengthen it, so that a machine under load cannot turn a
// failure into a start, or shorten it; 0 or less restores the default.
void setOpenerVerdictTime(int milliseconds);

} // namespace lum
