#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;

// The shell's view of the windows' engine (ViewEngine), with the shell's own
// QML module (Quillbox.App) registered.
namespace ShellQml {

QQmlEngine &engine();
// A file of the shell's QML module.
QUrl url(const QString &fileName);

} // namespace ShellQml
