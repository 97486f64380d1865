#include "TagManager.h"

#include "platform/base/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

const QList<TagColor> &TagColors::allCases()
{
    static const QList<TagColor> all{TagColor::red,  TagColor::orange, TagColor::yellow, TagColor::green,
                                     TagColor::mint, TagColor::teal,   TagColor::cyan,   TagColor::blue,
                                     TagColor::indigo, TagColor::purple, TagColor::pink, TagColor::gray};
    return all;
}

QString TagColors::rawValue(TagColor color)
{
    static const QString names[] = {QStringLiteral("red"),    QStringLiteral("orange"), QStringLiteral("yellow"),
                                    QStringLiteral("green"),  QStringLiteral("mint"),   QStringLiteral("teal"),
                                    QStringLiteral("cyan"),   QStringLiteral("blue"),   QStringLiteral("indigo"),
                                    QStringLiteral("purple"), QStringLiteral("pink"),   QStringLiteral("gray")};
    return names[int(color)];
}

std::optional<TagColor> TagColors::fromRawValue(QStringView raw)
{
    for (TagColor c : allCases())
        if (raw == rawValue(c))
            return c;
    return std::nullopt;
}

QColor TagColors::color(TagColor tagColor, bool dark)
{
    static const QRgb light[] = {0xFF3B30, 0xFF9500, 0xFFCC00, 0x34C759, 0x00C7BE, 0x30B0C7,
                                 0x32ADE6, 0x007AFF, 0x5856D6, 0xAF52DE, 0xFF2D55, 0x8E8E93};
    static const QRgb night[] = {0xFF453A, 0xFF9F0A, 0xFFD60A, 0x30D158, 0x63E6E2, 0x40C8E0,
                                 0x64D2FF, 0x0A84FF, 0x5E5CE6, 0xBF5AF2, 0xFF375F, 0x98989D};
    return QColor::fromRgb((dark ? night : light)[int(tagColor)]);
}

TagManager &TagManager::shared()
{
    static TagManager *manager = new TagManager();
    return *manager;
}

TagManager::TagManager(QObject *parent) : QObject(parent) { load(); }

QVariantMap TagManager::tagColorsMap() const
{
    QVariantMap map;
    for (auto it = m_tagColors.cbegin(); it != m_tagColors.cend(); ++it)
        map.insert(it.key(), TagColors::rawValue(it.value()));
    return map;
}

TagColor TagManager::color(const QString &tag) const { return m_tagColors.value(tag.toLower(), TagColor::blue); }

void TagManager::setColor(TagColor color, const QString &tag)
{
    m_tagColors.insert(tag.toLower(), color);
    Q_EMIT tagColorsChanged();
    save();
}

void TagManager::load()
{
    const auto data = UserDefaults::standard().data(userDefaultsKey);
    if (!data)
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    QHash<QString, TagColor> loaded;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto color = it.value().isString() ? TagColors::fromRawValue(it.value().toString()) : std::nullopt;
        if (!color)
            return;  // one bad value: the whole stored map is ignored
        loaded.insert(it.key(), *color);
    }
    if (loaded != m_tagColors) {
        m_tagColors = loaded;
        Q_EMIT tagColorsChanged();
    }
}

void TagManager::save() const
{
    QJsonObject object;
    for (auto it = m_tagColors.cbegin(); it != m_tagColors.cend(); ++it)
        object.insert(it.key(), TagColors::rawValue(it.value()));
    UserDefaults::standard().set(userDefaultsKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
}
