#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TabWalk.h"
#include "TestSupport.h"

#include "DetailViewModel.h"
#include "HistoryCollections.h"
#include "HistoryFilterBar.h"
#include "HistoryPanes.h"
#include "HistorySheets.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "MultiSelection.h"


// Tab and Shift+Tab round the history window as it shows each pane, and
// round each sheet and popup over it: every control shown is a stop (rows of
// a list are reached through the list), nothing behind a sheet is, and
// Shift+Tab goes the same way back. One walk per window state.
class TestHistoryTabWalkDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    QQuickItem *named(const QString &name) const { return findInWindow(panel(), name); }

    // Selects the newest clip whose text is `text` (or the first image).
    bool select(const QString &text)
    {
        MainWindowViewModel *history = window()->history();
        return desktop::waitUntil([&] {
            const QList<ClipboardItemPtr> clips = history->displayItems();
            for (qsizetype i = 0; i < clips.size(); ++i) {
                const bool image = clips[i]->type() == QLatin1String("image");
                if (text.isEmpty() ? image : clips[i]->getContentAsString() == text) {
                    history->setSelectedIndex(int(i));
                    return true;
                }
            }
            return false;
        });
    }
    // Puts the window in that state; the item the keys are held in (the
    // window's content when nothing is in front).
    QQuickItem *open(const QString &what)
    {
        ModalWindowViewModel *model = window();
        model->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
        if (what == u"snippets" || what == u"paste stack") {
            model->selectSidebar(what == u"snippets" ? HistoryStates::SidebarRowCase::SnippetsRow
                                                  : HistoryStates::SidebarRowCase::PasteStackRow);
            return panel()->contentItem();
        }
        if (!select(what == u"image clip" || what == u"image text" ? QString()
                    : what == u"link clip" ? QStringLiteral("https://example.com/page")
                                           : QStringLiteral("plain words")))
            return nullptr;
        if (what == u"merge")
            model->merge()->toggleMultiSelect();
        else if (what == u"edit sheet")
            model->editSelectedItem();
        else if (what == u"collection editor")
            model->collections()->newCollection();
        else if (what == u"snippet editor")
            model->sheets()->openSnippetEditor(QStringLiteral("text"));
        else if (what == u"add tag")
            model->panes()->detail()->showSheet(DetailStates::Sheet::AddTag);
        else if (what == u"date picker")
            model->filterBar()->setShowDatePicker(true);
        else if (what == u"image text")
            model->sheets()->openImageText(model->history()->selectedItemId());
        const QString scope = what == u"edit sheet" ? QStringLiteral("editSheet")
                            : what == u"collection editor" ? QStringLiteral("collectionEditor")
                                                            : QString();
        return scope.isEmpty() ? panel()->contentItem() : named(scope);
    }
    void close(const QString &what)
    {
        ModalWindowViewModel *model = window();
        if (what == u"merge")
            model->merge()->exitMultiSelect();
        else if (what == u"edit sheet")
            model->sheets()->closeSheet(HistoryStates::Sheet::EditItem);
        else if (what == u"collection editor")
            model->sheets()->closeSheet(HistoryStates::Sheet::CollectionEditor);
        else if (what == u"snippet editor")
            model->sheets()->closeSheet(HistoryStates::Sheet::SnippetEditor);
        else if (what == u"add tag")
            model->panes()->detail()->closeSheet(DetailStates::Sheet::AddTag);
        else if (what == u"date picker")
            model->filterBar()->setShowDatePicker(false);
        else if (what == u"image text")
            model->sheets()->closeSheet(HistoryStates::Sheet::ImageText);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchFocused();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        copyPicture();
        copyToTop("https://example.com/page");
        copyToTop("plain words");
    }
    void cleanupTestCase() { terminate(); }

    void everyControlIsATabStop_data()
    {
        QTest::addColumn<QString>("what");
        int row = 0;
        // Each popup also right after the snippet editor: the first Tab in
        // it stays in it.
        for (const char *what : {"text clip", "link clip", "image clip", "merge", "snippets", "paste stack",
                                 "edit sheet", "collection editor", "snippet editor", "add tag", "snippet editor",
                                 "date picker", "snippet editor", "image text"})
            QTest::addRow("%s %d", what, row++) << QString::fromLatin1(what);
    }
    void everyControlIsATabStop()
    {
        QFETCH(QString, what);
        if (!panel()->isVisible()) {
            QVERIFY(pressHotkey());
            QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        }
        QQuickItem *scope = open(what);
        QVERIFY(scope);
        // A popup or a sheet in front, else the walk starts in the search field.
        const QStringList popups{QStringLiteral("add tag"), QStringLiteral("date picker"), QStringLiteral("image text"),
                                 QStringLiteral("snippet editor")};
        if (popups.contains(what))
            QTRY_VERIFY(tabwalk::scopeOf(panel()) != panel()->contentItem());
        else if (scope == panel()->contentItem())
            window()->setSearchFocused(true);
        // What is in front: a sheet of the window, a popup, or the window.
        QQuickItem *front = nullptr;
        QTRY_VERIFY((front = scope != panel()->contentItem() ? scope : tabwalk::scopeOf(panel()))
                    && tabwalk::isWithin(panel()->activeFocusItem(), front));
        const QString walked = tabwalk::walk(panel(), nullptr, front);
        close(what);
        QVERIFY2(walked.isEmpty(), qPrintable(what + QStringLiteral(": ") + walked));
    }
};

QB_DESKTOP_TEST(TestHistoryTabWalkDesktop)
#include "tst_tabwalk_desktop.moc"
