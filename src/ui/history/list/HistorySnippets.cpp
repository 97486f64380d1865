#include "HistorySnippets.h"

#include "platform/base/Diagnostics.h"
#include "store/ModelContext.h"
#include "store/Snippet.h"
#include "ui/clips/StoreClipActions.h"
#include "store/StoreError.h"

HistorySnippets::HistorySnippets(ModelContext *context, StoreClipActions *actions, QObject *parent)
    : QObject(parent), m_context(context), m_actions(actions)
{
}

void HistorySnippets::update()
{
    if (!m_context)
        return;
    int count = m_count;
    try {
        count = int(m_context->fetchCount<Snippet>());
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("❌ Failed to count snippets: ") + e.description());
    }
    if (count != m_count) {
        m_count = count;
        Q_EMIT countChanged();
    }
}

QString HistorySnippets::inSlot(int slot) const
{
    if (!m_context || slot < 0 || slot > 8)
        return {};
    FetchDescriptor<Snippet> inSlot;
    inSlot.predicate = Snippet::Fields::shortcutIndex == qint64(slot);
    inSlot.sortBy = {{Snippet::Fields::updatedAt, SortDescriptor::Reverse}};
    inSlot.fetchLimit = 1;
    try {
        const QList<SnippetPtr> found = m_context->fetch(inSlot);
        return found.isEmpty() ? QString() : found.first()->id().toString(QUuid::WithoutBraces);
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("❌ Failed to read snippets: ") + e.description());
        return {};
    }
}

HistorySnippets::Write HistorySnippets::write(const QString &snippetId)
{
    const QUuid id = QUuid::fromString(snippetId);
    if (!m_context || !m_actions || id.isNull())
        return Write::NotFound;
    SnippetPtr snippet;
    try {
        snippet = m_context->find<Snippet>(id);
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("❌ Failed to read snippet: ") + e.description());
    }
    if (!snippet)
        return Write::NotFound;
    return m_actions->writeText(snippet->processedContent()) ? Write::Written : Write::Refused;
}
