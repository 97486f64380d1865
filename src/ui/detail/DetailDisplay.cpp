#include "DetailDisplay.h"

#include "ui/clips/ItemDisplay.h"
#include "platform/base/Text.h"
#include "analysis/WebLink.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

DetailDisplay::CopiedFrom DetailDisplay::copiedFrom(const ClipboardItem &item)
{
    const QString when = ItemDisplay::longTime(item.timestamp());
    if (const auto app = item.sourceAppName())
        return {QStringLiteral("Copied from ") + *app, QStringLiteral(" · ") + when};
    return {QStringLiteral("Copied"), QStringLiteral(" ") + when};
}

QString DetailDisplay::codeTitle(const QString &title, bool isCode)
{
    if (!isCode)
        return title;
    static const QRegularExpression declaration(
        QStringLiteral(R"((?:func|function|def|fn|class|struct|enum|interface)\s+([A-Za-z_][A-Za-z0-9_]*))"));
    const QRegularExpressionMatch match = declaration.match(title);
    if (!match.hasMatch())
        return title;
    return match.captured(1) + (title.contains(u'(') ? QStringLiteral("()") : QString());
}

std::optional<QColor> DetailDisplay::languageColor(CodeLanguage language)
{
    switch (language) {
    case CodeLanguage::javascript: return QColor(0xF1E05A);
    case CodeLanguage::typescript: return QColor(0x3178C6);
    case CodeLanguage::python: return QColor(0x3572A5);
    case CodeLanguage::html: return QColor(0xE34C26);
    case CodeLanguage::css:
    case CodeLanguage::scss: return QColor(0x663399);
    case CodeLanguage::json:
    case CodeLanguage::yaml: return QColor(0x8C8C94);
    case CodeLanguage::swift: return QColor(0xF05138);
    case CodeLanguage::go: return QColor(0x00ADD8);
    case CodeLanguage::rust: return QColor(0xDEA584);
    case CodeLanguage::ruby: return QColor(0xCC342D);
    default: return std::nullopt;
    }
}

QString DetailDisplay::linkHost(const std::optional<QString> &text)
{
    const QString fallback = QStringLiteral("Link");
    if (!text)
        return fallback;
    const auto url = WebLink::url(*text);
    if (!url)
        return fallback;
    const QString host = url->host();
    if (host.isEmpty())
        return fallback;
    return host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
}

bool DetailDisplay::isOpenable(const QUrl &url) { return WebLink::isOpenable(url); }

bool DetailDisplay::hasMoreCharactersThan(const QString &text, qsizetype limit)
{
    // A character takes at least one UTF-16 unit.
    if (text.size() <= limit)
        return false;
    return Text::characterPrefix(text, limit).size() < text.size();
}

DetailDisplay::LinkCard DetailDisplay::linkCard(const ClipboardItem &item)
{
    LinkCard card;
    const auto title = item.linkTitle();
    const auto description = item.linkDescription();
    const auto image = item.linkImageData();
    card.hasImageData = image.has_value();
    card.shown = (title && !title->isEmpty()) || card.hasImageData || (description && !description->isEmpty());
    if (!card.shown)
        return card;
    card.host = linkHost(item.getContentAsString());
    // The host stands in only where no title was stored at all; an empty
    // title stays empty.
    card.title = title ? *title : card.host;
    card.description = description.value_or(QString());
    return card;
}

QString DetailDisplay::infoLine(const QString &text, const std::optional<QString> &language, bool isRichText)
{
    const qsizetype lines = Text::lineCount(text);
    QStringList parts{QStringLiteral("%1 line%2").arg(lines).arg(lines == 1 ? QString() : QStringLiteral("s")),
                      QStringLiteral("%1 characters").arg(Text::characterCount(text))};
    if (language)
        parts.append(QStringLiteral("Detected as ") + *language);
    if (isRichText)
        parts.append(QStringLiteral("Rich text"));
    return parts.join(QStringLiteral(" · "));
}

QString DetailDisplay::expiresText(const std::optional<QDateTime> &expiresAt, const QDateTime &now)
{
    if (!expiresAt)
        return QStringLiteral("Never");
    const double seconds = double(now.msecsTo(*expiresAt)) / 1000.0;
    if (seconds <= 0)
        return QStringLiteral("Expired");
    if (seconds < 60)
        return QStringLiteral("In %1 s").arg(qint64(seconds));
    if (seconds < 3600)
        return QStringLiteral("In %1 min").arg(qint64(seconds / 60));
    return ItemDisplay::longTime(*expiresAt);
}

QString DetailDisplay::abbreviatedPath(const QString &path)
{
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == u"/")
        return path;
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

QList<DetailDisplay::MetadataRow> DetailDisplay::metadataRows(const ClipboardItem &item, QBContentKind kind,
                                                              const QDateTime &now)
{
    QList<MetadataRow> rows;
    if (const auto app = item.sourceAppName())
        rows.append({QStringLiteral("Source app"), *app});
    rows.append({QStringLiteral("First copied"), ItemDisplay::longTime(item.firstCopyDate().value_or(item.timestamp()))});
    if (const qint64 count = item.copyCount(); count > 0) {
        QString value = QStringLiteral("%1 time%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
        if (const auto last = item.lastCopyDate())
            value += QStringLiteral(" · last ") + ItemDisplay::relative(*last);
        rows.append({QStringLiteral("Copied"), value});
    }
    if (kind == QBContentKind::file) {
        // Several files: how many, and the folder they share.
        if (const QStringList paths = item.filePaths(); paths.size() > 1) {
            rows.append({QStringLiteral("Files"), ItemDisplay::fileCountText(paths.size())});
            if (const auto folder = ItemDisplay::sharedFolder(paths))
                rows.append({QStringLiteral("Location"), abbreviatedPath(*folder)});
        } else if (const auto path = item.sourceFilePath()) {
            rows.append({QStringLiteral("Location"), abbreviatedPath(*path)});
        }
        rows.append({QStringLiteral("Size"), item.formattedSize()});
    } else if (kind != QBContentKind::color) {
        const QString text = item.getContentAsString().value_or(item.preview());
        rows.append({QStringLiteral("Length"), QStringLiteral("%1 characters").arg(Text::characterCount(text))});
    }
    rows.append({QStringLiteral("Expires"), expiresText(item.expiresAt(), now)});
    return rows;
}

QString DetailDisplay::pasteTitle(bool isImage, const QString &targetAppName, bool withTarget)
{
    const QString base = isImage ? QStringLiteral("Paste image") : QStringLiteral("Paste");
    if (!withTarget || targetAppName.isEmpty())
        return base;
    QString name = targetAppName;
    if (Text::characterCount(name) > 14)
        name = Text::characterPrefix(name, 13) + QChar(0x2026);
    return base + QStringLiteral(" to ") + name;
}

std::optional<QString> DetailDisplay::confidenceText(std::optional<float> confidence)
{
    if (!confidence || !std::isfinite(*confidence))
        return std::nullopt;
    return QStringLiteral("%1% confidence").arg(qint64(std::trunc(*confidence * 100.0f)));
}
