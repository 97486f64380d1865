#include "TestSupport.h"

#include "ShortcutKeys.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

// Each line of the views' QML, without its trailing comment, with its place.
void forEachViewLine(const std::function<void(const QString &line, const QString &where)> &visit)
{
    QDirIterator it(QStringLiteral(QB_FIXTURES_DIR "/../../src"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (const qsizetype comment = line.indexOf(QStringLiteral("//"));
                comment >= 0 && line.left(comment).count(u'"') % 2 == 0)
                line.truncate(comment);
            visit(line, QStringLiteral("%1:%2 %3").arg(file.fileName()).arg(i + 1).arg(line.trimmed()));
        }
    }
}

} // namespace

// What every view's QML takes from the design module: the one spelling of
// keys and the one tooltip.
class TestViewSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // No view writes a key as a glyph or a shortcut in another spelling.
    void viewsWriteKeysOneWay()
    {
        static const QRegularExpression glyph(QStringLiteral("\"[^\"]*[⌘⌃⌥⇧↩⌫⌦⇥⎋][^\"]*\""));
        static const QRegularExpression shortcut(QStringLiteral("\\bshortcut:\\s*\"([^\"]+)\""));
        QStringList wrong;
        int shortcuts = 0;
        forEachViewLine([&](const QString &line, const QString &where) {
            if (line.contains(glyph))
                wrong << where;
            const QRegularExpressionMatch m = shortcut.match(line);
            if (m.hasMatch()) {
                ++shortcuts;
                if (ShortcutKeys::text(m.captured(1)) != m.captured(1))
                    wrong << where;
            }
        });
        QVERIFY(shortcuts > 0);  // the scan found the buttons' hints
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // Tooltips are the design module's: no view uses the style's attached one.
    void everyTooltipIsTheDesignOne()
    {
        static const QRegularExpression attached(QStringLiteral("\\bToolTip\\.(visible|text|delay|show|timeout)\\b"));
        QStringList found;
        int tips = 0;
        forEachViewLine([&](const QString &line, const QString &where) {
            tips += line.contains(QStringLiteral("QBToolTip {"));
            if (line.contains(attached))
                found << where;
        });
        QVERIFY(tips > 0);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QB_TEST(TestViewSources)
#include "tst_viewsources.moc"
