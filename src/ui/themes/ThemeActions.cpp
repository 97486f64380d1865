#include "ThemeActions.h"

#include "platform/AnalyticsService.h"
#include "settings/AppSettings.h"
#include "design/ThemeStore.h"

#include <QSaveFile>

CustomTheme ThemeActions::themeInForce()
{
    const QString id = AppSettings::shared().appThemeID();
    if (const std::optional<AppTheme> family = AppTheme::fromRawValue(id))
        return CustomTheme::builtIn(*family);
    return ThemeStore::shared().theme(id).value_or(CustomTheme::builtIn(AppTheme::classic));
}

void ThemeActions::select(const QString &id)
{
    AppSettings::shared().setAppThemeID(id);
    const std::optional<AppTheme> family = AppTheme::fromRawValue(id);
    AnalyticsService::shared().signal(QStringLiteral("settingChanged"),
                                      {{QStringLiteral("setting"), QStringLiteral("appTheme")},
                                       {QStringLiteral("value"), family ? family->rawValue() : QStringLiteral("custom")}});
}

ThemeSheet::Value ThemeActions::importFile(const QString &path)
{
    const QString previousName = themeInForce().name;
    ThemeImportOutcome outcome = ThemeStore::shared().importTheme(path);
    if (auto *result = std::get_if<ThemeImportResult>(&outcome))
        return ThemeSheet::Imported{std::move(*result), previousName};
    return std::get<ThemeImportError>(std::move(outcome));
}

QString ThemeActions::suggestedFileName(const CustomTheme &theme)
{
    QString name = theme.name;
    name.replace(u'/', u'-').replace(u':', u'-');
    return name + QStringLiteral(".quillbox-theme.json");
}

bool ThemeActions::exportTheme(const CustomTheme &theme, const QString &path, QString *error)
{
    const QByteArray data = theme.jsonData();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
