#include "LinkPreviewFetcher.h"

#include "platform/base/Regex.h"
#include "platform/base/Text.h"
#include "platform/base/Workers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

struct TestingOverrides {
    QStringList trustedHosts;
    int timeoutMs = 0;
};
TestingOverrides &overrides()
{
    static TestingOverrides o;
    return o;
}

int timeoutMs()
{
    return overrides().timeoutMs > 0 ? overrides().timeoutMs : LinkPreviewFetcher::timeoutMs;
}

bool isTrusted(const QString &host)
{
    return overrides().trustedHosts.contains(host);
}

// Compared with the lower-cased host, each as the whole host or its start.
const QStringList &refusedHosts()
{
    static const QStringList list = [] {
        QStringList l{QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("0.0.0.0"),
                      QStringLiteral("::1"), QStringLiteral("169.254."), QStringLiteral("10."),
                      QStringLiteral("192.168.")};
        for (int octet = 16; octet <= 31; ++octet)
            l << QStringLiteral("172.%1.").arg(octet);
        l << QStringLiteral("metadata.google.internal") << QStringLiteral("metadata");
        return l;
    }();
    return list;
}

// The one network session of the process, made on first use on the main thread.
QNetworkAccessManager *session()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return manager;
}

// Resolves the host and answers whether none of its addresses is private or
// reserved. Trusted test hosts pass without a lookup.
void checkResolvedHost(const QUrl &url, QObject *context, std::function<void(bool)> done)
{
    const QString host = url.host();
    if (isTrusted(host)) {
        QTimer::singleShot(0, context, [done] { done(true); });
        return;
    }
    QHostInfo::lookupHost(host, context, [done](const QHostInfo &info) {
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            done(false);
            return;
        }
        for (const QHostAddress &address : info.addresses()) {
            if (LinkPreviewFetcher::isPrivateOrReservedAddress(address)) {
                done(false);
                return;
            }
        }
        done(true);
    });
}

// One GET under the fetcher's rules: the address and every redirect hop are
// checked (also after name resolution), the body is cut off once it passes
// the size limit, and the whole transfer, redirects included, has a deadline.
// Redirects are followed here, hop by hop, so that each target is checked
// before anything is sent to it.
class Download : public QObject
{
public:
    struct Outcome {
        bool received = false;  // a complete response within the limits
        int status = 0;
        QByteArray body;
    };
    using Done = std::function<void(const Outcome &)>;

    Download(const QUrl &url, QObject *parent, Done done) : QObject(parent), m_done(std::move(done))
    {
        QTimer::singleShot(timeoutMs(), this, [this] { fail(); });
        QTimer::singleShot(0, this, [this, url] { visit(url); });
    }

    ~Download() override
    {
        m_finished = true;
        dropReply();
    }

private:
    void visit(const QUrl &url)
    {
        if (m_finished)
            return;
        if (!LinkPreviewFetcher::isSafeURL(url)) {
            fail();
            return;
        }
        checkResolvedHost(url, this, [this, url](bool allowed) {
            if (m_finished)
                return;
            if (allowed)
                send(url);
            else
                fail();
        });
    }

    void send(const QUrl &url)
    {
        QNetworkRequest request(url);
        request.setTransferTimeout(timeoutMs());
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        m_body.clear();
        m_reply = session()->get(request);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > LinkPreviewFetcher::maxBodyBytes)
                fail();
        });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { readAvailable(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { replyFinished(); });
    }

    void readAvailable()
    {
        m_body += m_reply->readAll();
        if (m_body.size() > LinkPreviewFetcher::maxBodyBytes)
            fail();
    }

    void replyFinished()
    {
        if (m_finished)
            return;
        readAvailable();
        if (m_finished)
            return;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = m_reply->rawHeader("Location");
        const QUrl from = m_reply->url();
        const bool complete = status != 0 && answeredInFull(m_reply->error());
        dropReply();
        if (!complete) {
            fail();
            return;
        }
        if (isRedirect(status) && !location.isEmpty()) {
            if (++m_hops > LinkPreviewFetcher::maxRedirects) {
                fail();
                return;
            }
            const QUrl target = from.resolved(QUrl(QString::fromUtf8(location)));
            visit(target);
            return;
        }
        Outcome outcome;
        outcome.received = true;
        outcome.status = status;
        outcome.body = std::move(m_body);
        finish(outcome);
    }

    // No error, or only the HTTP status reported as one: the whole response
    // arrived. Time-outs, cancels, lost connections and broken framing do not
    // count, even when the status line came in.
    static bool answeredInFull(QNetworkReply::NetworkError error)
    {
        return error == QNetworkReply::NoError || (error >= 201 && error < 300) || (error >= 401 && error < 500);
    }

    static bool isRedirect(int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    void dropReply()
    {
        if (!m_reply)
            return;
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }

    void fail() { finish({}); }

    void finish(const Outcome &outcome)
    {
        if (m_finished)
            return;
        m_finished = true;
        dropReply();
        m_done(outcome);
    }

    Done m_done;
    QNetworkReply *m_reply = nullptr;
    QByteArray m_body;
    int m_hops = 0;
    bool m_finished = false;
};

