#include "FakeNotificationServer.h"

uint FakeNotificationServer::Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                                    const QStringList &, const QVariantMap &hints, int)
{
    Received r{summary, body, hints, {}};
    if (hints.contains(QStringLiteral("image-data"))) {
        const QDBusArgument arg = hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
        arg.beginStructure();
        arg >> r.image.width >> r.image.height >> r.image.stride >> r.image.alpha >> r.image.bits >> r.image.channels
            >> r.image.data;
        arg.endStructure();
    }
    received.append(r);
    return uint(100 + received.size());
}
