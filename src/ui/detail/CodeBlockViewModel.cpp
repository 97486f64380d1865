#include "CodeBlockViewModel.h"

#include "CodeColorCache.h"
#include "CodeText.h"
#include "design/Palettes.h"
#include "platform/base/Text.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QQuickTextDocument>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The palette colour of a role; nothing for plain text.
std::optional<DynamicColor> paletteColor(CodeTokenRole role)
{
    switch (role) {
    case CodeTokenRole::plain:
        return std::nullopt;
    case CodeTokenRole::keyword:
        return CodePalette::keyword;
    case CodeTokenRole::type:
        return CodePalette::type;
    case CodeTokenRole::function:
        return CodePalette::function;
    case CodeTokenRole::string:
    case CodeTokenRole::deletion:
        return CodePalette::string;
    case CodeTokenRole::number:
        return CodePalette::number;
    case CodeTokenRole::comment:
        return CodePalette::comment;
    case CodeTokenRole::meta:
        return CodePalette::meta;
    case CodeTokenRole::addition:
        return CodePalette::addition;
    }
    return std::nullopt;
}

// Replaces a document's text, every line of the fixed height.
void setFixedLineText(QTextDocument *document, const QString &text, Qt::Alignment alignment)
{
    QTextBlockFormat block;
    block.setLineHeight(CodeText::lineHeight, QTextBlockFormat::FixedHeight);
    block.setAlignment(alignment);
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(block);
    cursor.insertText(text);
    cursor.endEditBlock();
}

} // namespace

// Lays the model's runs onto the code document, block by block.
class CodeRunHighlighter : public QSyntaxHighlighter
{
public:
    CodeRunHighlighter(QTextDocument *document, const CodeBlockViewModel *model)
        : QSyntaxHighlighter(document), m_model(model)
    {
    }

protected:
    void highlightBlock(const QString &text) override
    {
        const std::optional<CodeColorRuns> &runs = m_model->runs();
        if (!runs)
            return;
        const qsizetype blockStart = currentBlock().position();
        const qsizetype blockEnd = blockStart + text.size();
        const qsizetype textLength = m_model->text().size();
        // The first run that ends inside or after this block.
        auto it = std::lower_bound(runs->cbegin(), runs->cend(), blockStart,
                                   [](const CodeColorRun &run, qsizetype at) { return run.end() <= at; });
        for (; it != runs->cend() && it->location < blockEnd; ++it) {
            if (it->end() > textLength)
                continue;   // reaches past the text
            const std::optional<DynamicColor> color = paletteColor(it->role);
            if (!color)
                continue;
            const qsizetype from = std::max(it->location, blockStart);
            const qsizetype to = std::min(it->end(), blockEnd);
            setFormat(int(from - blockStart), int(to - from), color->resolve(m_model->dark()));
        }
    }

private:
    const CodeBlockViewModel *m_model;
};

CodeBlockViewModel::CodeBlockViewModel(QObject *parent) : CodeBlockViewModel(nullptr, parent) {}

CodeBlockViewModel::CodeBlockViewModel(HighlightEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine), m_t0(CBTiming::now())
{
}

CodeBlockViewModel::~CodeBlockViewModel()
{
    // A pending job is left to finish; its result finds no view.
    delete m_highlighter;
}

void CodeBlockViewModel::classBegin() { m_complete = false; }

void CodeBlockViewModel::componentComplete()
{
    m_complete = true;
    update();
}

// ---- inputs ----

void CodeBlockViewModel::setCode(const QString &code) { setCodeAndLanguage(code, m_languageName); }

void CodeBlockViewModel::setLanguage(const QString &language) { setCodeAndLanguage(m_code, language); }

QVariantMap CodeBlockViewModel::content() const
{
    return {{QStringLiteral("code"), m_code}, {QStringLiteral("language"), m_languageName}};
}

void CodeBlockViewModel::setContent(const QVariantMap &content)
{
    setCodeAndLanguage(content.value(QStringLiteral("code")).toString(),
                       content.value(QStringLiteral("language")).toString());
}

