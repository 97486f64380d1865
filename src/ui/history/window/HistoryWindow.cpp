#include "HistoryWindow.h"

#include "settings/AppSettings.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "store/ModelContext.h"
#include "ui/clips/PasteStackViewModel.h"
#include "ui/clips/ThumbnailImageProvider.h"
#include "ui/kit/ShellCommands.h"
#include "ui/kit/ViewEngine.h"

#include <QPointer>

ViewSpec HistoryWindow::viewSpec(SidebarSelection::Case sidebar)
{
    return {QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/History/ModalWindowView.qml")), [sidebar](ViewHost &host) {
                // The rows' image thumbnails.
                ThumbnailImageProvider::install(ViewEngine::engine());
                ModelContext *context = host.modelContainer() ? new ModelContext(*host.modelContainer(), &host) : nullptr;
                auto *history = new MainWindowViewModel(context, host.clipboardMonitor(), &host);
                // Read once, off the main thread; the counts and the first rows come from it.
                history->startIndex();
                history->setSidebarSelection(SidebarSelection::ofCase(sidebar));
                auto *stack = host.pasteStack() ? new PasteStackViewModel(host.pasteStack(), AppSettings::shared(), &host)
                                                : nullptr;
                QPointer<ViewHost> h(&host);
                ModalWindowViewModel::Services services;
                services.history = history;
                services.pasteStack = stack;
                services.close = [h] {
                    if (h)
                        h->close();
                };
                services.openSettings = [h] {
                    if (h && h->shell())
                        h->shell()->showSettingsWindow();
                };
                services.openSettingsPage = [h](const QString &page) {
                    if (h && h->shell())
                        h->shell()->showSettingsPage(page);
                };
                auto *model = new ModalWindowViewModel(services, &host);
                QObject::connect(&host, &ViewHost::openingPreparationRequested, model, [model, h] {
                    model->prepareOpening([h] {
                        if (h)
                            Q_EMIT h->openingPrepared();
                    });
                });
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}
