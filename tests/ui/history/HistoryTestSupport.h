#pragma once

// A history view model over a fresh store with every platform service faked,
// and clips made to measure (ClipsTestSupport.h).

#include "../clips/ClipsTestSupport.h"

#include "MainWindowViewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace historytest {

using namespace clipstest;

struct HistoryHarness : ClipsHarness {
    std::unique_ptr<MainWindowViewModel> vm;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit HistoryHarness(bool withMonitor = false)
    {
        vm = std::make_unique<MainWindowViewModel>(&context, withMonitor ? monitor.get() : nullptr);
        tester = std::make_unique<QAbstractItemModelTester>(vm->items(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // Waits until what was asked of the list is listed: the index read, the
    // order worked out and its first rows read, off the main thread.
    bool settle() const
    {
        return QTest::qWaitFor([this] { return !vm->isLoading() && !vm->isOrdering(); }, 20000);
    }
    // Sets the view model up and waits for its first listing and for the
    // index's search texts (read after it), as a window is some time after
    // it opened.
    void setup()
    {
        vm->setup();
        settle();
        QTest::qWaitFor([this] { return vm->index().isSearchReady(); }, 20000);
    }
    // Every stored clip as the store holds it now, newest first.
    QList<ClipboardItemPtr> storedNewestFirst() const
    {
        ModelContext other(*store.container);
        QList<ClipboardItemPtr> all = other.fetch(FetchDescriptor<ClipboardItem>());
        std::stable_sort(all.begin(), all.end(), [](const ClipboardItemPtr &a, const ClipboardItemPtr &b) {
            return a->timestamp() > b->timestamp();
        });
        return all;
    }
    // The view model's own object of a clip.
    ClipboardItemPtr mine(const ClipboardItemPtr &clip) const { return vm->item(clip->id()); }
    // The listed clips' texts, once what was asked is listed.
    QStringList listed() const
    {
        if (!settle())
            return {QStringLiteral("(the list was not settled within 20 s)")};
        return texts(vm->displayItems());
    }
    QString selectedText() const
    {
        settle();
        return vm->selectedItem() ? vm->selectedItem()->preview() : QString();
    }
};

// Reads one role of every row.
inline QVariantList column(const HistoryListModel &model, int role)
{
    QVariantList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row), role));
    return out;
}

} // namespace historytest
