#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

#include <QSyntaxHighlighter>

// Paints every "{{name}}" token of a text editor's document in the accent
// colours (SnippetText::tokenRanges), after every change, and puts a token
// at the caret as one undoable edit.
class SnippetTokenHighlighter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QColor tokenColor READ tokenColor WRITE setTokenColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor tokenBackground READ tokenBackground WRITE setTokenBackground NOTIFY colorsChanged)
    Q_PROPERTY(QFont tokenFont READ tokenFont WRITE setTokenFont NOTIFY colorsChanged)
public:
    explicit SnippetTokenHighlighter(QObject *parent = nullptr);
    ~SnippetTokenHighlighter() override;

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QColor tokenColor() const { return m_tokenColor; }
    void setTokenColor(const QColor &c);
    QColor tokenBackground() const { return m_tokenBackground; }
    void setTokenBackground(const QColor &c);
    QFont tokenFont() const { return m_tokenFont; }
    void setTokenFont(const QFont &f);

    // Replaces the text between `selectionStart` and `selectionEnd` with
    // `token` in one undo step; the caret position after the token.
    Q_INVOKABLE int insertToken(int selectionStart, int selectionEnd, const QString &token);

Q_SIGNALS:
    void documentChanged();
    void colorsChanged();

private:
    QPointer<QQuickTextDocument> m_document;
    // Owned by the document, which may go first.
    QPointer<QSyntaxHighlighter> m_highlighter;
    QColor m_tokenColor;
    QColor m_tokenBackground;
    QFont m_tokenFont;
};
