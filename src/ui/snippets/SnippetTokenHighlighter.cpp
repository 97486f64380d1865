#include "SnippetTokenHighlighter.h"

#include "SnippetText.h"

#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QTextDocument>

namespace {

class TokenPainter final : public QSyntaxHighlighter
{
public:
    TokenPainter(QTextDocument *document, const SnippetTokenHighlighter &owner)
        : QSyntaxHighlighter(document), m_owner(owner)
    {
    }

protected:
    // Tokens never span a line break, so each block is painted on its own.
    void highlightBlock(const QString &text) override
    {
        const QList<SnippetText::Range> ranges = SnippetText::tokenRanges(text);
        if (ranges.isEmpty())
            return;
        QTextCharFormat format;
        format.setForeground(m_owner.tokenColor());
        format.setBackground(m_owner.tokenBackground());
        format.setFont(m_owner.tokenFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
        for (const SnippetText::Range &r : ranges)
            setFormat(r.start, r.length, format);
    }

private:
    const SnippetTokenHighlighter &m_owner;
};

} // namespace

SnippetTokenHighlighter::SnippetTokenHighlighter(QObject *parent) : QObject(parent) {}

SnippetTokenHighlighter::~SnippetTokenHighlighter() { delete m_highlighter; }

void SnippetTokenHighlighter::setDocument(QQuickTextDocument *document)
{
    if (document == m_document)
        return;
    delete m_highlighter;
    m_highlighter = nullptr;
    m_document = document;
    if (m_document && m_document->textDocument())
        m_highlighter = new TokenPainter(m_document->textDocument(), *this);
    Q_EMIT documentChanged();
}

void SnippetTokenHighlighter::setTokenColor(const QColor &c)
{
    if (c == m_tokenColor)
        return;
    m_tokenColor = c;
    if (m_highlighter)
        m_highlighter->rehighlight();
    Q_EMIT colorsChanged();
}

void SnippetTokenHighlighter::setTokenBackground(const QColor &c)
{
    if (c == m_tokenBackground)
        return;
    m_tokenBackground = c;
    if (m_highlighter)
        m_highlighter->rehighlight();
    Q_EMIT colorsChanged();
}

void SnippetTokenHighlighter::setTokenFont(const QFont &f)
{
    if (f == m_tokenFont)
        return;
    m_tokenFont = f;
    if (m_highlighter)
        m_highlighter->rehighlight();
    Q_EMIT colorsChanged();
}

int SnippetTokenHighlighter::insertToken(int selectionStart, int selectionEnd, const QString &token)
{
    QTextDocument *doc = m_document ? m_document->textDocument() : nullptr;
    if (!doc)
        return selectionEnd;
    const int last = doc->characterCount() - 1;
    const int from = qBound(0, qMin(selectionStart, selectionEnd), last);
    const int to = qBound(0, qMax(selectionStart, selectionEnd), last);
    QTextCursor cursor(doc);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(token);
    cursor.endEditBlock();
    return from + int(token.size());
}
