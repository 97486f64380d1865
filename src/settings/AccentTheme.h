#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The accent choice of the classic palette, stored by its raw value.
enum class AccentTheme { quill, orange, purple, green, rose, gray };

namespace AccentThemes {
// The six accents in their fixed order.
const QList<AccentTheme> &allCases();
QString rawValue(AccentTheme accent);
// Exactly the six raw values; nothing for any other text ("blue" included).
std::optional<AccentTheme> fromRawValue(QStringView raw);
} // namespace AccentThemes
