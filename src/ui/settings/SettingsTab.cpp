#include "SettingsTab.h"

#include "platform/base/SymbolName.h"

namespace {

struct TabInfo {
    SettingsTab tab;
    const char *raw;
    const char *title;
    SymbolName symbol;
    QStringList keywords;
};

// The update check's own name, as the About tab can be searched by it.
constexpr const char *kUpdaterName = "updater";

const QList<TabInfo> &table()
{
    static const QList<TabInfo> tabs{
        {SettingsTab::general, "general", "General", "slider.vertical.3",
         {"theme", "appearance", "accent", "color", "dark", "light", "launch", "login", "sound", "notification",
          "window", "hud", "compact", "panel"}},
        {SettingsTab::shortcuts, "shortcuts", "Shortcuts", "keyboard",
         {"keyboard", "hotkey", "shortcut", "paste", "plain", "stack", "sequence"}},
        {SettingsTab::history, "history", "History", "clock.arrow.circlepath",
         {"retention", "keep", "maximum", "items", "days"}},
        {SettingsTab::privacy, "privacy", "Privacy", "checkmark.shield",
         {"pause", "recording", "images", "ignore", "apps", "ocr", "text recognition", "language", "large"}},
        {SettingsTab::rules, "rules", "Rules", "point.bottomleft.forward.to.point.topright.scurvepath",
         {"rule", "tag", "pin", "expire", "transform", "regex", "pattern"}},
        {SettingsTab::storage, "storage", "Storage", "internaldrive",
         {"export", "import", "clear", "delete", "usage", "json"}},
        {SettingsTab::stats, "stats", "Statistics", "chart.bar", {"statistics", "chart", "usage", "apps"}},
        {SettingsTab::about, "about", "About", "info.circle",
         {"version", "update", kUpdaterName, "welcome", "reset", "defaults"}},
    };
    return tabs;
}

const TabInfo &info(SettingsTab tab) { return table().at(int(tab)); }

// Spaces and tabs only: a line break is kept.
QString trimmed(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && (s[from] == u' ' || s[from] == u'\t'))
        ++from;
    while (to > from && (s[to - 1] == u' ' || s[to - 1] == u'\t'))
        --to;
    return s.mid(from, to - from);
}

} // namespace

const QList<SettingsTab> &SettingsTabs::allCases()
{
    static const QList<SettingsTab> all = [] {
        QList<SettingsTab> out;
        for (const TabInfo &t : table())
            out.append(t.tab);
        return out;
    }();
    return all;
}

QString SettingsTabs::rawValue(SettingsTab tab) { return QString::fromLatin1(info(tab).raw); }

std::optional<SettingsTab> SettingsTabs::fromRawValue(QStringView raw)
{
    for (const TabInfo &t : table())
        if (raw == QLatin1String(t.raw))
            return t.tab;
    return std::nullopt;
}

QString SettingsTabs::title(SettingsTab tab) { return QString::fromLatin1(info(tab).title); }

QString SettingsTabs::symbol(SettingsTab tab) { return info(tab).symbol; }

QStringList SettingsTabs::keywords(SettingsTab tab) { return info(tab).keywords; }

bool SettingsTabs::isFooter(SettingsTab tab) { return tab == SettingsTab::about; }

bool SettingsTabs::matches(SettingsTab tab, const QString &query)
{
    const QString q = trimmed(query).toLower();
    if (q.isEmpty())
        return true;
    if (title(tab).toLower().contains(q))
        return true;
    for (const QString &keyword : info(tab).keywords)
        if (keyword.contains(q))
            return true;
    return false;
}
