#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QQmlEngine;

// The one QML engine of the program's windows, made on first use with the
// modules every view builds on: the design module (Quillbox.Design), the clip
// layer (Quillbox.Clips) and the view kit (Quillbox.Kit).
namespace ViewEngine {

QQmlEngine &engine();
// Registers the QML modules of the clip layer and the view kit (once; later
// calls do nothing). engine() does it before it makes the engine.
void registerModules();
// Runs `setup` on the engine (at once when it exists, else when it is made):
// later libraries register their QML modules this way.
void addEngineSetup(const std::function<void(QQmlEngine &)> &setup);
// A file of the view kit's QML module.
QUrl url(const QString &fileName);
// Ends the engine (at quit, once its windows are gone): first the threads
// that load its images, which it would otherwise wait for as it goes.
void shutdown();

} // namespace ViewEngine
