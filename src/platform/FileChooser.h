#pragma once

#include "Service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The desktop's open and save panels. A panel is shown without blocking: the
// answer comes later, through the callback, on the main thread.
class FileChooser
{
public:
    enum class Mode { openFile, openFiles, saveFile };

    struct Request {
        Mode mode = Mode::openFile;
        QString title;
        QString folder;        // where the panel starts; empty: its own choice
        QString proposedName;  // a save panel's file name
        QString acceptLabel;   // the button that accepts; empty: the panel's own
        // Name filters such as "JSON (*.json)"; the first one is chosen.
        QStringList nameFilters;
    };
    // The chosen paths, absolute; empty when the user cancelled.
    using Callback = std::function<void(const QStringList &paths)>;

    virtual ~FileChooser() = default;
    static FileChooser &shared() { return PlatformService<FileChooser>::instance(); }
    static std::unique_ptr<FileChooser> createDefault();

    // False when this program can show no panel (no widget application).
    virtual bool available() const = 0;
    // Shows a panel; `done` is not called when `context` is gone by then.
    virtual void choose(const Request &request, QObject *context, Callback done) = 0;
};
