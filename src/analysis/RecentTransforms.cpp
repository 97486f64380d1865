#include "RecentTransforms.h"

#include "platform/base/UserDefaults.h"

#include <QStringList>

namespace {
const QString kKey = QStringLiteral("recentTransforms");
constexpr qsizetype kMaxCount = 3;
} // namespace

QList<TextTransform> RecentTransforms::all()
{
    QList<TextTransform> out;
    for (const QString &id : UserDefaults::standard().stringArray(kKey).value_or(QStringList()))
        if (const auto t = TextTransform::fromRawValue(id))
            out.append(*t);
    return out;
}

void RecentTransforms::record(TextTransform transform)
{
    QList<TextTransform> list = all();
    list.removeAll(transform);
    list.prepend(transform);
    QStringList ids;
    for (qsizetype i = 0; i < list.size() && i < kMaxCount; ++i)
        ids.append(list[i].rawValue());
    UserDefaults::standard().set(kKey, ids);
}
