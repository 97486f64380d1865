#include "WebLink.h"

#include "DetectorSupport.h"
#include "platform/base/Regex.h"
#include "platform/base/Text.h"

#include <QSet>

namespace {

const std::shared_ptr<const Regex> &bareRegex()
{
    static const auto r = Regex::cached(
        QStringLiteral("^(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\.)+([a-z]{2,24})(?::\\d{1,5})?([/?#]\\S*)?$"),
        Regex::CaseInsensitive);
    return r;
}

// Endings that are top-level domains too, but far more often file extensions
// or words: a bare address ending in one needs a path or "www.".
const QSet<QString> &ambiguousTLDs()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char *tld :
             {"md",   "py",   "sh",   "rs",   "pl",    "rb",   "cc",   "cs",    "so",   "zip",  "mov",  "ps",
              "sc",   "st",   "ts",   "js",   "go",    "kt",   "tf",   "ml",    "gz",   "bz",   "am",   "in",
              "is",   "it",   "me",   "to",   "do",    "txt",  "pdf",  "png",   "jpg",  "jpeg", "gif",  "heic",
              "webp", "svg",  "doc",  "docx", "xls",   "xlsx", "ppt",  "pptx",  "csv",  "json", "yaml", "yml",
              "xml",  "html", "htm",  "css",  "scss",  "swift", "java", "cpp",  "hpp",  "log",  "plist", "dmg",
              "pkg",  "tar",  "rar",  "mp3",  "mp4",   "wav",  "key",  "pages", "numbers"})
            s.insert(QString::fromLatin1(tld));
        return s;
    }();
    return set;
}

bool isBareAddress(QStringView t)
{
    if (t.contains(u'@') || t.startsWith(u'.') || t.contains(u".."))
        return false;
    if (!bareRegex())
        return false;
    const auto m = bareRegex()->firstMatch(t);
    if (!m)
        return false;
    const QString tld = m->captured(t, 1).toLower();
    const bool hasPath = m->groups.value(2, {-1, 0}).location >= 0;
    const bool hasWWW = t.startsWith(u"www.", Qt::CaseInsensitive);
    return hasPath || hasWWW || !ambiguousTLDs().contains(tld);
}

} // namespace

std::optional<QUrl> WebLink::url(QStringView text)
{
    // A byte-order mark copied before an address is no part of it.
    const QString t = Text::trimmed(Text::withoutByteOrderMark(text));
    if (t.isEmpty() || DetectorSupport::containsWhitespace(t))
        return std::nullopt;
    if (DetectorSupport::characterCountUpTo(t, 1999) > 1999)
        return std::nullopt;
    if (t.contains(u"://")) {
        const QUrl u(t, QUrl::TolerantMode);
        const QString scheme = u.scheme().toLower();
        if (!u.isValid() || (scheme != u"http" && scheme != u"https") || u.host().isEmpty())
            return std::nullopt;
        return u;
    }
    if (!isBareAddress(t))
        return std::nullopt;
    const QUrl u(QStringLiteral("https://") + t, QUrl::TolerantMode);
    if (!u.isValid() || u.host().isEmpty())
        return std::nullopt;
    return u;
}

bool WebLink::isWebLink(QStringView text) { return url(text).has_value(); }

bool WebLink::isOpenable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    if (scheme == u"mailto")
        return !url.path().trimmed().isEmpty();
    return false;
}
