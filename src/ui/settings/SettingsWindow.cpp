#include "SettingsWindow.h"

#include "settings/AppSettings.h"
#include "platform/LoginItem.h"
#include "ui/rules/RulesSettingsViewModel.h"
#include "SettingsViewModel.h"
#include "StatisticsViewModel.h"
#include "StorageViewModel.h"

#include <QUrl>

ViewSpec SettingsWindow::viewSpec(SettingsTab tab)
{
    return {QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Settings/SettingsView.qml")), [tab](ViewHost &host) {
                auto *model = new SettingsViewModel(AppSettings::shared(), LoginItem::shared(), host.updater(), &host);
                model->selectTab(tab);
                QObject::connect(&host, &ViewHost::pageRequested, model, [model](const QString &page) {
                    if (const std::optional<SettingsTab> requested = SettingsTabs::fromRawValue(page))
                        model->selectTab(*requested);
                });
                auto *storage = new StorageViewModel(host.modelContainer(), AppSettings::shared(), &host);
                QObject::connect(storage, &StorageViewModel::retentionChangeRequested, model,
                                 [model] { model->selectTab(SettingsTab::history); });
                auto *statistics = new StatisticsViewModel(host.modelContainer(), &host);
                auto *rules = new RulesSettingsViewModel(host.modelContainer(), &host);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)},
                                   {QStringLiteral("storage"), QVariant::fromValue(storage)},
                                   {QStringLiteral("statistics"), QVariant::fromValue(statistics)},
                                   {QStringLiteral("rules"), QVariant::fromValue(rules)}};
            }};
}
