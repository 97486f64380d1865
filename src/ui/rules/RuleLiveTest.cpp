#include "RuleLiveTest.h"

#include "store/ClipboardType.h"
#include "analysis/ContentDetector.h"
#include "platform/base/Regex.h"
#include "rules/RuleActionRunner.h"
#include "store/SmartCollection.h"
#include "platform/base/SymbolName.h"
#include "platform/base/Text.h"

#include <QLocale>
#include <QUrl>

namespace {

const QString openQuote = QStringLiteral("\u201C");
const QString closeQuote = QStringLiteral("\u201D");

bool isLink(const QString &t)
{
    if (t.contains(u' '))
        return false;
    const QUrl url(t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool isColour(const QString &t)
{
    static const auto hex = Regex::cached(QStringLiteral("^#?([A-Fa-f0-9]{3}|[A-Fa-f0-9]{6}|[A-Fa-f0-9]{8})$"));
    return hex && hex->matchesEntirely(t);
}

bool isTextKind(RuleActionKind kind)
{
    return kind == RuleActionKind::trimWhitespace || kind == RuleActionKind::stripTracking
        || kind == RuleActionKind::changeCase || kind == RuleActionKind::transform;
}

QString collectionName(const RuleAction &action, const QList<std::shared_ptr<SmartCollection>> &collections)
{
    if (const auto found = RuleActionRunner::collection(action, collections))
        return found->name();
    return action.collectionName.value_or(QString());
}

} // namespace

QString RuleLiveTest::sampleText(const std::optional<QString> &presetID)
{
    if (!presetID)
        return {};
    static const QHash<QString, QString> samples{
        {QStringLiteral("password"), QStringLiteral("Wy3!Bramble-Ko7$q")},
        {QStringLiteral("apiKey"), QStringLiteral("sk_live_7Pw2LmQ9sDkT4nVa8XcJ3bRe6")},
        {QStringLiteral("creditCard"), QStringLiteral("4242 4242 4242 4242")},
        {QStringLiteral("oneTimeCode"), QStringLiteral("705640")},
        {QStringLiteral("email"), QStringLiteral("jane.doe@example.com")},
        {QStringLiteral("phone"), QStringLiteral("+1 (555) 123-4567")},
        {QStringLiteral("iban"), QStringLiteral("DE89 3704 0044 0532 0130 00")},
        {QStringLiteral("trackingURL"),
         QStringLiteral("https://example.com/post?id=7&utm_source=newsletter&fbclid=abc")},
        {QStringLiteral("infra"), QStringLiteral("ssh admin@192.168.1.20")},
    };
    return samples.value(*presetID);
}

RuleInput RuleLiveTest::sampleInput(const QString &sample, const std::optional<KnownApp> &app, const QDateTime &now)
{
    RuleInput in;
    const QString t = Text::trimmed(sample);
    in.type = isLink(t) ? ClipboardType::link : isColour(t) ? ClipboardType::color : ClipboardType::plainText;
    in.text = sample;
    if (app) {
        in.bundleID = app->bundleID;
        in.appName = app->name;
    }
    in.sizeBytes = sample.toUtf8().size();
    in.date = now;
    return in;
}

QString RuleLiveTest::summary(const RuleMatchResult &result, qsizetype n, bool matchAll)
{
    const QString count = QString::number(n);
    if (n == 0)
        return QStringLiteral("Every copy matches");
    if (result.matched) {
        if (matchAll)
            return QStringLiteral("Matches all ") + count + (n == 1 ? QStringLiteral(" condition") : QStringLiteral(" conditions"));
        return QStringLiteral("Matches ") + QString::number(result.matchedCount()) + QStringLiteral(" of ") + count
             + QStringLiteral(" \u00B7 Any is enough");
    }
    if (matchAll)
        return QStringLiteral("Matches ") + QString::number(result.matchedCount()) + QStringLiteral(" of ") + count
             + QStringLiteral(" conditions");
    return QStringLiteral("Matches none of ") + count + (n == 1 ? QStringLiteral(" condition") : QStringLiteral(" conditions"));
}

QString RuleLiveTest::deletionText(const QDateTime &date, const QDateTime &now)
{
    const QDateTime local = date.toLocalTime();
    const QString time = local.toString(QStringLiteral("HH:mm"));
    const QDate today = now.toLocalTime().date();
    if (local.date() == today)
        return QStringLiteral("today at ") + time;
    if (local.date() == today.addDays(1))
        return QStringLiteral("tomorrow at ") + time;
    return QLocale(QLocale::English).toString(local, QStringLiteral("ddd, MMM d")) + QStringLiteral(" at ") + time;
}

QList<RuleLiveTest::Effect> RuleLiveTest::effects(const QList<RuleAction> &actions, const QString &sample,
                                                  const QList<std::shared_ptr<SmartCollection>> &collections,
                                                  const QDateTime &now)
{
    QList<Effect> out;
    QList<RuleAction> textActions;
    for (const RuleAction &a : actions) {
        switch (a.kind) {
        case RuleActionKind::addTag:
            if (!a.tags.isEmpty())
                out.append({SymbolName("tag"), a.tags.join(QStringLiteral(", ")), false, {}, a.tags.mid(0, 3)});
            break;
        case RuleActionKind::pin:
            out.append({SymbolName("pin"), QStringLiteral("Pinned to the top")});
            break;
        case RuleActionKind::addToCollection: {
            const QString name = collectionName(a, collections);
            if (name.isEmpty())
                out.append({SymbolName("folder.badge.plus"), QStringLiteral("Choose a collection"), true});
            else
                out.append({SymbolName("folder.badge.plus"), QStringLiteral("Added to ") + openQuote + name + closeQuote});
            break;
        }
        case RuleActionKind::expire: {
            // An amount too large to add to the present reads as the latest date.
            const double seconds = double(std::max<qint64>(a.amount, 1)) * double(a.unit.seconds());
            const QDateTime far = RuleActionRunner::distantFuture();
            const QDateTime when = seconds >= double(now.secsTo(far)) ? far : now.addSecs(qint64(seconds));
            out.append({SymbolName("timer"), QStringLiteral("Deleted ") + deletionText(when, now)});
            break;
        }
        case RuleActionKind::deleteAfterPaste:
            out.append({SymbolName("doc.on.clipboard"), QStringLiteral("Deleted after you paste it once")});
            break;
        case RuleActionKind::dontSave:
            out.append({SymbolName("nosign"), QStringLiteral("Not saved to history"), false, QBTint::Tint::Red});
            break;
        case RuleActionKind::mask: {
            const QString shown = ContentDetector::maskedPreview(sample.isEmpty() ? QStringLiteral("secret") : sample);
            out.append({SymbolName("eye.slash"),
                        (a.maskMode == MaskMode::listOnly ? QStringLiteral("Listed as ") : QStringLiteral("Shown as "))
                            + shown});
            break;
        }
        case RuleActionKind::excludeFromSync:
            out.append({SymbolName("icloud.slash"), QStringLiteral("Marked as local only")});
            break;
        case RuleActionKind::hideFromPopover:
            out.append({SymbolName("menubar.rectangle"), QStringLiteral("Hidden from the tray popover")});
            break;
        case RuleActionKind::stripFormatting:
            out.append({SymbolName("textformat"), QStringLiteral("Saved as plain text")});
            break;
        case RuleActionKind::trimWhitespace:
        case RuleActionKind::stripTracking:
        case RuleActionKind::changeCase:
        case RuleActionKind::transform:
            break;
        }
        if (a.kind == RuleActionKind::dontSave)
            break;
        if (isTextKind(a.kind))
            textActions.append(a);
    }
    if (!textActions.isEmpty()) {
        QString text;
        if (sample.isEmpty()) {
            text = QStringLiteral("Text is transformed before saving");
        } else {
            const QString r = RuleActionRunner::transformedText(sample, textActions);
            if (r == sample)
                text = QStringLiteral("Text stays the same");
            else
                text = QStringLiteral("Saved as ") + openQuote
                     + (Text::characterCount(r) > 60 ? Text::characterPrefix(r, 60) + QStringLiteral("\u2026") : r)
                     + closeQuote;
        }
        out.append({SymbolName("wand.and.stars"), text});
    }
    return out;
}
