#include "QuickItems.h"
#include "SettingsDesktopSupport.h"
#include "TestSupport.h"
#include "TextPictures.h"

#include "AppSettings.h"
#include "ClipboardItem.h"
#include "ModelContainerProvider.h"
#include "ModelContext.h"

#include <QBuffer>

// The Privacy page's text recognition on a real desktop: languages without
// their data cannot be chosen, and "Process All" reads the images already
// stored.
class TestPrivacyDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QTemporaryDir data;  // English and Spanish recognition data only
    std::unique_ptr<AppDelegate> delegate;
    AppWindow *settings = nullptr;

    QQuickItem *item(const QString &name) const { return findItem(settings->contentItem(), name); }
    QQuickItem *shownItem(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i && i->isVisible() ? i : nullptr;
    }

    static QList<ClipboardItemPtr> images()
    {
        using F = ClipboardItem::Fields;
        FetchDescriptor<ClipboardItem> d;
        d.predicate = F::type == ClipboardTypes::rawValue(ClipboardType::image);
        return ModelContext(ModelContainerProvider::shared().container()).fetch(d);
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *language : {"eng", "spa"}) {
            const QString file = QString::fromLatin1(language) + QStringLiteral(".traineddata");
            QVERIFY(QFile::link(QStringLiteral(QB_TESSDATA_DIR "/") + file, data.filePath(file)));
        }
        qputenv("TESSDATA_PREFIX", data.path().toLocal8Bit());
        // Pictures copied while recognition is off are stored without their text.
        UserDefaults::standard().set("autoOCREnabled", false);
        delegate = settingsdesktop::launch(dir, SettingsTab::privacy);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        textpictures::draw({"Quarterly results", "Revenue up 12% on last year"},
                           textpictures::font(QStringLiteral("DejaVu Sans"), 28), Qt::black, Qt::white)
            .save(&buffer, "PNG");
        QVERIFY(desktop::xclipSet(png, QStringLiteral("image/png")));
        QTRY_COMPARE_WITH_TIMEOUT(images().size(), 1, qbtest::kTryMs);
        QCOMPARE(images().constFirst()->ocrStatus(), QStringLiteral("notProcessed"));

        delegate->showSettingsWindow();
        settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY(settings->isExposed() && settings->isActive());
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
        qunsetenv("TESSDATA_PREFIX");
    }

    void aLanguageWithoutItsDataCannotBeChosen()
    {
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = shownItem(QStringLiteral("ocrLanguage"))));
        clickOnScreen(field);
        QQuickItem *japanese = nullptr;
        QTRY_VERIFY((japanese = shownItem(QStringLiteral("option6"))));
        QCOMPARE(japanese->property("text").toString(), QStringLiteral("Japanese (not installed)"));
        QVERIFY(!japanese->isEnabled());
        QCOMPARE(shownItem(QStringLiteral("option2"))->property("text").toString(), QStringLiteral("Spanish"));
        clickOnScreen(japanese);
        QTest::qWait(300);
        QCOMPARE(AppSettings::shared().ocrLanguage(), QStringLiteral("auto"));

        // Spanish has its data: chosen, and the field shows it.
        QQuickItem *spanish = shownItem(QStringLiteral("option2"));
        QVERIFY(spanish);
        clickOnScreen(spanish);
        QTRY_COMPARE(AppSettings::shared().ocrLanguage(), QStringLiteral("es-ES"));
        QTRY_VERIFY(!shownItem(QStringLiteral("option2")));
        QCOMPARE(field->property("title").toString(), QStringLiteral("Spanish"));
    }

    void processAllReadsTheImagesAlreadyStored()
    {
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = shownItem(QStringLiteral("processAll"))) && button->isEnabled());
        clickOnScreen(button);
        QTRY_VERIFY_WITH_TIMEOUT(images().constFirst()->ocrStatus() == QStringLiteral("completed"), 60000);
        const QString text = images().constFirst()->imageTextContent().value_or(QString());
        QVERIFY2(text.contains(QStringLiteral("Quarterly results")), qPrintable(text));
    }
};

QB_DESKTOP_TEST(TestPrivacyDesktop)
#include "tst_privacy_desktop.moc"
