#include "TransformPreviews.h"

#include "platform/base/Text.h"
#include "platform/base/Workers.h"
#include "analysis/TextTransformer.h"
#include "TransformSummary.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Every picker's long work, one piece at a time.
Workers::Serial &workers()
{
    static auto *serial = new Workers::Serial(Workers::Pool::Waited);
    return *serial;
}

} // namespace

TransformPreviews::TransformPreviews(const QString &text, QObject *parent) : QObject(parent), m_text(text)
{
    if (!isLong()) {
        m_facts = factsOf(m_text);
        return;
    }
    // The answers for every transform first: the rows' look depends on them.
    m_busy = true;
    workers().start([guard = QPointer(this), text = m_text] {
        const Facts facts = factsOf(text);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, facts] {
            if (guard)
                guard->finish(std::nullopt, {}, facts);
        }, Qt::QueuedConnection);
    });
}

void TransformPreviews::finish(std::optional<TextTransform> t, const Result &result, const std::optional<Facts> &facts)
{
    if (facts)
        m_facts = facts;
    if (t)
        m_results.insert(t->value(), result);
    m_busy = false;
    startNext();
    Q_EMIT ready();
}

TransformPreviews::Facts TransformPreviews::factsOf(const QString &text)
{
    Facts facts;
    for (TextTransform t : TextTransform::allCases())
        facts.applicable[t.value()] = TextTransformer::isApplicable(t, text);
    facts.before = resultOf(text);
    return facts;
}

TransformPreviews::Result TransformPreviews::resultOf(const QString &text)
{
    return {Text::characterPrefix(text, shownCharacters), TransformSummary::lineCount(text),
            TransformSummary::characterCount(text)};
}

std::optional<bool> TransformPreviews::knownApplicable(TextTransform t) const
{
    if (m_facts)
        return m_facts->applicable[t.value()];
    return m_applicable[t.value()];
}

bool TransformPreviews::applicable(TextTransform t)
{
    if (const auto known = knownApplicable(t))
        return *known;
    const bool answer = TextTransformer::isApplicable(t, m_text);
    m_applicable[t.value()] = answer;
    return answer;
}

std::optional<TransformPreviews::Result> TransformPreviews::before() const
{
    if (m_facts)
        return m_facts->before;
    return std::nullopt;
}

std::optional<TransformPreviews::Result> TransformPreviews::result(TextTransform t)
{
    const auto found = m_results.constFind(t.value());
    if (found != m_results.cend())
        return *found;
    if (!isLong()) {
        const Result r = resultOf(TextTransformer::apply(t, m_text));
        m_results.insert(t.value(), r);
        return r;
    }
    m_wanted = t;
    startNext();
    return std::nullopt;
}

void TransformPreviews::startNext()
{
    if (m_busy || !m_wanted || m_results.contains(m_wanted->value()))
        return;
    const TextTransform t = *m_wanted;
    m_wanted.reset();
    m_busy = true;
    workers().start([guard = QPointer(this), t, text = m_text] {
        const Result r = resultOf(TextTransformer::apply(t, text));
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, t, r] {
            if (guard)
                guard->finish(t, r, std::nullopt);
        }, Qt::QueuedConnection);
    });
}
