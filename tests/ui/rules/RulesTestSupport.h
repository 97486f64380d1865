#pragma once

// A rule editor over a fresh store with the workspace faked, and readers of
// its list models.

#include "../../store/StoreTestSupport.h"

#include "ClipboardRule.h"
#include "Fakes.h"
#include "RuleEditorViewModel.h"
#include "SmartCollection.h"
#include "StoreConnection.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace rulestest {

// One column of a list model, read through its role name.
inline QVariantList column(const QAbstractItemModel &model, const QByteArray &role)
{
    const int r = model.roleNames().key(role, -1);
    QVariantList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row, 0), r));
    return out;
}

inline QVariant at(const QAbstractItemModel &model, int row, const QByteArray &role)
{
    return model.data(model.index(row, 0), model.roleNames().key(role, -1));
}

// A clip from an application, stored at `when`.
inline ClipboardItemPtr appClip(const QString &text, const std::optional<QString> &bundleID,
                                const std::optional<QString> &name, const QDateTime &when)
{
    auto clip = textClip(text, when);
    clip->setSourceAppBundleID(bundleID);
    clip->setSourceAppName(name);
    return clip;
}

struct EditorHarness {
    TempStore store;
    FakeWorkspace workspace;
    ScopedService<Workspace> ws{&workspace};
    std::unique_ptr<RuleEditorViewModel> editor;
    std::unique_ptr<QAbstractItemModelTester> conditionsTester, actionsTester;
    QList<RuleDraft> saved;
    QString refuseWith;  // the save handler's answer

    void store_(const QList<ClipboardItemPtr> &clips)
    {
        ModelContext context(*store.container);
        for (const auto &clip : clips)
            context.insert(clip);
        context.save();
    }
    void addCollection(const QString &name)
    {
        ModelContext context(*store.container);
        context.insert(std::make_shared<SmartCollection>(QUuid::createUuid(), name, QStringLiteral("folder"),
                                                         QStringLiteral("#336699"), QDateTime::currentDateTime()));
        context.save();
    }

    RuleEditorViewModel &open(const RuleEditorTarget &target = {}, int position = 1, int total = 1)
    {
        editor = std::make_unique<RuleEditorViewModel>(
            target, position, total, store.container.get(),
            [this](const std::shared_ptr<ClipboardRule> &, const RuleDraft &draft) {
                if (refuseWith.isEmpty())
                    saved.append(draft);
                return refuseWith;
            });
        using Mode = QAbstractItemModelTester::FailureReportingMode;
        conditionsTester = std::make_unique<QAbstractItemModelTester>(editor->conditions(), Mode::QtTest);
        actionsTester = std::make_unique<QAbstractItemModelTester>(editor->actions(), Mode::QtTest);
        return *editor;
    }
};

} // namespace rulestest
