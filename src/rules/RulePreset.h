#pragma once

#include "RuleModel.h"

// A built-in rule template. conditions() and actions() build new lists with
// fresh ids on every call, so rules made from one preset share no ids.
class RulePreset
{
public:
    QString id;         // stored in rules as presetID
    QString title;      // tile title
    QString ruleName;   // name of a rule made from the preset
    QString subtitle;   // tile subtitle
    DetectorGlyph symbol;
    RuleTint tint;
    bool matchAll = true;

    QList<RuleCondition> conditions() const;
    QList<RuleAction> actions() const;

    // Presets are identified by their id.
    bool operator==(const RulePreset &other) const { return id == other.id; }

    // The nine presets, in tile order.
    static const QList<RulePreset> &all();
    // The preset with exactly this id.
    static std::optional<RulePreset> preset(const std::optional<QString> &id);

private:
    QList<DetectorKind> m_detectors;
    QList<RuleAction> m_actions;  // templates; ids are made anew per call

    friend struct RulePresetTable;
};
