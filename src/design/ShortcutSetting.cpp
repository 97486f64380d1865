#include "ShortcutSetting.h"

#include "settings/AppSettings.h"
#include "platform/HotkeyService.h"
#include "ShortcutRecorderEngine.h"

namespace {
struct FieldInfo {
    SettingsShortcutField field;
    const char *raw;
    AppSettings::Hotkey defaults;
    const char *title;  // as the Shortcuts page names it
};

constexpr FieldInfo kFields[] = {
    {SettingsShortcutField::global, "global", AppSettings::defaultShortcut, "Open Quillbox"},
    {SettingsShortcutField::plainPaste, "plainPaste", AppSettings::defaultPlainPasteShortcut, "Paste as plain text"},
    {SettingsShortcutField::sequenceCopy, "sequenceCopy", AppSettings::defaultSequentialCopyShortcut,
     "Add selection to stack"},
    {SettingsShortcutField::sequencePaste, "sequencePaste", AppSettings::defaultSequentialPasteShortcut,
     "Paste next from stack"},
};

const FieldInfo &info(SettingsShortcutField field) { return kFields[int(field)]; }

struct Keys {
    quint32 keyCode;
    quint32 modifiers;
    bool operator==(const Keys &) const = default;
};

Keys storedKeys(SettingsShortcutField field, const AppSettings &settings)
{
    switch (field) {
    case SettingsShortcutField::global:
        return {settings.shortcutKeyCode(), settings.shortcutModifiers()};
    case SettingsShortcutField::plainPaste:
        return {settings.plainPasteKeyCode(), settings.plainPasteModifiers()};
    case SettingsShortcutField::sequenceCopy:
        return {settings.sequentialCopyKeyCode(), settings.sequentialCopyModifiers()};
    case SettingsShortcutField::sequencePaste:
        return {settings.sequentialPasteKeyCode(), settings.sequentialPasteModifiers()};
    }
    return {};
}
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
    // A hotkey stored by any way (another page, the onboarding, a reset) is
    // in force: what the last refused recording said is over.
    const auto changed = [this] {
        setRegistrationError(QString());
        Q_EMIT shortcutChanged();
    };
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
            if (m_wasRecording)
                setRegistrationError(QString());
            Q_EMIT recordingChanged();
        }
    });
}

quint32 ShortcutSetting::keyCode() const
{
    return m_settings ? storedKeys(m_field, *m_settings).keyCode : defaultKeyCode();
}

quint32 ShortcutSetting::modifiers() const
{
    return m_settings ? storedKeys(m_field, *m_settings).modifiers : defaultModifiers();
}

QStringList ShortcutSetting::keyParts() const { return ShortcutRecorderEngine::keyParts(keyCode(), modifiers()); }

quint32 ShortcutSetting::defaultKeyCode() const { return info(m_field).defaults.keyCode; }

quint32 ShortcutSetting::defaultModifiers() const { return info(m_field).defaults.modifiers; }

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

QString ShortcutSetting::registrationProblem(SettingsShortcutField field, const AppSettings &settings, quint32 keyCode,
                                             quint32 modifiers)
{
    const Keys keys{keyCode, modifiers};
    if (storedKeys(field, settings) == keys)
        return {};
    const QString shown = AppSettings::hotkeyDisplayString(modifiers, keyCode);
    for (const FieldInfo &other : kFields)
        if (other.field != field && storedKeys(other.field, settings) == keys)
            return QStringLiteral("%1 could not be registered: “%2” uses it.")
                .arg(shown, QString::fromUtf8(other.title));
    switch (HotkeyService::shared().probe(keyCode, modifiers)) {
    case HotkeyService::Status::AlreadyGrabbed:
        return QStringLiteral("%1 could not be registered: another program uses it.").arg(shown);
    case HotkeyService::Status::InvalidKey:
        return QStringLiteral("%1 could not be registered: this keyboard has no such key.").arg(shown);
    case HotkeyService::Status::Ok:
    case HotkeyService::Status::Unavailable:  // no display: kept for when there is one
        break;
    }
    return {};
}

void ShortcutSetting::setRegistrationError(const QString &error)
{
    if (m_registrationError == error)
        return;
    m_registrationError = error;
    Q_EMIT registrationErrorChanged();
}

void ShortcutSetting::record(quint32 keyCode, quint32 modifiers)
{
    setRegistrationError(m_settings ? registrationProblem(m_field, *m_settings, keyCode, modifiers) : QString());
    if (m_registrationError.isEmpty())
        store(keyCode, modifiers);
    setRecording(false);
}

void ShortcutSetting::resetToDefault()
{
    m_group.setField(std::nullopt);
    setRegistrationError(QString());
    store(defaultKeyCode(), defaultModifiers());
}
