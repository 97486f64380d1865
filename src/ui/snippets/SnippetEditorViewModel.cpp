#include "SnippetEditorViewModel.h"

#include "platform/base/Dates.h"
#include "platform/Pasteboard.h"
#include "SnippetText.h"
#include "platform/base/Text.h"

namespace {

QString clipboardText()
{
    if (const auto bytes = Pasteboard::general().textData())
        return Text::decodeUtf8(*bytes).value_or(QString());
    return {};
}

} // namespace

SnippetEditorViewModel::SnippetEditorViewModel(QObject *parent) : QObject(parent) {}

void SnippetEditorViewModel::reset(const SnippetPtr &snippet, const QStringList &existingCollections,
                                   const QString &prefill)
{
    m_editing = snippet != nullptr;
    m_headerSubtitle = SnippetText::headerSubtitle(m_editing, snippet ? snippet->collectionName() : QString(),
                                                   snippet ? snippet->createdAt() : QDateTime());
    m_title = snippet ? snippet->title() : QString();
    m_content = snippet ? snippet->content() : prefill;
    m_collectionName = snippet ? snippet->collectionName() : QString();
    m_shortcutIndex = snippet && snippet->shortcutIndex() ? int(*snippet->shortcutIndex()) : -1;
    m_sortedCollections = SnippetText::sortedCollections(existingCollections);
    const QDateTime now = Clock::now();
    m_dateSample = Snippet::dateText(now);
    m_timeSample = Snippet::timeText(now);
    m_clipboardSample = SnippetText::clipboardSample(clipboardText());
    m_errorMessage.clear();
    Q_EMIT resetDone();
    Q_EMIT titleChanged();
    Q_EMIT contentChanged();
    Q_EMIT collectionNameChanged();
    Q_EMIT shortcutIndexChanged();
    Q_EMIT errorMessageChanged();
}

QString SnippetEditorViewModel::headerTitle() const
{
    return m_editing ? QStringLiteral("Edit snippet") : QStringLiteral("New snippet");
}

QString SnippetEditorViewModel::slotTitle() const
{
    return m_shortcutIndex < 0 ? QStringLiteral("None") : SnippetText::slotText(m_shortcutIndex);
}

bool SnippetEditorViewModel::canSave() const { return SnippetText::canSave(m_content); }

QString SnippetEditorViewModel::collectionHelp() const { return SnippetText::collectionHelp(m_sortedCollections); }

SnippetEditorViewModel::Values SnippetEditorViewModel::values() const
{
    return {m_title, m_content, m_collectionName,
            m_shortcutIndex >= 0 ? std::optional<qint64>(m_shortcutIndex) : std::nullopt};
}

bool SnippetEditorViewModel::save()
{
    if (!canSave())
        return false;
    setErrorMessage({});
    const QString failure = m_saver ? m_saver(values()) : QStringLiteral("The snippet could not be saved.");
    if (!failure.isEmpty()) {
        // The sheet stays with everything typed, and says why.
        setErrorMessage(failure);
        return false;
    }
    Q_EMIT finished(true);
    return true;
}

void SnippetEditorViewModel::cancel() { Q_EMIT finished(false); }

void SnippetEditorViewModel::setTitle(const QString &v)
{
    if (v == m_title)
        return;
    m_title = v;
    Q_EMIT titleChanged();
}

void SnippetEditorViewModel::setContent(const QString &v)
{
    if (v == m_content)
        return;
    m_content = v;
    Q_EMIT contentChanged();
}

void SnippetEditorViewModel::setCollectionName(const QString &v)
{
    if (v == m_collectionName)
        return;
    m_collectionName = v;
    Q_EMIT collectionNameChanged();
}

void SnippetEditorViewModel::setShortcutIndex(int v)
{
    const int slot = v >= 0 && v <= 8 ? v : -1;
    if (slot == m_shortcutIndex)
        return;
    m_shortcutIndex = slot;
    Q_EMIT shortcutIndexChanged();
}

void SnippetEditorViewModel::setErrorMessage(const QString &message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}