// A preview in progress; a child of the caller's context, so it ends with it.
class PreviewFetch : public QObject
{
public:
    PreviewFetch(QObject *context, LinkPreviewFetcher::Completion completion)
        : QObject(context), m_completion(std::move(completion))
    {
    }

    void start(const QString &urlText)
    {
        m_pageURL = QUrl(urlText, QUrl::StrictMode);
        if (!m_pageURL.isValid() || !LinkPreviewFetcher::isSafeURL(m_pageURL)) {
            QTimer::singleShot(0, this, [this] { complete(std::nullopt); });
            return;
        }
        new Download(m_pageURL, this, [this](const Download::Outcome &page) { pageArrived(page); });
    }

private:
    void pageArrived(const Download::Outcome &page)
    {
        if (!page.received || page.status != 200) {
            complete(std::nullopt);
            return;
        }
        const std::optional<QString> html = Text::decodeUtf8(page.body);
        if (!html) {
            complete(std::nullopt);
            return;
        }
        m_preview = LinkPreviewFetcher::parsePage(*html);
        const std::optional<QUrl> image =
            m_preview.imageURL ? LinkPreviewFetcher::absoluteImageURL(*m_preview.imageURL, m_pageURL) : std::nullopt;
        if (!image || !LinkPreviewFetcher::isSafeURL(*image)) {
            complete(m_preview);
            return;
        }
        new Download(*image, this, [this](const Download::Outcome &response) { imageArrived(response); });
    }

    void imageArrived(const Download::Outcome &response)
    {
        if (!response.received || response.status < 200 || response.status >= 300 || response.body.isEmpty()) {
            complete(m_preview);
            return;
        }
        // Decoding proves the bytes are an image; it runs off the main thread.
        QPointer<PreviewFetch> self(this);
        const QByteArray bytes = response.body;
        Workers::run(Workers::Pool::Background, [self, bytes] {
            QByteArray copy = bytes;
            QBuffer buffer(&copy);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            const bool decodes = !reader.read().isNull();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, bytes, decodes] {
                    if (!self)
                        return;
                    if (decodes)
                        self->m_preview.imageData = bytes;
                    self->complete(self->m_preview);
                },
                Qt::QueuedConnection);
        });
    }

    void complete(const std::optional<LinkPreviewData> &result)
    {
        if (m_completed)
            return;
        m_completed = true;
        const auto completion = std::move(m_completion);
        deleteLater();
        if (completion)
            completion(result);
    }

    LinkPreviewFetcher::Completion m_completion;
    QUrl m_pageURL;
    LinkPreviewData m_preview;
    bool m_completed = false;
};

std::optional<QString> firstGroup(const QString &pattern, const QString &text)
{
    const auto regex = Regex::cached(pattern, Regex::CaseInsensitive);
    if (!regex)
        return std::nullopt;
    const auto match = regex->firstMatch(text);
    if (!match || match->groups.value(1).location < 0)
        return std::nullopt;
    return match->captured(text, 1);
}

} // namespace

void LinkPreviewFetcher::fetchPreview(const QString &urlText, QObject *context, Completion completion)
{
    auto *fetch = new PreviewFetch(context, std::move(completion));
    fetch->start(urlText);
}

bool LinkPreviewFetcher::isSafeURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const QString host = url.host();
    if (host.isEmpty())
        return false;
    // Credentials in an address are never sent anywhere.
    if (!url.userName().isEmpty() || !url.password().isEmpty() || url.userInfo().contains(u':'))
        return false;
    return isTrusted(host) || !isPrivateOrReservedHost(host);
}

