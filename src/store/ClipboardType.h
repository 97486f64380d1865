#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The kind of a clip, stored by its case name.
enum class ClipboardType { plainText, richText, image, file, color, link };

namespace ClipboardTypes {
// The six kinds in their fixed order.
const QList<ClipboardType> &allCases();
QString rawValue(ClipboardType type);
// The name users read: "Text", "Rich Text", "Image", "File", "Color", "Link".
QString displayName(ClipboardType type);
// Exactly the six case names (case-sensitive); nothing for any other text.
std::optional<ClipboardType> fromRawValue(QStringView raw);
} // namespace ClipboardTypes
