#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// The twelve tag colours, stored and exchanged by their raw value (the case name).
enum class TagColor { red, orange, yellow, green, mint, teal, cyan, blue, indigo, purple, pink, gray };

namespace TagColors {
const QList<TagColor> &allCases();
QString rawValue(TagColor color);
// Exactly the twelve lower-case names; nothing for any other text.
std::optional<TagColor> fromRawValue(QStringView raw);
// The standard colour of that name, for light or dark appearance.
QColor color(TagColor tagColor, bool dark = false);
} // namespace TagColors

// The colour of each tag name, for all clips at once, kept in the user
// defaults under "tagColors" (a JSON object of tag name to colour name).
// Upper and lower case of a name share one colour. Main thread only.
class TagManager : public QObject
{
    Q_OBJECT
    // Tag name -> colour raw value, for views.
    Q_PROPERTY(QVariantMap tagColors READ tagColorsMap NOTIFY tagColorsChanged)

public:
    static inline const QString userDefaultsKey = QStringLiteral("tagColors");

    static TagManager &shared();
    // Made by shared(); tests make their own to load the stored map afresh.
    explicit TagManager(QObject *parent = nullptr);

    QHash<QString, TagColor> tagColors() const { return m_tagColors; }
    QVariantMap tagColorsMap() const;
    // The colour of the lower-cased name; blue when it has none.
    TagColor color(const QString &tag) const;
    Q_INVOKABLE QString colorName(const QString &tag) const { return TagColors::rawValue(color(tag)); }
    // Stores the colour under the lower-cased name and saves the whole map.
    void setColor(TagColor color, const QString &tag);

Q_SIGNALS:
    void tagColorsChanged();

private:
    void load();
    void save() const;

    QHash<QString, TagColor> m_tagColors;
};
