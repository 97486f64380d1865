#pragma once

#include "HistoryStates.h"
#include "history/HistoryTypes.h"
#include "store/SmartCollection.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppSettings;
class MainWindowViewModel;
class HistorySnippets;
class PasteStackViewModel;
class ModelContext;

// One row of the sidebar: what a click selects, what it shows.
struct SidebarRow {
    static constexpr int notCounted = -1;
    SidebarSelection::Case selectionCase = SidebarSelection::Case::all;
    QString payload;   // the kind of a type row, the collection id of a collection row
    QString title;
    QString symbol;    // empty for a collection (its colour dot leads)
    QString colorHex;  // a collection's colour
    int count = 0;  // notCounted while the history is still being counted
    QString badge;
    bool selected = false;

    bool operator==(const SidebarRow &) const = default;
};

// One group of sidebar rows. A new set of rows with the same selections in
// the same order changes the rows in place; any other set resets the model.
class SidebarRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the sidebar.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        PayloadRole = Qt::UserRole + 1,
        TitleRole,
        SymbolRole,
        ColorHexRole,
        CountRole,
        BadgeRole,
        SelectedRole,
        RowCaseRole,  // HistoryStates::SidebarRowCase
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<SidebarRow> &rows);
    const QList<SidebarRow> &rows() const { return m_rows; }

Q_SIGNALS:
    void countChanged();

private:
    QList<SidebarRow> m_rows;
};

// The sidebar of the history window: the library rows, the six kinds and the
// smart collections with their counts over the whole history, the selection
// they write, and the recording card (capture on or paused, retention and how
// full the history is). Counts are taken from the history's loaded clips and
// the kind counts it keeps (worked out off the main thread); a collection is
// counted over the same clips. Main thread only.
class SidebarViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    // "All history", "Pinned", "Snippets", "Paste stack".
    Q_PROPERTY(SidebarRowModel *library READ library CONSTANT)
    // Text, Links, Images, Code, Colors, Files.
    Q_PROPERTY(SidebarRowModel *kinds READ kinds CONSTANT)
    // Every smart collection, oldest first.
    Q_PROPERTY(SidebarRowModel *collections READ collections CONSTANT)
    // ---- the recording card ----
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
    // "Paused" / "Recording".
    Q_PROPERTY(QString statusText READ statusText NOTIFY pausedChanged)
    // "play.fill" / "pause.fill".
    Q_PROPERTY(QString pauseSymbol READ pauseSymbol NOTIFY pausedChanged)
    // "Resume recording" / "Pause recording".
    Q_PROPERTY(QString pauseTooltip READ pauseTooltip NOTIFY pausedChanged)
    // "30 days · 1,234 of 5,000 items".
    Q_PROPERTY(QString capacityText READ capacityText NOTIFY capacityChanged)
    // How full the history is, 0 to 1 (0 without an item limit).
    Q_PROPERTY(double usageFraction READ usageFraction NOTIFY capacityChanged)

public:
    struct Services {
        MainWindowViewModel *history = nullptr;      // the counts, the selection, the store
        HistorySnippets *snippets = nullptr;         // the Snippets row's count
        PasteStackViewModel *pasteStack = nullptr;   // the Paste Stack row's count
    };

    SidebarViewModel(const Services &services, AppSettings &settings, QObject *parent = nullptr);

    SidebarRowModel *library() { return &m_library; }
    SidebarRowModel *kinds() { return &m_kinds; }
    SidebarRowModel *collections() { return &m_collections; }

    // A row was clicked: its `rowCase` and `payload`.
    Q_INVOKABLE void select(HistoryStates::SidebarRowCase rowCase, const QString &payload = {});
    // The collection entries: requests the window's collection sheets answer.
    Q_INVOKABLE void newCollection() { Q_EMIT newCollectionRequested(); }
    Q_INVOKABLE void editCollection(const QString &collectionId) { Q_EMIT editCollectionRequested(collectionId); }
    Q_INVOKABLE void deleteCollection(const QString &collectionId) { Q_EMIT deleteCollectionRequested(collectionId); }

    // Flips the pause state and stores it in the settings.
    Q_INVOKABLE void togglePause();
    // Takes the pause state from the settings (the card was put on screen).
    Q_INVOKABLE void readPaused();

    bool paused() const { return m_paused; }
    QString statusText() const;
    QString pauseSymbol() const;
    QString pauseTooltip() const;
    QString capacityText() const { return m_capacityText; }
    double usageFraction() const { return m_usageFraction; }

    // The list header's title for a sidebar selection: the row's title, or a
    // collection's name read from the store ("Collection" when it is gone).
    static QString titleOf(const SidebarSelection &selection, ModelContext *context);

    // Counts everything again (the program calls this on every change it sees).
    void refresh();

    // "Forever" for -1, "1 day", "N days"; any other value below 1 reads 30.
    static QString retentionText(qint64 retentionDays);
    // The card's line: retention, clip count and item limit (below 1: none).
    static QString capacityText(qint64 retentionDays, qint64 clips, qint64 limit, const QLocale &locale = QLocale());
    // min(clips / limit, 1); 0 without a limit.
    static double usageFraction(qint64 clips, qint64 limit);

Q_SIGNALS:
    void newCollectionRequested();
    void editCollectionRequested(const QString &collectionId);
    void deleteCollectionRequested(const QString &collectionId);
    void pausedChanged();
    void capacityChanged();

private:
    void readCollections();
    void updateLibrary();
    void updateKinds();
    void updateCollections();
    void updateCapacity();
    bool isSelected(const SidebarRow &row) const;

    QPointer<MainWindowViewModel> m_history;
    QPointer<HistorySnippets> m_snippets;
    QPointer<PasteStackViewModel> m_pasteStack;
    AppSettings &m_settings;
    SidebarRowModel m_library;
    SidebarRowModel m_kinds;
    SidebarRowModel m_collections;
    QList<SmartCollectionPtr> m_collectionRecords;
    bool m_paused = false;
    QString m_capacityText;
    double m_usageFraction = 0;
};
