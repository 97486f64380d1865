#include "PickerViews.h"

#include "MenuBarPopoverViewModel.h"
#include "QuickPasteViewModel.h"

#include <QPointer>

namespace {

QUrl viewUrl(const QString &file) { return QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Pickers/") + file); }

std::function<void()> closer(ViewHost &host)
{
    return [view = QPointer<ViewHost>(&host)] {
        if (view)
            view->close();
    };
}

} // namespace

ViewSpec PickerViews::popover()
{
    return {viewUrl(QStringLiteral("MenuBarPopoverView.qml")), [](ViewHost &host) {
                auto *model = new MenuBarPopoverViewModel(host.modelContainer(), host.clipboardMonitor(), host.shell(),
                                                          closer(host), &host);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}

ViewSpec PickerViews::quickPaste()
{
    return {viewUrl(QStringLiteral("HUDView.qml")), [](ViewHost &host) {
                auto *model = new QuickPasteViewModel(host.modelContainer(), host.clipboardMonitor(), closer(host), &host);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}
