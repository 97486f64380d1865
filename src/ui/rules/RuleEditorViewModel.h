#pragma once

#include "KnownApps.h"
#include "RuleActionListModel.h"
#include "RuleConditionListModel.h"
#include "RuleDraft.h"
#include "RuleHistoryCheck.h"
#include "RuleLiveTestModel.h"
#include "RuleMenu.h"
#include "RowReorder.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ClipboardItem;
class SmartCollection;
class ModelContainer;
struct ModelChanges;

// The stored collections an add-to-collection action can name, by name.
class RuleCollectionsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rule editor.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { CollectionIdRole = Qt::UserRole + 1, NameRole };
    Q_ENUM(Role)

    struct Entry {
        QUuid id;
        QString name;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_entries.size()); }
    void setEntries(const QList<Entry> &entries);

Q_SIGNALS:
    void countChanged();

private:
    QList<Entry> m_entries;
};

// The rule editor sheet: one rule draft with its header, name, switch,
// all/any choice, conditions and actions, the two add menus and the save
// that hands the draft back. It reads the store (the newest clips for the
// known applications, the collections) but never writes it.
class RuleEditorViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rules pane for one opening of the editor.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    // The header tile: "password" or a symbol name, its tint and icon size.
    Q_PROPERTY(QString headerGlyph READ headerGlyph CONSTANT)
    Q_PROPERTY(QBTint::Tint headerTint READ headerTint CONSTANT)
    Q_PROPERTY(int headerIconSize READ headerIconSize CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool ruleEnabled READ ruleEnabled WRITE setRuleEnabled NOTIFY ruleEnabledChanged)
    Q_PROPERTY(bool matchAll READ matchAll WRITE setMatchAll NOTIFY matchAllChanged)
    Q_PROPERTY(RuleConditionListModel *conditions READ conditions CONSTANT)
    Q_PROPERTY(RuleActionListModel *actions READ actions CONSTANT)
    // Applications recently seen in the history, newest first (at most 30).
    Q_PROPERTY(KnownAppsModel *knownApps READ knownApps CONSTANT)
    // The menu of one source-app condition (see prepareAppMenu).
    Q_PROPERTY(KnownAppsModel *appChoices READ appChoices CONSTANT)
    Q_PROPERTY(ApplicationChooserModel *installedApps READ installedApps CONSTANT)
    Q_PROPERTY(RuleCollectionsModel *collections READ collections CONSTANT)
    // The fixed menus of the condition rows.
    Q_PROPERTY(QStringList fieldTitles READ fieldTitles CONSTANT)
    Q_PROPERTY(QStringList detectorTitles READ detectorTitles CONSTANT)
    Q_PROPERTY(QStringList contentTypeTitles READ contentTypeTitles CONSTANT)
    Q_PROPERTY(QStringList maskTitles READ maskTitles CONSTANT)
    // A pattern condition holds a regular expression that does not compile.
    Q_PROPERTY(bool hasInvalidPattern READ hasInvalidPattern NOTIFY hasInvalidPatternChanged)
    Q_PROPERTY(QString saveHelp READ saveHelp NOTIFY hasInvalidPatternChanged)
    // The add menu that is open.
    Q_PROPERTY(Menu openMenu READ openMenu NOTIFY openMenuChanged)
    // The open menu's panel; null while none is open.
    Q_PROPERTY(RuleMenuPanelModel *menuPanel READ menuPanel NOTIFY openMenuChanged)
    // Why the last save did not go through; empty otherwise.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // Height of an action row with an editor.
    Q_PROPERTY(int actionRowHeight READ actionRowHeight CONSTANT)
    // Dragging actions into another order.
    Q_PROPERTY(RowReorder *actionDrag READ actionDrag CONSTANT)
    // The test column: the sample and the verdict on it, and the history check.
    Q_PROPERTY(RuleLiveTestModel *liveTest READ liveTest CONSTANT)
    Q_PROPERTY(RuleHistoryCheck *historyCheck READ historyCheck CONSTANT)
