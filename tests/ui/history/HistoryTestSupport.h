#pragma once

// A history view model over a fresh store with every platform service faked,
// and clips made to measure (ClipsTestSupport.h).

#include "../clips/ClipsTestSupport.h"

#include "MainWindowViewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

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

    // The view model's own object of a clip.
    ClipboardItemPtr mine(const ClipboardItemPtr &clip) const { return vm->item(clip->id()); }
    QStringList listed() const { return texts(vm->displayItems()); }
    QString selectedText() const { return vm->selectedItem() ? vm->selectedItem()->preview() : QString(); }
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
