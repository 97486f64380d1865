#include "ThemeSamples.h"

#include "settings/AppSettings.h"
#include "ui/themes/ThemeSettingsModel.h"

ViewSpec ThemeSamples::sheet(std::function<ThemeSheet::Value()> makeValue,
                          std::function<void(ThemeSettingsModel &)> prepare)
{
    return {QUrl(QStringLiteral("qrc:/runner/ThemeSheetSampleView.qml")), [makeValue, prepare](ViewHost &host) {
                auto *model = new ThemeSettingsModel(AppSettings::shared(), &host);
                model->setSheet(makeValue());
                if (prepare)
                    prepare(*model);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}
