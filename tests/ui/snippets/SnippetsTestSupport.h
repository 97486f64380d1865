#pragma once

// The snippets pane's view model, as a history window over a fresh store
// makes it, with every platform service faked.

#include "../history/WindowTestSupport.h"

#include "SnippetsViewModel.h"
#include "TargetAppTracker.h"

namespace snippetstest {

struct SnippetsHarness : historytest::WindowHarness {
    TargetAppTracker tracker{QStringLiteral("org.quillbox.Quillbox"), 1};
    SnippetsViewModel *pane = nullptr;
    std::unique_ptr<QAbstractItemModelTester> listTester;

    SnippetsHarness()
    {
        window->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
        pane = window->panes()->snippets();
        listTester = std::make_unique<QAbstractItemModelTester>(pane->list(),
                                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // A snippet stored by another part of the program; `age` seconds since its last edit.
    SnippetPtr stored(const QString &title, const QString &content, const QString &collection = {},
                      std::optional<qint64> slot = std::nullopt, int age = 0)
    {
        auto s = std::make_shared<Snippet>(title, content, collection, slot);
        s->setUpdatedAt(s->updatedAt().addSecs(-age));
        ModelContext other(*store.container);
        other.insert(s);
        other.save();
        return s;
    }
    static QString id(const SnippetPtr &s) { return s->id().toString(QUuid::WithoutBraces); }
    // The listed rows: "# Group" for a header, else the title.
    QStringList rows() const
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
    // Every stored snippet's title, seen through a fresh context, sorted.
    QStringList storedTitles() const
    {
        ModelContext other(*store.container);
        QStringList out;
        for (const SnippetPtr &s : other.fetch<Snippet>())
            out.append(s->title());
        out.sort();
        return out;
    }
};

} // namespace snippetstest
