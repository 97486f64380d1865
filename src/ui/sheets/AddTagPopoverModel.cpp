#include "AddTagPopoverModel.h"

#include "settings/TagManager.h"
#include "platform/base/Text.h"

AddTagPopoverModel::AddTagPopoverModel(QObject *parent) : QObject(parent) {}

void AddTagPopoverModel::setExistingTags(const QStringList &tags)
{
    if (tags == m_existingTags)
        return;
    m_existingTags = tags;
    Q_EMIT existingTagsChanged();
    Q_EMIT validityChanged();
}

void AddTagPopoverModel::setTagName(const QString &name)
{
    if (name == m_tagName)
        return;
    m_tagName = name;
    Q_EMIT tagNameChanged();
    Q_EMIT validityChanged();
}

void AddTagPopoverModel::setSelectedColor(const QString &color)
{
    // Only the offered colours can be chosen.
    if (color == m_selectedColor || !colorOptions().contains(color))
        return;
    m_selectedColor = color;
    Q_EMIT selectedColorChanged();
}

QString AddTagPopoverModel::trimmedName() const { return Text::trimmed(m_tagName); }

QString AddTagPopoverModel::validationMessage() const
{
    const QString name = trimmedName();
    if (name.isEmpty())
        return {};
    if (Text::characterCount(name) > maxLength)
        return QStringLiteral("Tag name too long (max 30 characters)");
    const QString lower = name.toLower();
    for (const QString &existing : m_existingTags)
        if (existing.toLower() == lower)
            return QStringLiteral("Tag already exists");
    return {};
}

bool AddTagPopoverModel::isValid() const { return !trimmedName().isEmpty() && validationMessage().isEmpty(); }

QStringList AddTagPopoverModel::colorOptions()
{
    static const QStringList options{
        TagColors::rawValue(TagColor::red),   TagColors::rawValue(TagColor::orange),
        TagColors::rawValue(TagColor::yellow), TagColors::rawValue(TagColor::green),
        TagColors::rawValue(TagColor::teal),  TagColors::rawValue(TagColor::blue),
        TagColors::rawValue(TagColor::purple), TagColors::rawValue(TagColor::pink),
    };
    return options;
}

void AddTagPopoverModel::reset()
{
    setTagName({});
    setSelectedColor(QStringLiteral("blue"));
}

bool AddTagPopoverModel::add()
{
    if (!isValid())
        return false;
    Q_EMIT added(trimmedName(), m_selectedColor);
    Q_EMIT dismissed();
    return true;
}

void AddTagPopoverModel::cancel() { Q_EMIT dismissed(); }

QString AddTagPopoverModel::colorTitle(const QString &color)
{
    return color.isEmpty() ? color : color.left(1).toUpper() + color.mid(1);
}
