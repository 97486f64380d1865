#pragma once

#include "Service.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The general pasteboard: the CLIPBOARD selection. Its change count goes up by
// one with every change of the clipboard's contents, whoever made it.
class Pasteboard : public QObject
{
    Q_OBJECT
public:
    using Entry = QPair<QString, QByteArray>;  // MIME type, bytes

    static Pasteboard &general() { return PlatformService<Pasteboard>::instance(); }
    static std::unique_ptr<Pasteboard> createDefault();

    virtual qint64 changeCount() const = 0;
    // The MIME types on offer, in the owner's order.
    virtual QStringList types() const = 0;
    // The bytes of one type; nothing when it is not on offer or cannot be read.
    virtual std::optional<QByteArray> data(const QString &mimeType) const = 0;
    // Replaces the contents with the given entries; false when the clipboard
    // did not take them.
    virtual bool write(const QList<Entry> &entries) = 0;

Q_SIGNALS:
    void changed();
};