bool LinkPreviewFetcher::isPrivateOrReservedHost(const QString &host)
{
    const QString lower = host.toLower();
    for (const QString &entry : refusedHosts()) {
        if (lower == entry || lower.startsWith(entry))
            return true;
    }
    return false;
}

bool LinkPreviewFetcher::isPrivateOrReservedAddress(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        const auto in = [v4](quint32 network, int bits) { return (v4 >> (32 - bits)) == (network >> (32 - bits)); };
        return in(0x00000000, 8)       // 0.0.0.0/8, "this network"
               || in(0x7F000000, 8)    // loopback
               || in(0x0A000000, 8)    // 10/8
               || in(0xAC100000, 12)   // 172.16/12
               || in(0xC0A80000, 16)   // 192.168/16
               || in(0xA9FE0000, 16);  // link-local, cloud metadata
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return true;  // nothing this check understands is let through
    return address.isLoopback() || address == QHostAddress(QHostAddress::AnyIPv6) || address.isLinkLocal()
           || address.isUniqueLocalUnicast() || address.isSiteLocal();
}

std::optional<QString> LinkPreviewFetcher::extractMetaTag(const QString &html, MetaAttribute attribute,
                                                          const QString &key)
{
    const QString attr = attribute == MetaAttribute::property ? QStringLiteral("property") : QStringLiteral("name");
    const QString patterns[] = {
        QStringLiteral("<meta\\s+") + attr + QStringLiteral("=[\"']") + key
            + QStringLiteral("[\"']\\s+content=[\"']([^\"']*)[\"']"),
        QStringLiteral("<meta\\s+content=[\"']([^\"']*)[\"']\\s+") + attr + QStringLiteral("=[\"']") + key
            + QStringLiteral("[\"']"),
    };
    for (const QString &pattern : patterns) {
        if (const auto value = firstGroup(pattern, html))
            return decodeHTMLEntities(*value);
    }
    return std::nullopt;
}

QString LinkPreviewFetcher::decodeHTMLEntities(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    return s;
}

LinkPreviewData LinkPreviewFetcher::parsePage(const QString &html)
{
    LinkPreviewData data;
    data.title = extractMetaTag(html, MetaAttribute::property, QStringLiteral("og:title"));
    if (!data.title) {
        if (const auto title = firstGroup(QStringLiteral("<title>([^<]*)</title>"), html))
            data.title = decodeHTMLEntities(*title);
    }
    data.description = extractMetaTag(html, MetaAttribute::property, QStringLiteral("og:description"));
    if (!data.description)
        data.description = extractMetaTag(html, MetaAttribute::name, QStringLiteral("description"));
    data.imageURL = extractMetaTag(html, MetaAttribute::property, QStringLiteral("og:image"));
    return data;
}

std::optional<QUrl> LinkPreviewFetcher::absoluteImageURL(const QString &imageURL, const QUrl &pageURL)
{
    QUrl url;
    if (imageURL.startsWith(QLatin1String("http"))) {
        url = QUrl(imageURL, QUrl::StrictMode);
    } else if (imageURL.startsWith(QLatin1String("//"))) {
        // Scheme-relative: another host, the page's scheme.
        if (pageURL.scheme().isEmpty())
            return std::nullopt;
        url = QUrl(pageURL.scheme() + u':' + imageURL, QUrl::StrictMode);
    } else if (imageURL.startsWith(u'/')) {
        // Root-relative: the page's scheme, host and port.
        if (pageURL.scheme().isEmpty() || pageURL.host().isEmpty())
            return std::nullopt;
        QUrl origin;
        origin.setScheme(pageURL.scheme());
        origin.setHost(pageURL.host());
        origin.setPort(pageURL.port());
        url = QUrl(origin.toString() + imageURL, QUrl::StrictMode);
    } else {
        return std::nullopt;
    }
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void LinkPreviewFetcher::setTrustedHostsForTesting(const QStringList &hosts)
{
    overrides().trustedHosts = hosts;
}

void LinkPreviewFetcher::setTimeoutForTesting(int milliseconds)
{
    overrides().timeoutMs = milliseconds;
}
