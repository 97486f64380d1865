#pragma once

#include "CodeColorRun.h"
#include "CodeHighlighter.h"
#include "analysis/CodeLanguage.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickTextDocument>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QTextDocument;
class CodeRunHighlighter;

// The code view's logic: prepares the clip's text, shows it at once in the
// code document with a fixed line height, numbers its lines in the gutter
// document, and lays the colour runs onto it when they come, from the colour
// cache or from the highlighter. Highlighting never shows a failure: the
// plain text stays.
class CodeBlockViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // What the view is handed.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)   // display name, "" for none
    // Both of them in one value, {code, language}: another clip changes
    // both, and handed over together they make one highlight job.
    Q_PROPERTY(QVariantMap content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(bool wrap READ wrap WRITE setWrap NOTIFY wrapChanged)
    Q_PROPERTY(int startLine READ startLine WRITE setStartLine NOTIFY startLineChanged)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY maxLinesChanged)
    Q_PROPERTY(int maxLineLength READ maxLineLength WRITE setMaxLineLength NOTIFY maxLineLengthChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The code's font, for its measures.
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    // The documents of the view's two text items.
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QQuickTextDocument *gutterDocument READ gutterDocument WRITE setGutterDocument NOTIFY gutterDocumentChanged)
    // What the view shows.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY textChanged)
    Q_PROPERTY(qreal gutterWidth READ gutterWidth NOTIFY gutterWidthChanged)
    Q_PROPERTY(qreal labelWidth READ labelWidth NOTIFY gutterWidthChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight CONSTANT)
    // The width of the widest line, unwrapped; measured apart from the text
    // item, whose width follows it.
    Q_PROPERTY(qreal naturalWidth READ naturalWidth NOTIFY naturalWidthChanged)
    Q_PROPERTY(bool highlighted READ highlighted NOTIFY highlightedChanged)

public:
    explicit CodeBlockViewModel(QObject *parent = nullptr);
    // With the engine to ask (tests); nullptr asks the program's engine.
    explicit CodeBlockViewModel(HighlightEngine *engine, QObject *parent = nullptr);
    ~CodeBlockViewModel() override;

    QString code() const { return m_code; }
    void setCode(const QString &code);
    QString language() const { return m_languageName; }
    void setLanguage(const QString &language);
    QVariantMap content() const;
    void setContent(const QVariantMap &content);
    void setCodeAndLanguage(const QString &code, const QString &language);
    bool wrap() const { return m_wrap; }
    void setWrap(bool wrap);
    int startLine() const { return m_startLine; }
    void setStartLine(int line);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    int maxLineLength() const { return m_maxLineLength; }
    void setMaxLineLength(int length);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);

    QQuickTextDocument *document() const { return m_quickDocument; }
    void setDocument(QQuickTextDocument *document);
    QQuickTextDocument *gutterDocument() const { return m_quickGutter; }
    void setGutterDocument(QQuickTextDocument *document);
    // The same with plain documents (tests).
    void setTextDocument(QTextDocument *document);
    void setGutterTextDocument(QTextDocument *document);

    QString text() const { return m_text; }
    int lineCount() const { return m_lineCount; }
    qreal gutterWidth() const;
    qreal labelWidth() const;
    qreal lineHeight() const;
    qreal naturalWidth() const { return m_naturalWidth; }
    bool highlighted() const { return m_runs.has_value(); }

    // The runs laid onto the text, if any; what the gutter shows.
    const std::optional<CodeColorRuns> &runs() const { return m_runs; }
    QString gutterText() const { return m_gutterText; }

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void codeChanged();
    void languageChanged();
    void contentChanged();
    void wrapChanged();
    void startLineChanged();
    void maxLinesChanged();
    void maxLineLengthChanged();
    void textColorChanged();
    void darkChanged();
    void fontChanged();
    void naturalWidthChanged();
    void documentChanged();
    void gutterDocumentChanged();
    void textChanged();
    void gutterWidthChanged();
    void highlightedChanged();

private:
    void update();
    void setText(const QString &text, std::optional<CodeLanguage> language);
    void writeDocument();
    void applyColors();
    void updateGutter();
    void measure();
    void setRuns(std::optional<CodeColorRuns> runs);
    double sinceStart() const;

    HighlightEngine *m_engine = nullptr;
    bool m_complete = true;

    QString m_code;
    QString m_languageName;
    bool m_wrap = false;
    int m_startLine = 1;
    int m_maxLines = 400;
    int m_maxLineLength = 1000;
    QColor m_textColor;
    bool m_dark = false;
    QFont m_font;
    qreal m_naturalWidth = 0;

    QPointer<QQuickTextDocument> m_quickDocument;
    QPointer<QQuickTextDocument> m_quickGutter;
    QPointer<QTextDocument> m_document;
    QPointer<QTextDocument> m_gutter;
    QPointer<CodeRunHighlighter> m_highlighter;

    // The text shown and its language; nothing shown yet until the first update.
    bool m_shown = false;
    QString m_text;
    int m_lineCount = 1;
    std::optional<CodeLanguage> m_language;
    std::optional<CodeColorRuns> m_runs;
    CodeHighlightRequestPtr m_request;
    quint64 m_generation = 0;
    double m_t0 = 0;
    QString m_gutterText;
    int m_digits = 2;
};
