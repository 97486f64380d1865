#include "SettingsDesktopSupport.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "ClipboardItem.h"
#include "ModelContext.h"

#include <QFileDialog>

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

        QQuickItem *importButton = settings->view()->findChild<QQuickItem *>(QStringLiteral("importButton"));
        QVERIFY(importButton);
        QTRY_VERIFY(!alert->property("visible").toBool());
        clickAt(importButton);
        const QString shownForImport = desktop::filepanel::comesOver(settings);
        QVERIFY2(shownForImport.isEmpty(), qPrintable(shownForImport));
        QVERIFY(desktop::filepanel::answer(path));
        QTRY_COMPARE(storedClips(container), before);
        QObject *result = settings->view()->findChild<QObject *>(QStringLiteral("resultAlert"));
        QVERIFY(result);
        QTRY_VERIFY(result->property("visible").toBool());
        QCOMPARE(result->property("message").toString(), QStringLiteral("Imported 3 items."));
        settings->close();
    }
};

QB_DESKTOP_TEST(TestStorageDesktop)
#include "tst_storage_desktop.moc"
