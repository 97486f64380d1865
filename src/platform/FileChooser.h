#pragma once

#include "Service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWindow;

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
        // Where the panel starts; a folder that does not exist gives its
        // nearest existing parent, empty or none the home folder.
        QString folder;
        QString proposedName;  // a save panel's file name
        QString acceptLabel;   // the button that accepts; empty: "Open" or "Save"
        // Name filters such as "JSON (*.json)"; the first one is chosen, and a
        // saved name without its suffix gets it.
        QStringList nameFilters;
    };
    // The chosen paths, absolute; empty when the user cancelled.
    using Callback = std::function<void(const QStringList &paths)>;

    virtual ~FileChooser() = default;
    static FileChooser &shared() { return PlatformService<FileChooser>::instance(); }
    static std::unique_ptr<FileChooser> createDefault();

    // False when this program can show no panel (no widget application).
    virtual bool available() const = 0;
    // Shows a panel over the window that holds `context` (its nearest QWindow
    // ancestor), transient for it; `done` is not called when `context` is
    // gone by then.
    virtual void choose(const Request &request, QObject *context, Callback done) = 0;

    // The window a panel asked for by `context` belongs to: `context` itself
    // or its nearest ancestor that is a window; null for none.
    static QWindow *windowOf(QObject *context);
    // The folder a panel starts in (see Request::folder).
    static QString startFolder(const QString &folder);
    // The suffix a saved name gets from the first name filter ("json" for
    // "JSON (*.json)"); empty when it names none.
    static QString defaultSuffix(const QStringList &nameFilters);
};
