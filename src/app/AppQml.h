#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QQmlEngine;

// The one QML engine of the program's windows, made on first use with the
// design module (Quillbox.Design) and the shell's own (Quillbox.App).
namespace AppQml {

QQmlEngine &engine();
// Runs `setup` on the engine (at once when it exists, else when it is made):
// later libraries register their QML modules this way.
void addEngineSetup(const std::function<void(QQmlEngine &)> &setup);
// A file of the shell's QML module.
QUrl url(const QString &fileName);

} // namespace AppQml
