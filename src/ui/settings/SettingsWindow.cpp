#include "SettingsWindow.h"

#include "AppSettings.h"
#include "LoginItem.h"
#include "SettingsViewModel.h"

#include <QUrl>

ViewSpec SettingsWindow::viewSpec(SettingsTab tab)
{
    return {QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Settings/SettingsView.qml")), [tab](ViewHost &host) {
                auto *model = new SettingsViewModel(AppSettings::shared(), LoginItem::shared(), host.updater(), &host);
                model->selectTab(tab);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}
