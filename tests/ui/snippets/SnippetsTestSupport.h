#pragma once

// The snippets pane's view model over the clips of a fresh store, as a window
// hands them to it, with every platform service faked; and the snippets of a
// store written and read as another part of the program would.

#include "../clips/ClipsTestSupport.h"

#include "ModelContainer.h"
#include "Snippet.h"
#include "SnippetsViewModel.h"
#include "TargetAppTracker.h"

#include <QAbstractItemModelTester>

#include <memory>
#include <optional>

namespace snippetstest {

// The snippets of `container`, each write and read through a context of its own.
struct SnippetStore {
    ModelContainer &container;

    // A stored snippet; `age` seconds since its last edit.
    SnippetPtr stored(const QString &title, const QString &content, const QString &collection = {},
                      std::optional<qint64> slot = std::nullopt, int age = 0) const
    {
        auto s = std::make_shared<Snippet>(title, content, collection, slot);
        s->setUpdatedAt(s->updatedAt().addSecs(-age));
        ModelContext other(container);
        other.insert(s);
        other.save();
        return s;
    }
    // Every stored snippet's title, sorted.
    QStringList storedTitles() const
    {
        ModelContext other(container);
        QStringList out;
        for (const SnippetPtr &s : other.fetch<Snippet>())
            out.append(s->title());
        out.sort();
        return out;
    }
    static QString id(const SnippetPtr &s) { return s->id().toString(QUuid::WithoutBraces); }
};

// The rows a pane lists: "# Group" for a header, else the title.
inline QStringList rows(SnippetsViewModel *pane)
{
    QStringList out;
    const SnippetListModel *list = pane->list();
    for (int i = 0; i < list->rowCount(); ++i) {
        const QModelIndex at = list->index(i);
        const QString title = at.data(SnippetListModel::TitleRole).toString();
        const bool header = at.data(SnippetListModel::RowKindRole).value<SnippetListModel::RowKind>()
                            == SnippetListModel::RowKind::HeaderRow;
        out.append(header ? QStringLiteral("# ") + title : title);
    }
    return out;
}

// The pane over the store's clips (StoreClipSource), with no window behind it.
struct SnippetsHarness : clipstest::PaneClipsHarness, SnippetStore {
    TargetAppTracker tracker{QStringLiteral("org.quillbox.Quillbox"), 1};
    std::unique_ptr<SnippetsViewModel> owned;
    SnippetsViewModel *pane = nullptr;
    std::unique_ptr<QAbstractItemModelTester> listTester;

    SnippetsHarness()
        : SnippetStore{*store.container},
          owned(std::make_unique<SnippetsViewModel>(source.get(), &tracker)),
          pane(owned.get()),
          listTester(std::make_unique<QAbstractItemModelTester>(
              pane->list(), QAbstractItemModelTester::FailureReportingMode::QtTest))
    {
    }

    QStringList rows() const { return snippetstest::rows(pane); }
};

} // namespace snippetstest
