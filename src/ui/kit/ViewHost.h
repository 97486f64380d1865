#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ClipboardMonitor;
class ModelContainer;
class SequentialPasteManager;
class ShellCommands;
class Updater;

// What a window hands the view at its root (the view's `required property
// ViewHost host`): close() is the view's way to close its window (onClose,
// onDismiss, or onComplete for onboarding). The services are for the C++ that
// makes the window's view models (ViewSpec); QML sees only close().
class ViewHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed to a window's view by the shell.")
public:
    struct Services {
        ModelContainer *modelContainer = nullptr;        // may be null
        ClipboardMonitor *clipboardMonitor = nullptr;    // may be null
        SequentialPasteManager *pasteStack = nullptr;    // may be null
        Updater *updater = nullptr;
        ShellCommands *shell = nullptr;                  // may be null
    };

    ViewHost(std::function<void()> close, const Services &services, QObject *parent = nullptr);
    ~ViewHost() override;

    ModelContainer *modelContainer() const { return m_services.modelContainer; }
    ClipboardMonitor *clipboardMonitor() const;
    SequentialPasteManager *pasteStack() const;
    Updater *updater() const;
    ShellCommands *shell() const { return m_services.shell; }

    Q_INVOKABLE void close();
    // The shell asks the view, while its window is hidden, to make ready
    // what the window's first showing shows; a view that does answers with
    // openingPrepared().
    void prepareOpening() { Q_EMIT openingPreparationRequested(); }

Q_SIGNALS:
    void openingPreparationRequested();
    void openingPrepared();
    // The shell asks the view to show one of its pages (the settings tabs).
    void pageRequested(const QString &page);

private:
    std::function<void()> m_close;
    Services m_services;
    QPointer<ClipboardMonitor> m_clipboardMonitor;
    QPointer<SequentialPasteManager> m_pasteStack;
    QPointer<Updater> m_updater;
};

// What a window shows: a view and how to make what it is handed. The view's
// root has `required property ViewHost host` and one required property per
// entry that `properties` returns (view models, made with the host as their
// parent so that they go with the window).
struct ViewSpec {
    QUrl source;
    std::function<QVariantMap(ViewHost &host)> properties;

    // The view's required properties: `host` and those of `properties`.
    QVariantMap propertiesFor(ViewHost &host) const
    {
        QVariantMap out = properties ? properties(host) : QVariantMap();
        out.insert(QStringLiteral("host"), QVariant::fromValue(&host));
        return out;
    }
};
