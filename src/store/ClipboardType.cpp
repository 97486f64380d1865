#include "ClipboardType.h"

const QList<ClipboardType> &ClipboardTypes::allCases()
{
    static const QList<ClipboardType> all{ClipboardType::plainText, ClipboardType::richText, ClipboardType::image,
                                          ClipboardType::file,      ClipboardType::color,    ClipboardType::link};
    return all;
}

QString ClipboardTypes::rawValue(ClipboardType type)
{
    static const QString names[] = {QStringLiteral("plainText"), QStringLiteral("richText"), QStringLiteral("image"),
                                    QStringLiteral("file"),      QStringLiteral("color"),    QStringLiteral("link")};
    return names[int(type)];
}

QString ClipboardTypes::displayName(ClipboardType type)
{
    static const QString names[] = {QStringLiteral("Text"), QStringLiteral("Rich Text"), QStringLiteral("Image"),
                                    QStringLiteral("File"), QStringLiteral("Color"),     QStringLiteral("Link")};
    return names[int(type)];
}

std::optional<ClipboardType> ClipboardTypes::fromRawValue(QStringView raw)
{
    for (ClipboardType t : allCases())
        if (raw == rawValue(t))
            return t;
    return std::nullopt;
}
