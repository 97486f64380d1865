#include "ShortcutSetting.h"

#include "AppSettings.h"
#include "ShortcutRecorderEngine.h"

namespace {
struct FieldInfo {
    SettingsShortcutField field;
    const char *raw;
    quint32 defaultKeyCode;
    quint32 defaultModifiers;
};

constexpr FieldInfo kFields[] = {
    {SettingsShortcutField::global, "global", 49, 768},
    {SettingsShortcutField::plainPaste, "plainPaste", 9, 768},
    {SettingsShortcutField::sequenceCopy, "sequenceCopy", 8, 4352},
    {SettingsShortcutField::sequencePaste, "sequencePaste", 9, 4352},
};

const FieldInfo &info(SettingsShortcutField field) { return kFields[int(field)]; }
} // namespace

QString SettingsShortcutFields::rawValue(SettingsShortcutField field) { return QString::fromLatin1(info(field).raw); }

std::optional<SettingsShortcutField> SettingsShortcutFields::fromRawValue(QStringView raw)
{
    for (const FieldInfo &f : kFields)
        if (raw == QLatin1String(f.raw))
            return f.field;
    return std::nullopt;
}

// ---- ShortcutRecordingGroup ----

void ShortcutRecordingGroup::setField(std::optional<SettingsShortcutField> field)
{
    if (m_field == field)
        return;
    m_field = field;
    Q_EMIT fieldChanged();
}

void ShortcutRecordingGroup::setRecording(SettingsShortcutField field, bool on)
{
    if (on)
        setField(field);
    else if (m_field == field)
        setField(std::nullopt);
}

// ---- ShortcutSetting ----

ShortcutSetting::ShortcutSetting(SettingsShortcutField field, AppSettings &settings, ShortcutRecordingGroup &group,
                                 QObject *parent)
    : QObject(parent), m_field(field), m_settings(&settings), m_group(group)
{
    const auto changed = [this] { Q_EMIT shortcutChanged(); };
    switch (field) {
    case SettingsShortcutField::global:
        connect(&settings, &AppSettings::shortcutKeyCodeChanged, this, changed);
        connect(&settings, &AppSettings::shortcutModifiersChanged, this, changed);
        break;
    case SettingsShortcutField::plainPaste:
        connect(&settings, &AppSettings::plainPasteKeyCodeChanged, this, changed);
        connect(&settings, &AppSettings::plainPasteModifiersChanged, this, changed);
        break;
    case SettingsShortcutField::sequenceCopy:
        connect(&settings, &AppSettings::sequentialCopyKeyCodeChanged, this, changed);
        connect(&settings, &AppSettings::sequentialCopyModifiersChanged, this, changed);
        break;
    case SettingsShortcutField::sequencePaste:
        connect(&settings, &AppSettings::sequentialPasteKeyCodeChanged, this, changed);
        connect(&settings, &AppSettings::sequentialPasteModifiersChanged, this, changed);
        break;
    }
    m_wasRecording = isRecording();
    connect(&group, &ShortcutRecordingGroup::fieldChanged, this, [this] {
        if (isRecording() != m_wasRecording) {
            m_wasRecording = isRecording();
            Q_EMIT recordingChanged();
        }
    });
}

quint32 ShortcutSetting::keyCode() const
{
    if (!m_settings)
        return defaultKeyCode();
    switch (m_field) {
    case SettingsShortcutField::global:
        return m_settings->shortcutKeyCode();
    case SettingsShortcutField::plainPaste:
        return m_settings->plainPasteKeyCode();
    case SettingsShortcutField::sequenceCopy:
        return m_settings->sequentialCopyKeyCode();
    case SettingsShortcutField::sequencePaste:
        return m_settings->sequentialPasteKeyCode();
    }
    return 0;
}

quint32 ShortcutSetting::modifiers() const
{
    if (!m_settings)
        return defaultModifiers();
    switch (m_field) {
    case SettingsShortcutField::global:
        return m_settings->shortcutModifiers();
    case SettingsShortcutField::plainPaste:
        return m_settings->plainPasteModifiers();
    case SettingsShortcutField::sequenceCopy:
        return m_settings->sequentialCopyModifiers();
    case SettingsShortcutField::sequencePaste:
        return m_settings->sequentialPasteModifiers();
    }
    return 0;
}

QStringList ShortcutSetting::keyParts() const { return ShortcutRecorderEngine::keyParts(keyCode(), modifiers()); }

quint32 ShortcutSetting::defaultKeyCode() const { return info(m_field).defaultKeyCode; }

quint32 ShortcutSetting::defaultModifiers() const { return info(m_field).defaultModifiers; }

bool ShortcutSetting::isRecording() const { return m_group.isRecording(m_field); }

void ShortcutSetting::setRecording(bool on) { m_group.setRecording(m_field, on); }

void ShortcutSetting::store(quint32 keyCode, quint32 modifiers)
{
    if (!m_settings)
        return;
    switch (m_field) {
    case SettingsShortcutField::global:
        m_settings->setShortcut(keyCode, modifiers);
        break;
    case SettingsShortcutField::plainPaste:
        m_settings->setPlainPasteShortcut(keyCode, modifiers);
        break;
    case SettingsShortcutField::sequenceCopy:
        m_settings->setSequentialCopyShortcut(keyCode, modifiers);
        break;
    case SettingsShortcutField::sequencePaste:
        m_settings->setSequentialPasteShortcut(keyCode, modifiers);
        break;
    }
}

void ShortcutSetting::record(quint32 keyCode, quint32 modifiers)
{
    store(keyCode, modifiers);
    setRecording(false);
}

void ShortcutSetting::resetToDefault()
{
    m_group.setField(std::nullopt);
    store(defaultKeyCode(), defaultModifiers());
}
