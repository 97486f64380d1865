// The detail pane's sub-models: each says `changed` once for a real change
// of its values, never for a step that leaves them as they were, and what
// a slot reads when the signal fires is the new value.

#include "../clips/ClipsTestSupport.h"

#include "DetailViewModel.h"
#include "TargetAppTracker.h"
#include "TestSupport.h"

#include <QMetaProperty>

using namespace clipstest;
using Sheet = DetailStates::Sheet;

namespace {

// Every value property of a model as QML reads it (sub-models and list
// models, which never change, left out).
QVariantMap read(const QObject *model)
{
    QVariantMap values;
    const QMetaObject *meta = model->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isConstant())
            values.insert(QString::fromLatin1(property.name()), property.read(model));
    }
    return values;
}

// How often a model said it changed, and what a slot read each time.
struct Watch {
    int fired = 0;
    QVariantMap seen;
};

template <typename Model>
void watch(Model *model, void (Model::*signal)(), Watch &w)
{
    QObject::connect(model, signal, model, [model, &w] {
        ++w.fired;
        w.seen = read(model);
    });
}

struct SubModelHarness : PaneClipsHarness {
    FakePasteCapability trust;
    ScopedService<PasteCapability> pc{&trust};
    std::unique_ptr<DetailViewModel> detail;
    ClipboardItemPtr clip;

    SubModelHarness() : PaneClipsHarness(true)
    {
        detail = std::make_unique<DetailViewModel>(source.get(), &source->actions);
    }
    void show(const ClipboardItemPtr &stored)
    {
        store_({stored});
        source->read();
        detail->setClipId(stored->id().toString(QUuid::WithoutBraces));
        clip = mine(stored);
    }
};

} // namespace

class TestDetailSubModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each step and the models whose values it changes; the others stay silent.
    void changeSignals_data()
    {
        QTest::addColumn<bool>("secret");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("changing");
        QTest::newRow("pin") << false << "pin" << QStringList{"header"};
        QTest::newRow("add a tag") << false << "tag" << QStringList{"preview"};
        // The header colours its button; the metadata starts counting down.
        QTest::newRow("set an expiry") << false << "expiry" << QStringList{"header", "preview"};
        QTest::newRow("the same clip again") << false << "same clip" << QStringList{};
        QTest::newRow("the history read again") << false << "reload" << QStringList{};
        QTest::newRow("another paste target") << false << "target" << QStringList{"actionBar"};
        QTest::newRow("reveal a secret") << true << "reveal" << QStringList{"header", "preview", "actionBar"};
        QTest::newRow("reveal a clip that is shown") << false << "reveal" << QStringList{};
        QTest::newRow("open the transform picker") << false << "picker" << QStringList{"sheet"};
        QTest::newRow("choose a transform") << false << "choose" << QStringList{"transform"};
        QTest::newRow("apply it") << false << "apply" << QStringList{"transform"};
        QTest::newRow("hide a revealed secret with a result")
            << true << "hide" << QStringList{"header", "preview", "actionBar", "transform"};
        QTest::newRow("ask to delete") << false << "delete" << QStringList{"sheet"};
        QTest::newRow("wrap code") << false << "wrap" << QStringList{"wrap"};
    }
    void changeSignals()
    {
        QFETCH(bool, secret);
        QFETCH(QString, step);
        QFETCH(QStringList, changing);

        SubModelHarness h;
        auto stored = makeClip(Clip(QStringLiteral("hello world")).from(QStringLiteral("Mail")));
        if (secret)
            stored->setMaskMode(QStringLiteral("listAndPreviews"));
        h.show(stored);
        DetailViewModel &d = *h.detail;
        h.workspace.setFront(RunningApp{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), 42, 7, true});
        TargetAppTracker tracker(QStringLiteral("quillbox"), 1);
        d.setTargetAppTracker(&tracker);
        // The steps that need something to undo first.
        if (step == u"hide") {
            d.reveal();
            QVERIFY(d.transform()->choose(QStringLiteral("uppercase")));
        } else if (step == u"apply") {
            QVERIFY(d.transform()->choose(QStringLiteral("uppercase")));
        }

        QMap<QString, Watch> w;
        watch(d.header(), &DetailHeaderModel::changed, w[QStringLiteral("header")]);
        watch(d.preview(), &DetailPreviewModel::changed, w[QStringLiteral("preview")]);
        watch(d.actionBar(), &DetailActionBarModel::changed, w[QStringLiteral("actionBar")]);
        watch(d.transform(), &DetailTransformSession::changed, w[QStringLiteral("transform")]);
        watch(&d, &DetailViewModel::openSheetChanged, w[QStringLiteral("sheet")]);
        watch(&d, &DetailViewModel::wrapCodeChanged, w[QStringLiteral("wrap")]);

        if (step == u"pin") {
            d.togglePin();
        } else if (step == u"tag") {
            QVERIFY(d.addTag(QStringLiteral("work"), QStringLiteral("blue")));
        } else if (step == u"expiry") {
            d.setExpiry(600);
        } else if (step == u"same clip") {
            d.setClipId(h.clip->id().toString(QUuid::WithoutBraces));
        } else if (step == u"reload") {
            h.source->read();
        } else if (step == u"target") {
            h.workspace.setFront(
                RunningApp{QStringLiteral("org.gnome.gedit"), QStringLiteral("Text Editor"), 43, 8, true});
            QTRY_COMPARE(d.actionBar()->targetAppName(), QStringLiteral("Text Editor"));
        } else if (step == u"reveal") {
            d.reveal();
        } else if (step == u"picker") {
            d.showSheet(Sheet::TransformPicker);
        } else if (step == u"choose") {
            QVERIFY(d.transform()->choose(QStringLiteral("uppercase")));
        } else if (step == u"apply") {
            d.transform()->apply();
        } else if (step == u"hide") {
            d.hide();
        } else if (step == u"delete") {
            d.requestDelete();
        } else if (step == u"wrap") {
            d.setWrapCode(true);
        }

        const QHash<QString, QObject *> models{{QStringLiteral("header"), d.header()},
                                               {QStringLiteral("preview"), d.preview()},
                                               {QStringLiteral("actionBar"), d.actionBar()},
                                               {QStringLiteral("transform"), d.transform()},
                                               {QStringLiteral("sheet"), &d},
                                               {QStringLiteral("wrap"), &d}};
        for (auto it = w.cbegin(); it != w.cend(); ++it) {
            const bool changes = changing.contains(it.key());
            QCOMPARE_EQ(qMakePair(it.key(), it->fired), qMakePair(it.key(), changes ? 1 : 0));
            // What the slot read is what stays.
            if (changes)
                QCOMPARE(it->seen, read(models.value(it.key())));
        }
    }

    // The values a slot reads when the signal fires are the new ones, for
    // the property a view binds to.
    void aSlotReadsTheNewValue()
    {
        SubModelHarness h;
        auto stored = makeClip(Clip(QStringLiteral("hello world")));
        stored->setMaskMode(QStringLiteral("listAndPreviews"));
        h.show(stored);
        DetailViewModel &d = *h.detail;
        QCOMPARE(d.preview()->previewKind(), DetailStates::PreviewKind::NoPreview);
        QList<DetailStates::PreviewKind> kinds;
        QList<bool> concealed;
        QList<bool> transformButton;
        connect(d.preview(), &DetailPreviewModel::changed, this,
                [&] { kinds.append(d.preview()->property("previewKind").value<DetailStates::PreviewKind>()); });
        connect(d.header(), &DetailHeaderModel::changed, this,
                [&] { concealed.append(d.header()->property("concealed").toBool()); });
        connect(d.actionBar(), &DetailActionBarModel::changed, this,
                [&] { transformButton.append(d.actionBar()->property("showTransformButton").toBool()); });
        d.reveal();
        QCOMPARE(kinds, QList{DetailStates::PreviewKind::PlainText});
        QCOMPARE(concealed, QList{false});
        QCOMPARE(transformButton, QList{true});
        d.hide();
        QCOMPARE(kinds, (QList{DetailStates::PreviewKind::PlainText, DetailStates::PreviewKind::NoPreview}));
        QCOMPARE(concealed, (QList{false, true}));
        QCOMPARE(transformButton, (QList{true, false}));
    }

    // One sheet at a time: opening one closes the other; closing one that
    // is not open leaves the open one alone.
    void oneSheetAtATime()
    {
        SubModelHarness h;
        h.show(makeClip(Clip(QStringLiteral("hello world"))));
        DetailViewModel &d = *h.detail;
        QSignalSpy spy(&d, &DetailViewModel::openSheetChanged);
        d.toggleSheet(Sheet::AddTag);
        QCOMPARE(d.openSheet(), Sheet::AddTag);
        d.toggleSheet(Sheet::TransformPicker);
        QCOMPARE(d.openSheet(), Sheet::TransformPicker);
        d.closeSheet(Sheet::AddTag);
        QCOMPARE(d.openSheet(), Sheet::TransformPicker);
        d.toggleSheet(Sheet::TransformPicker);
        QCOMPARE(d.openSheet(), Sheet::NoSheet);
        QCOMPARE(spy.size(), 3);
        // Another clip starts with none.
        d.requestDelete();
        QCOMPARE(d.openSheet(), Sheet::DeleteConfirmation);
        d.setClipId(QString());
        QCOMPARE(d.openSheet(), Sheet::NoSheet);
    }
};

QB_TEST(TestDetailSubModels)

#include "tst_detailsubmodels.moc"
