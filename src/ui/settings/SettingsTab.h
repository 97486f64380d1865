#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The tabs of the settings window, in sidebar order.
enum class SettingsTab { general, shortcuts, history, privacy, rules, storage, stats, about };

namespace SettingsTabs {

const QList<SettingsTab> &allCases();
// The case name, also the tab's id ("general", …, "stats", "about").
QString rawValue(SettingsTab tab);
// Exactly the eight raw values; nothing for any other text.
std::optional<SettingsTab> fromRawValue(QStringView raw);
QString title(SettingsTab tab);
QString symbol(SettingsTab tab);
// The words the search also finds the tab by, lower-case.
QStringList keywords(SettingsTab tab);
// About sits apart, at the foot of the sidebar.
bool isFooter(SettingsTab tab);

// The search: the query, trimmed of spaces and tabs and lower-cased, is empty
// or found in the title (lower-cased) or in one of the keywords. The raw
// value is not searched.
bool matches(SettingsTab tab, const QString &query);

} // namespace SettingsTabs