void CodeBlockViewModel::setCodeAndLanguage(const QString &code, const QString &language)
{
    const bool codeDiffers = m_code != code;
    const bool languageDiffers = m_languageName != language;
    if (!codeDiffers && !languageDiffers)
        return;
    m_code = code;
    m_languageName = language;
    if (codeDiffers)
        Q_EMIT codeChanged();
    if (languageDiffers)
        Q_EMIT languageChanged();
    Q_EMIT contentChanged();
    update();
}

void CodeBlockViewModel::setMaxLines(int lines)
{
    if (m_maxLines == lines)
        return;
    m_maxLines = lines;
    Q_EMIT maxLinesChanged();
    update();
}

void CodeBlockViewModel::setMaxLineLength(int length)
{
    if (m_maxLineLength == length)
        return;
    m_maxLineLength = length;
    Q_EMIT maxLineLengthChanged();
    update();
}

void CodeBlockViewModel::setWrap(bool wrap)
{
    if (m_wrap == wrap)
        return;
    m_wrap = wrap;
    Q_EMIT wrapChanged();
    updateGutter();
}

void CodeBlockViewModel::setStartLine(int line)
{
    if (m_startLine == line)
        return;
    m_startLine = line;
    Q_EMIT startLineChanged();
    updateGutter();
}

void CodeBlockViewModel::setTextColor(const QColor &color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    Q_EMIT textColorChanged();
    applyColors();
}

void CodeBlockViewModel::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    applyColors();
}

void CodeBlockViewModel::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    Q_EMIT fontChanged();
    measure();
}

void CodeBlockViewModel::setDocument(QQuickTextDocument *document)
{
    if (m_quickDocument == document)
        return;
    m_quickDocument = document;
    setTextDocument(document ? document->textDocument() : nullptr);
    Q_EMIT documentChanged();
}

void CodeBlockViewModel::setGutterDocument(QQuickTextDocument *document)
{
    if (m_quickGutter == document)
        return;
    m_quickGutter = document;
    setGutterTextDocument(document ? document->textDocument() : nullptr);
    Q_EMIT gutterDocumentChanged();
}

void CodeBlockViewModel::setTextDocument(QTextDocument *document)
{
    if (m_document == document)
        return;
    if (m_document)
        m_document->documentLayout()->disconnect(this);
    delete m_highlighter;
    m_highlighter = nullptr;
    m_document = document;
    if (!document)
        return;
    m_highlighter = new CodeRunHighlighter(document, this);
    // Wrapped lines move the numbers of the lines below them.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &CodeBlockViewModel::updateGutter);
    if (m_shown)
        writeDocument();
}

void CodeBlockViewModel::setGutterTextDocument(QTextDocument *document)
{
    if (m_gutter == document)
        return;
    m_gutter = document;
    m_gutterText.clear();
    updateGutter();
}

// ---- measures ----

qreal CodeBlockViewModel::gutterWidth() const { return CodeText::gutterWidth(m_digits); }
qreal CodeBlockViewModel::labelWidth() const { return CodeText::labelWidth(m_digits); }
qreal CodeBlockViewModel::lineHeight() const { return CodeText::lineHeight; }