public:
    enum class Menu { None, Condition, Action };
    Q_ENUM(Menu)

    // Stores the draft for the rule (null for a new one). Returns why it
    // could not, or an empty text when it did.
    using SaveHandler = std::function<QString(const std::shared_ptr<ClipboardRule> &rule, const RuleDraft &draft)>;

    static constexpr int newestClipCount = 500;
    static constexpr int knownAppLimit = 30;

    RuleEditorViewModel(RuleEditorTarget target, int position, int total, ModelContainer *container,
                        SaveHandler onSave, QObject *parent = nullptr, int actionRowHeight = 44);
    ~RuleEditorViewModel() override;

    QString title() const;
    QString subtitle() const;
    QString headerGlyph() const;
    QBTint::Tint headerTint() const;
    int headerIconSize() const;
    QString name() const { return m_name; }
    void setName(const QString &name);
    bool ruleEnabled() const { return m_enabled; }
    void setRuleEnabled(bool enabled);
    bool matchAll() const { return m_matchAll; }
    void setMatchAll(bool matchAll);
    RuleConditionListModel *conditions() const { return m_conditions; }
    RuleActionListModel *actions() const { return m_actions; }
    KnownAppsModel *knownApps() const { return m_knownApps; }
    KnownAppsModel *appChoices() const { return m_appChoices; }
    ApplicationChooserModel *installedApps() const { return m_installedApps; }
    RuleCollectionsModel *collections() const { return m_collections; }
    QStringList fieldTitles() const;
    QStringList detectorTitles() const;
    QStringList contentTypeTitles() const;
    QStringList maskTitles() const;
    bool hasInvalidPattern() const { return m_hasInvalidPattern; }
    QString saveHelp() const;
    Menu openMenu() const { return m_openMenu; }
    RuleMenuPanelModel *menuPanel() const { return m_menuPanel; }
    QString errorMessage() const { return m_errorMessage; }
    int actionRowHeight() const { return m_actionRowHeight; }
    RowReorder *actionDrag() const { return m_actionDrag; }
    RuleLiveTestModel *liveTest() const { return m_liveTest; }
    RuleHistoryCheck *historyCheck() const { return m_historyCheck; }

    const RuleEditorTarget &target() const { return m_target; }
    // The draft as edited so far.
    RuleDraft draft() const;
    // The newest clips of the store (at most 500), newest first.
    const QList<std::shared_ptr<ClipboardItem>> &recentItems() const { return m_recentItems; }

    // The add menus: opens `menu` ("condition" or "action"), or closes it
    // when it is the one open.
    Q_INVOKABLE void toggleMenu(RuleEditorViewModel::Menu menu);
    Q_INVOKABLE void closeMenu();
    // The add button of `menu` is at `frame` in the sheet.
    Q_INVOKABLE void setMenuAnchor(RuleEditorViewModel::Menu menu, const QRectF &frame);
    // The add menus' entries, from the draft as it is now.
    QList<RuleMenuColumn> conditionMenuColumns();
    QList<RuleMenuColumn> actionMenuColumns();
    void addCondition(const RuleCondition &condition);
    void addAction(RuleActionKind kind);

    // Fills appChoices for the application menu of a condition: its own
    // applications (checked), then the known ones it does not name.
    Q_INVOKABLE void prepareAppMenu(int row);

    // Moves the action to a gap (see RuleActionListModel::move) and ends a drag.
    Q_INVOKABLE void moveAction(const QString &actionId, int target);

    // "Save rule": hands the draft back and asks to close; keeps the sheet
    // open with the reason in errorMessage when it cannot. False then.
    Q_INVOKABLE bool save();
    // "Cancel": asks to close; the draft is dropped.
    Q_INVOKABLE void cancel();

    static QString titleFor(const RuleEditorTarget &target);
    static QString subtitleFor(const RuleEditorTarget &target, int position, int total);

Q_SIGNALS:
    void nameChanged();
    void ruleEnabledChanged();
    void matchAllChanged();
    void hasInvalidPatternChanged();
    void openMenuChanged();
    void errorMessageChanged();
    // The conditions or the all/any choice changed (not for the first value).
    void matchingChanged();
    // The sheet should close.
    void dismissRequested();

private:

    void load();
    void loadCollections();
    void onConditionsEdited();
    void updateLiveTest();
    void setOpenMenu(Menu menu);
    void refreshMenu();
    void setErrorMessage(const QString &message);

    RuleEditorTarget m_target;
    int m_position;
    int m_total;
    QPointer<ModelContainer> m_container;
    SaveHandler m_onSave;
    int m_actionRowHeight;

    QString m_name;
    bool m_enabled;
    bool m_matchAll;
    RuleConditionListModel *m_conditions;
    RuleActionListModel *m_actions;
    KnownAppsModel *m_knownApps;
    KnownAppsModel *m_appChoices;
    ApplicationChooserModel *m_installedApps;
    RuleCollectionsModel *m_collections;
    QList<std::shared_ptr<ClipboardItem>> m_recentItems;
    QList<std::shared_ptr<SmartCollection>> m_collectionRecords;
    RowReorder *m_actionDrag;
    RuleLiveTestModel *m_liveTest;
    RuleHistoryCheck *m_historyCheck;

    bool m_hasInvalidPattern = false;
    Menu m_openMenu = Menu::None;
    RuleMenuPanelModel *m_menuPanel = nullptr;
    QHash<int, QRectF> m_anchors;
    QString m_errorMessage;
    bool m_closed = false;
};
