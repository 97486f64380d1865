#include "ThemeViews.h"

#include "store/AppSettings.h"
#include "ThemeSettingsModel.h"

ViewSpec ThemeViews::sheet(std::function<ThemeSheet::Value()> makeValue,
                          std::function<void(ThemeSettingsModel &)> prepare)
{
    return {QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Themes/ThemeSheetWindow.qml")), [makeValue, prepare](ViewHost &host) {
                auto *model = new ThemeSettingsModel(AppSettings::shared(), &host);
                model->setSheet(makeValue());
                if (prepare)
                    prepare(*model);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}
