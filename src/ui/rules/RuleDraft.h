#pragma once

#include "rules/RuleModel.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class ClipboardRule;
class RulePreset;

// The editable copy of a rule that the rule editor works on and hands back to
// the rules pane. A plain value; two drafts are equal when all six fields are.
struct RuleDraft {
    QString name;  // as typed, untrimmed
    bool isEnabled = true;
    bool matchAll = true;
    QList<RuleCondition> conditions;
    QList<RuleAction> actions;
    std::optional<QString> presetID;

    bool operator==(const RuleDraft &) const = default;

    // Empty name, enabled, all conditions, no conditions or actions, no preset.
    static RuleDraft blank();
    // A copy of a stored rule (its decoded lists, or the ones its older
    // single fields give).
    static RuleDraft fromRule(const ClipboardRule &rule);
    // A new rule from a built-in preset: its rule name, all/any, fresh
    // conditions and actions, and its id as the preset.
    static RuleDraft fromPreset(const RulePreset &preset);
    // Writes the draft into a rule: the name trimmed ("Untitled rule" when
    // nothing is left), the switch, all/any, both lists and the preset. Other
    // fields keep their values; nothing is saved.
    void writeTo(ClipboardRule &rule) const;
};

// What opens the rule editor: a fresh id for every opening, the stored rule
// being edited (none for a new rule) and the draft to edit.
struct RuleEditorTarget {
    QUuid id = QUuid::createUuid();
    std::shared_ptr<ClipboardRule> rule;
    RuleDraft draft;
};
