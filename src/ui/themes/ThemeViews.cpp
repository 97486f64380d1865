#include "ThemeViews.h"

#include "AppSettings.h"
#include "ThemeSettingsModel.h"

ViewSpec ThemeViews::sheet(std::function<ThemeSheet::Value()> makeValue)
{
    return {QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Themes/ThemeSheetWindow.qml")), [makeValue](ViewHost &host) {
                auto *model = new ThemeSettingsModel(AppSettings::shared(), &host);
                model->setSheet(makeValue());
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}
