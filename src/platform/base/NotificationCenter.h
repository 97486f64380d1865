#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// Names of the in-process notifications; each text equals its identifier.
namespace NotificationName {
inline const QString clipboardChanged = QStringLiteral("clipboardChanged");
inline const QString largeItemSkipped = QStringLiteral("LargeItemSkipped");
inline const QString expiredItemsDeleted = QStringLiteral("expiredItemsDeleted");
inline const QString linkPreviewUpdated = QStringLiteral("linkPreviewUpdated");
inline const QString clearAllHistory = QStringLiteral("clearAllHistory");
inline const QString showWelcomeScreen = QStringLiteral("showWelcomeScreen");
inline const QString processAllOCRImages = QStringLiteral("processAllOCRImages");
inline const QString shortcutChanged = QStringLiteral("shortcutChanged");
inline const QString sequentialShortcutChanged = QStringLiteral("sequentialShortcutChanged");
inline const QString plainPasteShortcutChanged = QStringLiteral("plainPasteShortcutChanged");
inline const QString shortcutRecordingStarted = QStringLiteral("shortcutRecordingStarted");
inline const QString shortcutRecordingEnded = QStringLiteral("shortcutRecordingEnded");
inline const QString accentThemeChanged = QStringLiteral("accentThemeChanged");
inline const QString appThemeChanged = QStringLiteral("appThemeChanged");
} // namespace NotificationName

struct Notification {
    QString name;
    QVariant object;       // the sender's object, if any
    QVariantMap userInfo;  // optional extra information
};

// The default in-process notification centre. Observers are called on the
// main thread: a post from the main thread delivers synchronously, in the order
// the observers were added; a post from another thread is queued to it.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification &)>;
    using Token = quint64;

    static NotificationCenter &defaultCenter();

    // Observes `name` (any name when empty). When `context` is given, the
    // observer goes away with it and is skipped once it is destroyed.
    Token addObserver(const QString &name, QObject *context, Handler handler);
    void removeObserver(Token token);
    void removeObservers(QObject *context);

    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

    // Number of observers for `name` (tests).
    int observerCount(const QString &name) const;

private:
    explicit NotificationCenter(QObject *parent = nullptr);
    void deliver(const Notification &notification);

    struct Observer {
        Token token;
        QString name;
        QPointer<QObject> context;
        bool hasContext;
        Handler handler;
    };
    QList<Observer> m_observers;
    Token m_next = 1;
};
