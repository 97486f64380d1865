#include "SnippetWriter.h"

#include "platform/base/Dates.h"
#include "platform/base/Diagnostics.h"
#include "store/ModelContext.h"
#include "store/StoreError.h"

QString SnippetWriter::store(ModelContext *context, const SnippetEditorViewModel::Values &values,
                             const SnippetPtr &editing, SnippetPtr *stored)
{
    const QString failure = QStringLiteral("Failed to save snippet: ");
    if (!context)
        return failure + QStringLiteral("the history is not open.");
    SnippetPtr snippet = editing;
    if (snippet) {
        snippet->setTitle(values.title);
        snippet->setContent(values.content);
        snippet->setCollectionName(values.collectionName);
        snippet->setShortcutIndex(values.shortcutIndex);
        snippet->setUpdatedAt(Clock::now());
    } else {
        snippet = std::make_shared<Snippet>(values.title, values.content, values.collectionName, values.shortcutIndex,
                                            false);
        context->insert(snippet);
    }
    try {
        context->save();
    } catch (const StoreError &e) {
        // Nothing half done is left for a later save to write.
        context->rollback();
        Diagnostics::print(QStringLiteral("❌ ") + failure + e.description());
        return failure + e.description();
    }
    if (stored)
        *stored = snippet;
    return {};
}
