#include "CaptureTestSupport.h"
#include "CodeDetector.h"
#include "Desktop.h"
#include "TestSupport.h"
#include "Text.h"
#include "XClipboardOwner.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>


namespace {

using Targets = QList<QPair<QString, QByteArray>>;

QByteArray fileUri(const QString &path) { return QUrl::fromLocalFile(path).toEncoded(); }

// The files named on the clipboard, as a file manager reads them.
QStringList offeredFiles(const QByteArray &uriList)
{
    QStringList paths;
    for (const QByteArray &line : uriList.split('\n'))
        if (const QByteArray uri = line.trimmed(); !uri.isEmpty())
            paths.append(QUrl::fromEncoded(uri).toLocalFile());
    return paths;
}

// LibreOffice Writer's RTF of a bold title, ended as it sends it (a NUL).
const QByteArray kWriterRtf =
    "{\\rtf1\\ansi\\deff0\\adeflang1025{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Liberation Serif;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
    "{\\info{\\creatim\\yr2026\\mo12\\dy13}}\\deftab709"
    "\\pard\\plain \\f0\\fs24\\b Quarterly report\\b0  for \\cf2 caf\\'e9\\cf0\\par}";

// Chromium's copy of a page selection.
const QByteArray kChromiumHtml =
    "<meta charset='utf-8'><p style=\"color: rgb(0, 0, 0);\">Release <b>notes</b> for "
    "<a href=\"http://127.0.0.1:8080/v2\">version 2</a> — caf\xc3\xa9</p>";

// Python as Mousepad holds it, and as its text/plain types send it (CR LF).
using XTargets = QList<QPair<QByteArray, QByteArray>>;  // X target name, bytes

const QByteArray kEditorCode = "import os\n\ndef greet(name):\n    \"\"\"Say hello.\"\"\"\n    return f\"Hello, {name}\"\n";
QByteArray crlf(QByteArray text) { return text.replace("\n", "\r\n"); }

} // namespace