void CodeBlockViewModel::measure()
{
    const QFontMetricsF metrics(m_font);
    qreal widest = 0;
    for (const QStringView line : QStringView(m_text).tokenize(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
    if (widest == m_naturalWidth)
        return;
    m_naturalWidth = widest;
    Q_EMIT naturalWidthChanged();
}

double CodeBlockViewModel::sinceStart() const { return CBTiming::now() - m_t0; }

// ---- the text ----

void CodeBlockViewModel::update()
{
    if (!m_complete)
        return;
    const QString text = CodeText::prepare(m_code, m_maxLines, m_maxLineLength);
    const std::optional<CodeLanguage> language = CodeLanguage::fromRawValue(m_languageName);
    if (m_shown && text == m_text && language == m_language)
        return;
    setText(text, language);
}

void CodeBlockViewModel::setText(const QString &text, std::optional<CodeLanguage> language)
{
    m_t0 = CBTiming::now();
    CBTiming::log(QStringLiteral("new item: %1 UTF-16 units, language %2")
                      .arg(text.size())
                      .arg(language ? language->rawValue() : QStringLiteral("none")));

    m_shown = true;
    m_text = text;
    m_lineCount = int(Text::lineCount(text));
    m_language = language;
    const bool wasHighlighted = highlighted();
    m_runs.reset();
    if (m_request)
        m_request->cancel();
    m_request.reset();
    ++m_generation;

    writeDocument();
    measure();
    Q_EMIT textChanged();
    if (wasHighlighted)
        Q_EMIT highlightedChanged();
    CBTiming::log(QStringLiteral("plain text set +") + CBTiming::format(sinceStart()));

    // Nothing to colour (the detail pane's code view while no code is shown):
    // the engine is neither asked nor loaded.
    if (text.isEmpty()) {
        setRuns(CodeColorRuns{});
        return;
    }

    const CodeColorCache::Key key = CodeColorCache::Key::forText(text, language);
    if (std::optional<CodeColorRuns> cached = CodeColorCache::get(key)) {
        CBTiming::log(QStringLiteral("cache hit"));
        setRuns(std::move(cached));
        CBTiming::log(QStringLiteral("colors applied +") + CBTiming::format(sinceStart()));
        return;
    }

    m_request = std::make_shared<CodeHighlightRequest>();
    const quint64 generation = m_generation;
    QPointer<CodeBlockViewModel> self(this);
    HighlightEngine &engine = m_engine ? *m_engine : CodeHighlighter::shared();
    engine.highlight(text, language ? language->hljsName() : QString(), m_request,
                     [self, generation, key](std::optional<CodeColorRuns> runs) {
                         if (!self || self->m_generation != generation || !runs)
                             return;
                         CodeColorCache::store(*runs, key);
                         self->setRuns(std::move(runs));
                         CBTiming::log(QStringLiteral("colors applied +") + CBTiming::format(self->sinceStart()));
                     });
}

void CodeBlockViewModel::writeDocument()
{
    if (m_document) {
        // The runs of the old text must not meet the new one.
        setFixedLineText(m_document, m_text, Qt::AlignLeft);
    }
    updateGutter();
}

void CodeBlockViewModel::setRuns(std::optional<CodeColorRuns> runs)
{
    m_runs = std::move(runs);
    applyColors();
    Q_EMIT highlightedChanged();
}

void CodeBlockViewModel::applyColors()
{
    if (m_highlighter && m_runs)
        m_highlighter->rehighlight();
}

// ---- the gutter ----

void CodeBlockViewModel::updateGutter()
{
    const int lines = lineCount();
    const int digits = CodeText::gutterDigits(m_startLine, lines);
    if (digits != m_digits) {
        m_digits = digits;
        Q_EMIT gutterWidthChanged();
    }
    if (!m_shown)
        return;

    // One number a line of code; a wrapped line adds empty rows below its number.
    QString gutter;
    gutter.reserve(lines * (digits + 1));
    const bool followLayout = m_wrap && m_document && m_document->blockCount() == lines;
    QTextBlock block = followLayout ? m_document->begin() : QTextBlock();
    if (followLayout)
        m_document->documentLayout()->documentSize();   // lays the document out
    for (int i = 0; i < lines; ++i) {
        if (i > 0)
            gutter += u'\n';
        gutter += QString::number(qint64(m_startLine) + i);
        if (followLayout) {
            const int rows = block.layout() ? block.layout()->lineCount() : 1;
            for (int r = 1; r < rows; ++r)
                gutter += u'\n';
            block = block.next();
        }
    }
    if (gutter == m_gutterText)
        return;
    m_gutterText = gutter;
    if (m_gutter)
        setFixedLineText(m_gutter, gutter, Qt::AlignRight);
}
