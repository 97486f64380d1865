#pragma once

#include "RuleDraft.h"
#include "RowReorder.h"
#include "RulesSettingsModels.h"
#include "ui/kit/ViewHost.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ModelContainer;
class ModelContext;
#include "RuleEditorViewModel.h"


// The Rules page of the settings window: the stored rules in run order with
// their switches, counts and menus, drag reordering, the presets and the
// empty state, and the rule editor sheet it opens. The one place that writes
// rules: every write ends with one save; a save that fails is undone in
// memory, told in errorMessage, and the list shows what is stored.
class RulesSettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window.")
    Q_PROPERTY(RuleListModel *rules READ rules CONSTANT)
    Q_PROPERTY(RulePresetCellModel *presets READ presets CONSTANT)
    Q_PROPERTY(RowReorder *drag READ drag CONSTANT)
    Q_PROPERTY(int rowHeight READ rowHeight CONSTANT)
    // "No rules", "1 rule", "3 rules".
    Q_PROPERTY(QString countText READ countText NOTIFY rulesChanged)
    Q_PROPERTY(QString dragHint READ dragHint NOTIFY dragHintChanged)
    // Why the last write did not reach the store; empty otherwise.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // The open rule editor and its sheet's host; null while none is open.
    Q_PROPERTY(RuleEditorViewModel *editor READ editor NOTIFY editorChanged)
    Q_PROPERTY(ViewHost *editorHost READ editorHost NOTIFY editorChanged)
    // The delete confirmation: shown while a rule awaits it.
    Q_PROPERTY(bool deletePending READ deletePending NOTIFY pendingDeleteChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY pendingDeleteChanged)
public:
    static constexpr int defaultRowHeight = 54;

    explicit RulesSettingsViewModel(ModelContainer *container, QObject *parent = nullptr,
                                    int rowHeight = defaultRowHeight);
    ~RulesSettingsViewModel() override;

    RuleListModel *rules() const { return m_rules; }
    RulePresetCellModel *presets() const { return m_presets; }
    RowReorder *drag() const { return m_drag; }
    int rowHeight() const { return m_rowHeight; }
    QString countText() const;
    QString dragHint() const;
    QString errorMessage() const { return m_errorMessage; }
    RuleEditorViewModel *editor() const { return m_editor; }
    ViewHost *editorHost() const { return m_editorHost; }
    bool deletePending() const { return m_pendingDelete != nullptr; }
    QString deleteMessage() const;

    // "Add rule", "Build from scratch", the blank cell: the editor on a blank draft.
    Q_INVOKABLE void addRule();
    // "Edit…" and a double click: the editor on a stored rule.
    Q_INVOKABLE void edit(const QString &ruleId);
    Q_INVOKABLE void duplicate(const QString &ruleId);
    Q_INVOKABLE void setRuleEnabled(const QString &ruleId, bool enabled);
    // "Pause" / "Turn on".
    Q_INVOKABLE void toggleEnabled(const QString &ruleId);
    Q_INVOKABLE void moveUp(const QString &ruleId);
    Q_INVOKABLE void moveDown(const QString &ruleId);
    // Moves a rule to gap `target` of the list as it is (clamped); the gaps
    // beside it change nothing. Ends any drag.
    Q_INVOKABLE void move(const QString &ruleId, int target);
    // "Delete…": asks first.
    Q_INVOKABLE void askDelete(const QString &ruleId);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();
    // A preset cell's "Add" and "Add Password rule": stores the preset's rule.
    Q_INVOKABLE void addPreset(const QString &presetId);
    // A click on a cell: the editor on the rule made from the preset, else
    // on the preset's draft; the blank cell ("") opens a blank draft.
    Q_INVOKABLE void openCell(const QString &presetId);
    // Rules in the older single-field form get their lists (saved once).
    Q_INVOKABLE void normalizeLegacy();
    // The sheet closed.
    Q_INVOKABLE void closeEditor();

    // The editor's save: writes the draft into the rule, or into a new rule
    // placed last. Returns why it could not, or an empty text.
    QString save(const std::shared_ptr<ClipboardRule> &rule, const RuleDraft &draft);
    // The 1-based place of the target's rule, or the number of rules + 1.
    int position(const RuleEditorTarget &target) const;
    // Reads the rules from the store again.
    void reload();

Q_SIGNALS:
    void rulesChanged();
    void dragHintChanged();
    void errorMessageChanged();
    void editorChanged();
    void pendingDeleteChanged();

private:
    std::shared_ptr<ClipboardRule> ruleWithId(const QString &id) const;
    void openEditor(RuleEditorTarget target);
    void renumber(const QList<std::shared_ptr<ClipboardRule>> &list);
    std::shared_ptr<ClipboardRule> newRule(const QString &name) const;
    // Saves; on failure undoes the unsaved changes and tells why. Then the
    // list is read from the store. Empty when the save went through.
    QString commit(const QString &failurePrefix);
    void setErrorMessage(const QString &message);

    QPointer<ModelContainer> m_container;
    ModelContext *m_context = nullptr;
    int m_rowHeight;
    RuleListModel *m_rules;
    RulePresetCellModel *m_presets;
    RowReorder *m_drag;
    QString m_errorMessage;
    QPointer<RuleEditorViewModel> m_editor;
    QPointer<ViewHost> m_editorHost;
    std::shared_ptr<ClipboardRule> m_pendingDelete;
};
