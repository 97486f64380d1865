#include "AnalyticsClient.h"

#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcUsage, "quillbox.usage", QtWarningMsg)

namespace {

// Usage signals are written to the "quillbox.usage" log category (off unless
// the user enables it with QT_LOGGING_RULES); nothing is sent anywhere.
class LogAnalyticsClient final : public AnalyticsClient
{
public:
    void configure(const QString &appIdentifier) override { m_app = appIdentifier; }

    void signal(const QString &name, const QMap<QString, QString> &parameters) override
    {
        if (m_app.isEmpty())
            return;
        QStringList parts;
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            parts.append(it.key() + u'=' + it.value());
        qCInfo(lcUsage).noquote() << m_app << name << parts.join(u' ');
    }

private:
    QString m_app;
};

} // namespace

std::unique_ptr<AnalyticsClient> AnalyticsClient::createDefault() { return std::make_unique<LogAnalyticsClient>(); }
