#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QHostAddress;
class QObject;
class QUrl;

// What a web page offers for its link card.
struct LinkPreviewData {
    std::optional<QString> title;
    std::optional<QString> description;
    // The page's image address as the page gives it (entities decoded, maybe relative).
    std::optional<QString> imageURL;
    // The image's bytes: only a successful response that decodes as an image.
    std::optional<QByteArray> imageData;
};

// Downloads the page behind a web address and reads its title, description
// and preview image. Runs on the main thread's event loop without blocking it;
// every failure gives no preview. Addresses of this machine, private networks,
// link-local ranges and cloud metadata services are never requested, neither
// directly, nor after a redirect, nor through a name that resolves to them.
class LinkPreviewFetcher
{
public:
    static constexpr qint64 maxBodyBytes = 1048576;
    static constexpr int timeoutMs = 10000;
    static constexpr int maxRedirects = 5;

    using Completion = std::function<void(const std::optional<LinkPreviewData> &)>;

    // Starts one fetch. `completion` runs exactly once, later, on `context`'s
    // thread; it is dropped (and the download stopped) when `context` is
    // destroyed first.
    static void fetchPreview(const QString &urlText, QObject *context, Completion completion);

    // http or https, a host, no user name or password, and a host that is
    // not private or reserved by name.
    static bool isSafeURL(const QUrl &url);
    // The host, lower-cased, equals or begins with an entry of the refused list.
    static bool isPrivateOrReservedHost(const QString &host);
    // Loopback, unspecified, private, unique-local and link-local addresses
    // (IPv4-mapped IPv6 addresses count as their IPv4 address).
    static bool isPrivateOrReservedAddress(const QHostAddress &address);

    enum class MetaAttribute { property, name };
    // The content of <meta property|name="key" content="…"> (either order),
    // entities decoded; nothing when the page has no such tag.
    static std::optional<QString> extractMetaTag(const QString &html, MetaAttribute attribute,
                                                 const QString &key);
    static QString decodeHTMLEntities(const QString &text);
    // Title, description and image address of a page (no downloads).
    static LinkPreviewData parsePage(const QString &html);
    // The address the image is downloaded from, or nothing when the page's
    // address form is not fetched.
    static std::optional<QUrl> absoluteImageURL(const QString &imageURL, const QUrl &pageURL);

    // Tests only: hosts (exact, as written in the address) exempt from the
    // private and reserved refusal, and a shorter time limit. Empty / 0 restore.
    static void setTrustedHostsForTesting(const QStringList &hosts);
    static void setTimeoutForTesting(int milliseconds);
};
