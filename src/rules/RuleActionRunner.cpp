#include "RuleActionRunner.h"

#include "store/ClipboardItem.h"
#include "analysis/ContentDetector.h"
#include "store/SmartCollection.h"
#include "platform/base/Text.h"
#include "analysis/TextTransformer.h"

#include <QTimeZone>

#include <functional>

namespace {

const QString richTextType = QStringLiteral("richText");

bool sameText(const QString &a, const QString &b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

// Replaces the clip's text content; a rich-text clip becomes plain text.
void replaceText(ClipboardItem &item, const QString &text)
{
    if (!QStringView(text).isValidUtf16())
        return;  // would not encode without loss
    const QByteArray bytes = text.toUtf8();
    if (item.type() == richTextType)
        item.setType(QStringLiteral("plainText"));
    item.setContent(bytes);
    item.setPreview(Text::trimmed(Text::characterPrefix(text, 200)));
    item.setSize(bytes.size());
    item.setIsTruncated(false);
}

// Runs a text function over the clip's text and stores the result.
void textAction(ClipboardItem &item, const std::function<QString(const QString &)> &function)
{
    const QString type = item.type();
    if (type == QLatin1StringView("image") || type == QLatin1StringView("file"))
        return;
    const bool rich = type == richTextType;
    const std::optional<QString> text = rich ? item.getPlainTextFromRTF() : Text::decodeUtf8(item.content());
    if (!text)
        return;
    const QString result = function(*text);
    if (!sameText(result, *text) || rich)
        replaceText(item, result);
}

std::optional<TextTransform> transformOf(const RuleAction &action)
{
    if (!action.transform)
        return std::nullopt;
    return TextTransform::fromRawValue(*action.transform);
}

QString trimmedText(const QString &text) { return TextTransformer::apply(TextTransform::trimWhitespace, text); }

void expire(ClipboardItem &item, const RuleAction &action, const QDateTime &now)
{
    // In floating point, so no amount overflows; clamped to a far valid date.
    const double seconds = double(std::max<qint64>(action.amount, 1)) * double(action.unit.seconds());
    const QDateTime far = RuleActionRunner::distantFuture();
    const QDateTime candidate = seconds >= double(now.secsTo(far)) ? far : now.addMSecs(qint64(seconds * 1000.0));
    const std::optional<QDateTime> current = item.expiresAt();
    if (!current || candidate < *current)
        item.setExpiresAt(candidate);
}

} // namespace

QDateTime RuleActionRunner::distantFuture()
{
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), QTimeZone::utc());
}

RuleActionRunner::Result RuleActionRunner::apply(const QList<RuleAction> &actions, ClipboardItem &item,
                                                 const QList<std::shared_ptr<SmartCollection>> &collections,
                                                 const QDateTime &now)
{
    for (const RuleAction &action : actions) {
        switch (action.kind) {
        case RuleActionKind::addTag:
            for (const QString &tag : action.tags)
                item.addTag(tag);
            break;
        case RuleActionKind::pin:
            item.setIsPinned(true);
            break;
        case RuleActionKind::addToCollection:
            if (const auto target = collection(action, collections))
                target->addItem(item);
            break;
        case RuleActionKind::expire:
            expire(item, action, now);
            break;
        case RuleActionKind::deleteAfterPaste:
            item.setDeleteAfterPaste(true);
            break;
        case RuleActionKind::dontSave:
            return Result::discard;
        case RuleActionKind::mask:
            item.setMaskMode(action.maskMode.rawValue());
            break;
        case RuleActionKind::excludeFromSync:
            item.setExcludeFromSync(true);
            break;
        case RuleActionKind::hideFromPopover:
            item.setHideFromPopover(true);
            break;
        case RuleActionKind::stripFormatting:
            if (item.type() == richTextType) {
                if (const auto text = item.getPlainTextFromRTF())
                    replaceText(item, *text);
            }
            break;
        case RuleActionKind::trimWhitespace:
            textAction(item, trimmedText);
            break;
        case RuleActionKind::stripTracking:
            textAction(item, ContentDetector::stripTrackingParameters);
            break;
        case RuleActionKind::changeCase:
        case RuleActionKind::transform:
            if (const auto t = transformOf(action))
                textAction(item, [t](const QString &text) { return TextTransformer::apply(*t, text); });
            break;
        }
    }
    return Result::proceed;
}

std::shared_ptr<SmartCollection> RuleActionRunner::collection(const RuleAction &action,
                                                              const QList<std::shared_ptr<SmartCollection>> &collections)
{
    if (action.collectionID) {
        for (const auto &c : collections) {
            if (c->id() == *action.collectionID)
                return c;
        }
    }
    if (!action.collectionName)
        return nullptr;
    for (const auto &c : collections) {
        if (c->name().compare(*action.collectionName, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

QString RuleActionRunner::transformedText(const QString &text, const QList<RuleAction> &actions)
{
    QString out = text;
    for (const RuleAction &action : actions) {
        switch (action.kind) {
        case RuleActionKind::trimWhitespace:
            out = trimmedText(out);
            break;
        case RuleActionKind::stripTracking:
            out = ContentDetector::stripTrackingParameters(out);
            break;
        case RuleActionKind::changeCase:
        case RuleActionKind::transform:
            if (const auto t = transformOf(action))
                out = TextTransformer::apply(*t, out);
            break;
        case RuleActionKind::dontSave:
            return out;
        default:
            break;
        }
    }
    return out;
}
