#pragma once

#include "platform/FileChooser.h"
#include "UsageListModels.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <array>

class AppSettings;
class BackgroundRefresh;
class ModelContainer;

// The Storage page: how full the history is (counted by the store, off the
// main thread), export to and import from a JSON file chosen in the
// desktop's panel, and clearing the whole history after a confirmation.
class StorageViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window.")
    Q_PROPERTY(QString itemCountText READ itemCountText NOTIFY figuresChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY figuresChanged)
    // "of 1,000 items", "of Unlimited items".
    Q_PROPERTY(QString limitText READ limitText NOTIFY figuresChanged)
    // "Keeps 1 month".
    Q_PROPERTY(QString retentionText READ retentionText NOTIFY retentionTextChanged)
    // The kinds with clips, largest first; `fraction` is the share of the bar
    // (less its gaps) each one fills.
    Q_PROPERTY(UsageBarListModel *kinds READ kinds CONSTANT)
    Q_PROPERTY(QString exportSubtitle READ exportSubtitle NOTIFY figuresChanged)
    Q_PROPERTY(QString clearSubtitle READ clearSubtitle NOTIFY figuresChanged)
    Q_PROPERTY(QString lastExportFileName READ lastExportFileName NOTIFY lastExportChanged)
    Q_PROPERTY(QString lastExportText READ lastExportText NOTIFY lastExportChanged)
    // Export, import or clearing is under way; `busyText` says which.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY busyChanged)
    Q_PROPERTY(bool showResult READ showResult WRITE setShowResult NOTIFY resultChanged)
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY resultChanged)
    Q_PROPERTY(QString resultMessage READ resultMessage NOTIFY resultChanged)
    Q_PROPERTY(bool showClearAlert READ showClearAlert WRITE setShowClearAlert NOTIFY showClearAlertChanged)
    // Whether each command can be carried out here (a store, a file panel,
    // someone who clears the history); the page disables the others.
    Q_PROPERTY(bool canExport READ canExport CONSTANT)
    Q_PROPERTY(bool canImport READ canImport CONSTANT)
    Q_PROPERTY(bool canClear READ canClear CONSTANT)
    // The page is shown: counted now and after every save.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    StorageViewModel(ModelContainer *container, AppSettings &settings, QObject *parent = nullptr);
    ~StorageViewModel() override;

    // "1 day" … "Forever" for the offered periods, else "<n> days".
    static QString retentionLabel(int days);
    // The bar's rows from the count of each kind (in QBContentKind order) and
    // the "maxItems" value: largest first, equal counts in the order text,
    // code, link, image, colour, file; kinds without clips left out.
    static QList<UsageBarListModel::Entry> kindEntries(const std::array<qint64, 6> &byKind, qint64 maxItems);

    qint64 itemCount() const { return m_total; }
    QString itemCountText() const;
    bool empty() const { return m_total == 0; }
    QString limitText() const;
    QString retentionText() const;
    UsageBarListModel *kinds() const { return m_kinds; }
    QString exportSubtitle() const;
    QString clearSubtitle() const;
    QString lastExportFileName() const;
    QString lastExportText() const;
    bool busy() const { return !m_busyText.isEmpty(); }
    QString busyText() const { return m_busyText; }
    bool showResult() const { return m_showResult; }
    void setShowResult(bool show);
    QString resultTitle() const { return m_resultTitle; }
    QString resultMessage() const { return m_resultMessage; }
    bool showClearAlert() const { return m_showClearAlert; }
    void setShowClearAlert(bool show);
    bool canExport() const;
    bool canImport() const;
    bool canClear() const;

    // Counts the store afresh (also done after every save).
    Q_INVOKABLE void refresh();
    bool active() const;
    void setActive(bool active);
    // Asks for a file in the save panel, then writes every clip to it.
    Q_INVOKABLE void exportHistory();
    // Asks for a file in the open panel, then adds its clips.
    Q_INVOKABLE void importHistory();
    // The two steps after the panel, also for tests.
    void exportTo(const QString &path);
    void importFrom(const QString &path);
    // "Clear" in the confirmation: the program clears the history; the sound
    // plays when the history is empty afterwards, else the failure is told.
    Q_INVOKABLE void confirmClear();
    // The "Change" link beside the retention.
    Q_INVOKABLE void changeRetention() { Q_EMIT retentionChangeRequested(); }

Q_SIGNALS:
    void activeChanged();
    void figuresChanged();
    void retentionTextChanged();
    void lastExportChanged();
    void busyChanged();
    void resultChanged();
    void showClearAlertChanged();
    void retentionChangeRequested();

private:
    // Shows the panel; a chosen file is handed to `then` once the page
    // shows `busyText`.
    void choose(FileChooser::Request request, const QString &busyText, void (StorageViewModel::*then)(const QString &));
    void setBusyText(const QString &text);
    void report(const QString &title, const QString &message);
    qint64 maxItems() const;

    QPointer<ModelContainer> m_container;
    QPointer<AppSettings> m_settings;
    UsageBarListModel *m_kinds;
    BackgroundRefresh *m_refresh;
    qint64 m_total = 0;
    std::array<qint64, 6> m_byKind{};
    QString m_busyText;
    bool m_showResult = false;
    QString m_resultTitle;
    QString m_resultMessage;
    bool m_showClearAlert = false;
};
