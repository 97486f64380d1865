#include "SettingsDesktopSupport.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "ClipboardItem.h"
#include "ModelContext.h"

#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using settingsdesktop::clickAt;

QStringList storedClips(ModelContainer &container)
{
    ModelContext context(container);
    QStringList out;
    for (const ClipboardItemPtr &item : context.fetch<ClipboardItem>())
        out.append(item->preview() + (item->isPinned() ? QStringLiteral(" pinned") : QString())
                   + (item->tags().isEmpty() ? QString() : QStringLiteral(" #") + item->tags().join(u',')));
    out.sort();
    return out;
}

// Clicks the page's import button and picks `path` in the file panel that
// comes over the window: nothing when that went as it does for a user, else
// what did not.
QString importThroughThePanel(AppWindow *settings, const QString &path)
{
    QQuickItem *importButton = settings->view()->findChild<QQuickItem *>(QStringLiteral("importButton"));
    if (!importButton)
        return QStringLiteral("no import button");
    clickAt(importButton);
    if (const QString shown = desktop::filepanel::comesOver(settings); !shown.isEmpty())
        return shown;
    return desktop::filepanel::answer(path) ? QString() : QStringLiteral("the file panel did not take the file");
}

} // namespace

// The running program on a real desktop: the history exported from the
// Storage page through the file panel, cleared, and imported back.
class TestStorageDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;

