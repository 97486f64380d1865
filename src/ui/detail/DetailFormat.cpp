#include "DetailFormat.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <optional>

namespace {

// Rich text shown here never loads what it points to.
class LocalDocument final : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// The border of a table whose lines are drawn by its cells (as LibreOffice
// writes them): Qt Quick draws a table's lines from the table's own border
// only, so such a table gets a 1-pixel border in the cells' colour.
void drawCellBorders(QTextFrame *frame)
{
    const QList<QTextFrame *> children = frame->childFrames();
    for (QTextFrame *child : children) {
        drawCellBorders(child);
        auto *table = qobject_cast<QTextTable *>(child);
        if (!table || table->format().border() > 0)
            continue;
        std::optional<QBrush> brush;
        for (int row = 0; row < table->rows() && !brush; ++row) {
            for (int column = 0; column < table->columns() && !brush; ++column) {
                const QTextTableCellFormat cell = table->cellAt(row, column).format().toTableCellFormat();
                const std::pair<qreal, QBrush> sides[] = {{cell.topBorder(), cell.topBorderBrush()},
                                                          {cell.bottomBorder(), cell.bottomBorderBrush()},
                                                          {cell.leftBorder(), cell.leftBorderBrush()},
                                                          {cell.rightBorder(), cell.rightBorderBrush()}};
                for (const auto &[width, sideBrush] : sides)
                    if (width > 0 && !brush)
                        brush = sideBrush.style() == Qt::NoBrush ? QBrush(Qt::black) : sideBrush;
            }
        }
        if (!brush)
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(1);
        format.setBorderBrush(*brush);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        table->setFormat(format);
    }
}

} // namespace

QString DetailFormat::formatTime(double seconds)
{
    if (!std::isfinite(seconds))
        return QStringLiteral("0:00");
    const qint64 whole = qint64(seconds);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString DetailFormat::prepareRichText(const QString &html)
{
    LocalDocument document;
    document.setHtml(html);
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QList<std::pair<QTextCursor, QTextCharFormat>> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            const bool hasFont = format.hasProperty(QTextFormat::FontFamilies)
                                 || format.hasProperty(QTextFormat::FontPointSize)
                                 || format.hasProperty(QTextFormat::FontPixelSize);
            if (!hasFont) {
                format.setFontFamilies({mono.family()});
                format.setFontFixedPitch(true);
                format.setProperty(QTextFormat::FontPixelSize, 13);
            } else if (format.hasProperty(QTextFormat::FontPointSize)
                       || format.hasProperty(QTextFormat::FontPixelSize)) {
                // All other text is set in pixels: a run's points count as
                // pixels, and small runs are raised to 13.
                const qreal size = format.hasProperty(QTextFormat::FontPointSize)
                                       ? format.doubleProperty(QTextFormat::FontPointSize)
                                       : format.intProperty(QTextFormat::FontPixelSize);
                format.clearProperty(QTextFormat::FontPointSize);
                format.setProperty(QTextFormat::FontPixelSize, size < 12 ? 13 : qRound(size));
            } else {
                continue;
            }
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            changes.append({cursor, format});
        }
    }
    for (auto &[cursor, format] : changes)
        cursor.setCharFormat(format);
    drawCellBorders(document.rootFrame());
    // The document's own size, written on its body, in pixels too.
    QFont base = document.defaultFont();
    base.setPixelSize(13);
    document.setDefaultFont(base);
    return document.toHtml();
}
