#include "OnboardingWindow.h"

#include "settings/AppSettings.h"
#include "WelcomeViewModel.h"

#include <QPointer>
#include <QUrl>

ViewSpec OnboardingWindow::viewSpec(int page)
{
    return {QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Onboarding/WelcomeView.qml")), [page](ViewHost &host) {
                QPointer<ViewHost> h(&host);
                auto *model = new WelcomeViewModel(AppSettings::shared(), [h] { if (h) h->close(); }, &host);
                for (int i = 0; i < page; ++i)
                    model->advance();
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}
