#pragma once

// The history window's view model over a fresh store with a running capture
// monitor, the paste stack and every platform service faked.

#include "HistoryTestSupport.h"

#include "AppSettings.h"
#include "ModalWindowViewModel.h"
#include "PasteStackViewModel.h"
#include "SequentialPasteManager.h"
#include "SmartCollection.h"
#include "Snippet.h"

namespace historytest {

struct WindowHarness : HistoryHarness {
    FakeKeySynthesizer keys;
    FakePasteCapability trust;
    ScopedService<KeySynthesizer> ks{&keys};
    ScopedService<PasteCapability> pc{&trust};
    SequentialPasteManager stack{monitor.get()};
    AppSettings settings;
    PasteStackViewModel stackModel{&stack, settings};
    std::unique_ptr<ModalWindowViewModel> window;
    std::unique_ptr<QAbstractItemModelTester> pageTester;
    int closes = 0;
    int settingsOpened = 0;

    WindowHarness() : HistoryHarness(true)
    {
        ModalWindowViewModel::Services services;
        services.history = vm.get();
        services.pasteStack = &stackModel;
        services.settings = &settings;
        services.close = [this] { ++closes; };
        services.openSettings = [this] { ++settingsOpened; };
        window = std::make_unique<ModalWindowViewModel>(services);
        pageTester = std::make_unique<QAbstractItemModelTester>(window->visibleItems(),
                                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // `count` plain-text clips "clip 0" (newest) to "clip count-1", then the window appears.
    void show(int count)
    {
        QList<ClipboardItemPtr> clips;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < count; ++i)
            clips.append(makeClip(Clip(QStringLiteral("clip %1").arg(i)).at(now.addSecs(-i))));
        store_(clips);
        appear();
    }
    // The window appears, and what it lists is listed (its search texts read too).
    void appear()
    {
        window->appeared();
        settle();
        QTest::qWaitFor([this] { return vm->index().isSearchReady(); }, 20000);
    }
    void select(int row)
    {
        settle();
        vm->setSelectedIndex(row);
    }
    QString selected() const { return selectedText(); }
    int selectedRow() const
    {
        settle();
        return vm->selectedIndex();
    }
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return window->handleKey(key, int(modifiers));
    }
    QString clipboardText() const
    {
        return QString::fromUtf8(pasteboard.data(PasteboardType::string).value_or(QByteArray()));
    }
    QStringList clipboardTypes() const { return pasteboard.types(); }
    QString storeSnippet(const QString &content)
    {
        auto snippet = std::make_shared<Snippet>(QStringLiteral("Greeting"), content, QString(), std::nullopt);
        ModelContext other(*store.container);
        other.insert(snippet);
        other.save();
        return snippet->id().toString(QUuid::WithoutBraces);
    }
    QString storeCollection(const QString &name)
    {
        auto collection = std::make_shared<SmartCollection>(QUuid::createUuid(), name, QStringLiteral("folder"),
                                                            QStringLiteral("#3366FF"), QDateTime::currentDateTime());
        ModelContext other(*store.container);
        other.insert(collection);
        other.save();
        return collection->id().toString(QUuid::WithoutBraces);
    }
};

} // namespace historytest