// Copies as real applications make them (their targets and bytes, offered by
// an X client of their own), captured by the running monitor, and the stored
// clips written back for the applications that paste them.
class TestAppFormatsDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        UserDefaults::standard().clear();
        m_store = std::make_unique<CaptureStore>();
        m_monitor = std::make_unique<ClipboardMonitor>(*m_store->container);
        m_monitor->startMonitoring();
    }
    void cleanup()
    {
        m_monitor.reset();
        m_store.reset();
    }

    void copiedFilesAreStoredAndPastedBackAll_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("format");  // how the file manager lists them
        QTest::newRow("PCManFM, one file") << QStringList{"Report.pdf"} << "pcmanfm";
        QTest::newRow("PCManFM, three files") << QStringList{"Report.pdf", "My notes.txt", "photo.png"} << "pcmanfm";
        QTest::newRow("CR LF list, two files") << QStringList{"a.txt", "b.txt"} << "crlf";
        QTest::newRow("LF list, two files") << QStringList{"a.txt", "b.txt"} << "lf";
        QTest::newRow("GNOME list only, one file") << QStringList{"Report.pdf"} << "gnome";
        QTest::newRow("GNOME list only, two files") << QStringList{"Report.pdf", "b.txt"} << "gnome";
    }
    void copiedFilesAreStoredAndPastedBackAll()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, format);
        QTemporaryDir dir;
        QStringList paths;
        qint64 totalSize = 0;
        for (const QString &name : names) {
            paths.append(dir.filePath(name));
            QFile file(paths.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            totalSize += file.write(QByteArray(100 * paths.size(), 'x'));
        }
        QByteArray uriList;
        QByteArray gnome = "copy";
        for (const QString &path : paths)
            gnome += '\n' + fileUri(path);
        Targets targets;
        if (format == u"pcmanfm") {
            // libfm: the URIs, each line ended by CR LF but the last, then a NUL.
            QByteArrayList uris;
            for (const QString &path : paths)
                uris.append(fileUri(path));
            uriList = uris.join("\r\n") + '\0';
        } else {
            for (const QString &path : paths)
                uriList += fileUri(path) + (format == u"crlf" ? "\r\n" : "\n");
        }
        if (format != u"gnome")
            targets.append({QStringLiteral("text/uri-list"), uriList});
        targets.append({QStringLiteral("x-special/gnome-copied-files"), gnome});
        targets.append({QStringLiteral("text/plain"), paths.join(u'\n').toUtf8()});

        desktop::Fixture fileManager({{}, {}, targets});
        QVERIFY(fileManager.started());
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        desktop::waitUntil([] { return false; }, 700);  // one copy, one clip
        QCOMPARE(m_store->clips().size(), 1);
        // As the history window does: the clip of the monitor's store.
        const ClipboardItemPtr clip = m_monitor->persistenceService().fetchAllItems().first();
        QCOMPARE(clip->type(), QStringLiteral("file"));
        // Several files: the first names the clip, the content lists them all.
        QCOMPARE(clip->content(), paths.join(u'\n').toUtf8());
        QCOMPARE(clip->sourceFilePath(), std::optional<QString>(paths.first()));
        QCOMPARE(clip->sourceFileName(), std::optional<QString>(names.first()));
        QCOMPARE(clip->preview(), names.join(QStringLiteral(", ")));
        QCOMPARE(clip->size(), totalSize);

        // Pasted into a file manager: every file again, in both lists.
        QVERIFY(m_monitor->copyToClipboard(clip));
        QVERIFY(desktop::waitUntil([&] { return offeredFiles(desktop::xclipGet(QStringLiteral("text/uri-list"))) == paths; }));
        QByteArray expectedGnome = "copy";
        for (const QString &path : paths)
            expectedGnome += '\n' + fileUri(path);
        QCOMPARE(desktop::xclipGet(QStringLiteral("x-special/gnome-copied-files")), expectedGnome);

        // Copied again: the same clip counts up; fewer files are a new copy.
        {
            desktop::Fixture again({{}, {}, targets});
            QVERIFY(again.started());
            QVERIFY(desktop::waitUntil([&] { return m_store->clips().first()->copyCount() == 2; }));
        }
        if (paths.size() > 1) {
            desktop::Fixture fewer({{}, {}, {{QStringLiteral("text/uri-list"), fileUri(paths.first()) + "\r\n"}}});
            QVERIFY(fewer.started());
            QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 2; }));
            QCOMPARE(m_store->clips().first()->content(), paths.first().toUtf8());
        }
    }

    void aListNamingNoLocalFileFallsBackToTheText_data()
    {
        QTest::addColumn<QByteArray>("uriList");
        QTest::newRow("web address") << QByteArray("http://127.0.0.1/a.pdf\r\n");
        QTest::newRow("another host") << QByteArray("file://elsewhere/tmp/a.pdf\0", 27);
        QTest::newRow("path with a NUL") << QByteArray("file:///etc/passwd%00.png\r\n");
        QTest::newRow("relative path") << QByteArray("file:a.pdf\n");
        QTest::newRow("comment only") << QByteArray("# file:///tmp/a.pdf\r\n");
    }
    void aListNamingNoLocalFileFallsBackToTheText()
    {
        QFETCH(QByteArray, uriList);
        desktop::Fixture owner(
            {{}, {}, {{QStringLiteral("text/uri-list"), uriList}, {QStringLiteral("text/plain"), "the text"}}});
        QVERIFY(owner.started());
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        const ClipboardItemPtr clip = m_store->clips().first();
        QCOMPARE(clip->type(), QStringLiteral("plainText"));
        QCOMPARE(clip->getContentAsString(), std::optional<QString>("the text"));
    }

    void writerRichTextEndsAtItsClosingBrace_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::newRow("one NUL (LibreOffice)") << QByteArray(1, '\0');
        QTest::newRow("several NULs") << QByteArray(3, '\0');
        QTest::newRow("line break and text after the document") << QByteArray("\r\n{junk}");
    }
    void writerRichTextEndsAtItsClosingBrace()
    {
        QFETCH(QByteArray, ending);
        desktop::Fixture writer({{}, {},
                                 {{QStringLiteral("text/rtf"), kWriterRtf + ending},
                                  {QStringLiteral("text/plain"), "Quarterly report for café"}}});
        QVERIFY(writer.started());
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        const ClipboardItemPtr clip = m_store->clips().first();
        QCOMPARE(clip->type(), QStringLiteral("richText"));
        // The title, the popover's line and the character count read these.
        QCOMPARE(clip->preview(), QStringLiteral("Quarterly report for café"));
        QCOMPARE(clip->getContentAsString(), std::optional<QString>("Quarterly report for café\n"));
        QCOMPARE(Text::characterCount(*clip->getContentAsString()), 26);
    }

    void browserCopiesKeepTheirFormatting_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QByteArray>("expectedHtml");  // as stored (UTF-8)
        QTest::newRow("Chromium (UTF-8, meta charset)") << kChromiumHtml << kChromiumHtml;
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        const QByteArray bom16 = utf16.encode(QString::fromUtf8(kChromiumHtml));
        QTest::newRow("UTF-16 with a byte order mark") << bom16 << kChromiumHtml;
    }
    void browserCopiesKeepTheirFormatting()
    {
        QFETCH(QByteArray, html);
        QFETCH(QByteArray, expectedHtml);
        const QString text = QStringLiteral("Release notes for version 2 — café");
        desktop::Fixture browser({{}, {},
                                  {{QStringLiteral("text/html"), html},
                                   {QStringLiteral("text/plain"), text.toUtf8()},
                                   {QStringLiteral("chromium/x-source-url"), "http://localhost:8080/notes"}}});
        QVERIFY(browser.started());
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        const ClipboardItemPtr clip = m_store->clips().first();
        QCOMPARE(clip->type(), QStringLiteral("richText"));
        QCOMPARE(clip->content(), expectedHtml);
        QCOMPARE(clip->preview(), text);
        QCOMPARE(clip->getContentAsString(), std::optional<QString>(text));
        QCOMPARE(clip->sourceURL(), std::optional<QString>("http://localhost:8080/notes"));
        // Shown as rich text: bold kept, nothing loaded from outside.
        QVERIFY(clip->getRichTextAttributedString()->contains(QStringLiteral("font-weight:700")));
    }

    void htmlWithoutTextLeavesTheCopyToItsText()
    {
        desktop::Fixture browser({{}, {},
                                  {{QStringLiteral("text/html"), "<meta charset='utf-8'><img src=\"http://127.0.0.1/x.png\">"},
                                   {QStringLiteral("text/plain"), "http://127.0.0.1/x.png"}}});
        QVERIFY(browser.started());
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        QCOMPARE(m_store->clips().first()->type(), QStringLiteral("link"));
    }

    void richTextPastesIntoBrowsersWithItsFormatting_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("inHtml");
        QTest::addColumn<bool>("offersRtf");
        QTest::newRow("from LibreOffice (RTF)")
            << "text/rtf" << kWriterRtf + '\0' << "Quarterly report for café\n"
            << QStringList{"<meta charset=\"utf-8\">", "font-weight:bold;", ">Quarterly report</span>", "color:#ff0000;",
                           "café</span>"}
            << true;
        QTest::newRow("from Chromium (HTML)") << "text/html" << kChromiumHtml << "Release notes for version 2 — café"
                                              << QStringList{QString::fromUtf8(kChromiumHtml)} << false;
    }
    void richTextPastesIntoBrowsersWithItsFormatting()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QStringList, inHtml);
        QFETCH(bool, offersRtf);
        {
            desktop::Fixture source({{}, {}, {{type, bytes}, {QStringLiteral("text/plain"), "plain"}}});
            QVERIFY(source.started());
            QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        }
        const ClipboardItemPtr clip = m_monitor->persistenceService().fetchAllItems().first();
        QVERIFY(m_monitor->copyToClipboard(clip));
        // What a browser, a word processor and a text field ask for.
        QByteArray html;
        QVERIFY(desktop::waitUntil([&] { return !(html = desktop::xclipGet(QStringLiteral("text/html"))).isEmpty(); }));
        for (const QString &part : inHtml)
            QVERIFY2(QString::fromUtf8(html).contains(part), html.constData());
        QCOMPARE(QString::fromUtf8(desktop::xclipGet(QStringLiteral("UTF8_STRING"))), text);
        const QByteArray rtf = desktop::xclipGet(QStringLiteral("text/rtf"));
        QCOMPARE(rtf.startsWith("{\\rtf1"), offersRtf);
        QTest::qWait(1000);
        QCOMPARE(m_store->clips().size(), 1);
    }

    void gtkCopiesKeepTheirLineEnds_data()
    {
        QTest::addColumn<XTargets>("targets");
        QTest::addColumn<QByteArray>("expected");
        // Mousepad's targets in its order (GTK 3): UTF8_STRING holds the text,
        // text/plain and its UTF-8 form the same with CR LF line ends.
        const XTargets mousepad{
            {"TIMESTAMP", QByteArray(4, '\0')},
            {"GTK_TEXT_BUFFER_CONTENTS", "GTKTEXTBUFFERCONTENTS-0001"},
            {"application/x-gtk-text-buffer-rich-text", "GTKTEXTBUFFERCONTENTS-0001"},
            {"UTF8_STRING", kEditorCode},
            {"COMPOUND_TEXT", kEditorCode},
            {"TEXT", kEditorCode},
            {"STRING", kEditorCode},
            {"text/plain;charset=utf-8", crlf(kEditorCode)},
            {"text/plain", crlf(kEditorCode)},
        };
        QTest::newRow("Mousepad (GTK): lines end in LF") << mousepad << kEditorCode;
        // A text that holds CR LF itself keeps them.
        QTest::newRow("text with its own CR LF") << XTargets{
            {"UTF8_STRING", crlf(kEditorCode)}, {"text/plain;charset=utf-8", crlf(kEditorCode)}}
                                                 << crlf(kEditorCode);
        // Without UTF8_STRING the UTF-8 MIME type is read as it is.
        QTest::newRow("only the MIME type") << XTargets{
            {"text/plain;charset=utf-8", crlf(kEditorCode)}, {"STRING", "latin"}} << crlf(kEditorCode);
    }
    void gtkCopiesKeepTheirLineEnds()
    {
        QFETCH(XTargets, targets);
        QFETCH(QByteArray, expected);
        XClipboardOwner editor;
        QVERIFY(editor.copy(targets));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        const ClipboardItemPtr clip = m_monitor->persistenceService().fetchAllItems().first();
        QCOMPARE(clip->type(), QStringLiteral("plainText"));
        QCOMPARE(clip->content(), expected);
        QCOMPARE(clip->size(), expected.size());
        // The same code copied from a Qt program is the same clip again, and
        // it is code.
        if (expected == kEditorCode) {
            const std::optional<CodeLanguage> language = CodeDetector::detectLanguage(*clip);
            QVERIFY(language);
            QCOMPARE(language->rawValue(), QStringLiteral("Python"));
            const int copies = clip->copyCount();
            desktop::Fixture qtEditor({{}, {}, {{QStringLiteral("text/plain"), kEditorCode}}});
            QVERIFY(qtEditor.started());
            QVERIFY(desktop::waitUntil([&] { return m_store->clips().first()->copyCount() == copies + 1; }));
            QCOMPARE(m_store->clips().size(), 1);
        }
    }

private:
    std::unique_ptr<CaptureStore> m_store;
    std::unique_ptr<ClipboardMonitor> m_monitor;
};

QB_DESKTOP_TEST(TestAppFormatsDesktop)
#include "tst_app_formats_desktop.moc"