private Q_SLOTS:
    void initTestCase()
    {
        delegate = settingsdesktop::launch(dir, SettingsTab::storage);
        QVERIFY(delegate->modelContainer());
        QVERIFY(delegate->modalWindow() && !delegate->modalWindow()->isVisible());
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    void exportClearAndImportRoundTripTheHistory()
    {
        ModelContainer &container = *delegate->modelContainer();
        {
            ModelContext context(container);
            const QDateTime now = QDateTime::currentDateTime();
            const QStringList texts{"first note", "second note", "third note"};
            for (int i = 0; i < texts.size(); ++i) {
                ClipboardItem::Values v;
                v.timestamp = now.addSecs(-60 * i);
                v.content = texts[i].toUtf8();
                v.preview = texts[i];
                v.size = v.content.size();
                v.isPinned = i == 1;
                if (i == 2)
                    v.tags = {"work"};
                context.insert(std::make_shared<ClipboardItem>(v));
            }
            context.save();
        }
        const QStringList before = storedClips(container);
        QCOMPARE(before.size(), 3);

        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY(settings->isExposed() && settings->isActive());
        QQuickItem *exportButton = nullptr;
        QTRY_VERIFY((exportButton = settings->view()->findChild<QQuickItem *>(QStringLiteral("exportButton"))));
        QTRY_VERIFY(exportButton->isEnabled());

        const QString path = dir.filePath(QStringLiteral("history.json"));
        // The save panel comes over the settings window (kept above others),
        // in a folder that exists, offering a JSON name and a "Save" button.
        clickAt(exportButton);
        QFileDialog *panel = nullptr;
        const QString shown = desktop::filepanel::comesOver(settings, &panel);
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        QVERIFY(panel->directory().exists());
        QVERIFY(panel->selectedFiles().value(0).endsWith(QStringLiteral(".json")));
        QCOMPARE(panel->labelText(QFileDialog::Accept), QStringLiteral("Save"));
        QVERIFY(desktop::filepanel::answer(path));
        QTRY_VERIFY(QFile::exists(path));
        QTRY_COMPARE(UserDefaults::standard().integer("lastExportItemCount").value_or(-1), 3);
        QCOMPARE(UserDefaults::standard().string("lastExportFileName").value_or(QString()), QStringLiteral("history.json"));
        QCOMPARE(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        // Cleared through the page's own confirmation.
        QQuickItem *clearButton = settings->view()->findChild<QQuickItem *>(QStringLiteral("clearButton"));
        QVERIFY(clearButton);
        clickAt(clearButton);
        QObject *alert = settings->view()->findChild<QObject *>(QStringLiteral("clearAlert"));
        QVERIFY(alert);
        QTRY_VERIFY(alert->property("visible").toBool());
        QQuickItem *confirm = alert->findChild<QQuickItem *>(QStringLiteral("confirmButton"));
        QVERIFY(confirm);
        QTRY_VERIFY(confirm->isVisible() && confirm->width() > 0);
        clickAt(confirm);
        QTRY_VERIFY(storedClips(container).isEmpty());

        QTRY_VERIFY(!alert->property("visible").toBool());
        const QString imported = importThroughThePanel(settings, path);
        QVERIFY2(imported.isEmpty(), qPrintable(imported));
        QTRY_COMPARE(storedClips(container), before);
        QObject *result = settings->view()->findChild<QObject *>(QStringLiteral("resultAlert"));
        QVERIFY(result);
        QTRY_VERIFY(result->property("visible").toBool());
        QCOMPARE(result->property("message").toString(), QStringLiteral("Imported 3 items."));
        settings->close();
    }

    void aHostileFileIsImportedAsCaptureWouldKeepItAndSaysWhatWasCut()
    {
        ModelContainer &container = *delegate->modelContainer();
        // Written by hand: a 10,000-character preview and 1,000 tags.
        QStringList tags;
        for (int i = 0; i < 1000; ++i)
            tags.append(QStringLiteral("tag %1").arg(i));
        const QJsonObject record{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                                 {"timestamp", "2024-03-05T14:07:09Z"},
                                 {"type", "plainText"},
                                 {"contentBase64", QString::fromLatin1(QByteArray("hostile").toBase64())},
                                 {"preview", QString(10000, u'p')},
                                 {"size", 7},
                                 {"isPinned", false},
                                 {"tags", QJsonArray::fromStringList(tags)},
                                 {"copyCount", 0},
                                 {"isTruncated", false}};
        const QString path = dir.filePath(QStringLiteral("hostile.json"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(QJsonArray{record}).toJson());
        }
        const qsizetype before = storedClips(container).size();

        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY(settings->isExposed() && settings->isActive());
        QQuickItem *importButton = nullptr;
        QTRY_VERIFY((importButton = settings->view()->findChild<QQuickItem *>(QStringLiteral("importButton"))));
        QTRY_VERIFY(importButton->isEnabled() && importButton->isVisible());
        QObject *result = settings->view()->findChild<QObject *>(QStringLiteral("resultAlert"));
        QVERIFY(result);
        // An earlier result still up is dismissed with its button first.
        if (result->property("visible").toBool()) {
            QQuickItem *ok = result->findChild<QQuickItem *>(QStringLiteral("cancelButton"));
            QVERIFY(ok);
            QTRY_VERIFY(ok->isVisible() && ok->width() > 0);
            clickAt(ok);
            QTRY_VERIFY(!result->property("visible").toBool());
        }
        const QString imported = importThroughThePanel(settings, path);
        QVERIFY2(imported.isEmpty(), qPrintable(imported));
        QTRY_VERIFY(result->property("visible").toBool());
        QTRY_COMPARE(result->property("message").toString(),
                     QStringLiteral("Imported 1 item. 1 preview was cut to 200 characters. 990 tags were left out "
                                    "(a clip keeps up to 10 tags of at most 30 characters, each once)."));
        QCOMPARE(storedClips(container).size(), before + 1);
        ModelContext context(container);
        FetchDescriptor<ClipboardItem> hostile;
        hostile.predicate = ClipboardItem::Fields::size == qint64(7);
        const auto clips = context.fetch(hostile);
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips.first()->preview(), QString(200, u'p'));
        QCOMPARE(clips.first()->tags(), tags.mid(0, 10));
        settings->close();
    }
};

QB_DESKTOP_TEST(TestStorageDesktop)
#include "tst_storage_desktop.moc"
