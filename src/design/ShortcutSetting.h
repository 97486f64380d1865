#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppSettings;

// The hotkeys the user can record, one settings pair each.
enum class SettingsShortcutField { global, plainPaste, sequenceCopy, sequencePaste };

namespace SettingsShortcutFields {
QString rawValue(SettingsShortcutField field);
std::optional<SettingsShortcutField> fromRawValue(QStringView raw);
} // namespace SettingsShortcutFields

// Which one of a set of hotkey rows records, if any: starting one stops any
// other, and a late stop from one row never ends another's recording.
class ShortcutRecordingGroup : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<SettingsShortcutField> field() const { return m_field; }
    void setField(std::optional<SettingsShortcutField> field);
    bool isRecording(SettingsShortcutField field) const { return m_field == field; }
    // On: `field` records. Off: nothing records, if `field` did.
    void setRecording(SettingsShortcutField field, bool on);

Q_SIGNALS:
    void fieldChanged();

private:
    std::optional<SettingsShortcutField> m_field;
};

// One recordable hotkey over the shared settings: its key caps, whether its
// row records (in its group), and the two ways to change it.
class ShortcutSetting : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the view model of the window that shows it.")
    Q_PROPERTY(QString field READ fieldName CONSTANT)
    Q_PROPERTY(quint32 keyCode READ keyCode NOTIFY shortcutChanged)
    Q_PROPERTY(quint32 modifiers READ modifiers NOTIFY shortcutChanged)
    Q_PROPERTY(QStringList keyParts READ keyParts NOTIFY shortcutChanged)
    Q_PROPERTY(bool recording READ isRecording WRITE setRecording NOTIFY recordingChanged)
    // Why the last recorded combination was not taken; empty when it was,
    // and again once a new recording starts or the hotkey changes.
    Q_PROPERTY(QString registrationError READ registrationError NOTIFY registrationErrorChanged)
public:
    ShortcutSetting(SettingsShortcutField field, AppSettings &settings, ShortcutRecordingGroup &group,
                    QObject *parent = nullptr);

    SettingsShortcutField field() const { return m_field; }
    QString fieldName() const { return SettingsShortcutFields::rawValue(m_field); }
    quint32 keyCode() const;
    quint32 modifiers() const;
    QStringList keyParts() const;
    quint32 defaultKeyCode() const;
    quint32 defaultModifiers() const;

    bool isRecording() const;
    void setRecording(bool on);
    QString registrationError() const { return m_registrationError; }

    // A recorded shortcut: key code and modifiers stored together, then the
    // recording ends. A combination that cannot be registered (another of
    // the hotkeys has it, or another program holds it) is not stored: the
    // old shortcut stays, and registrationError says why.
    Q_INVOKABLE void record(quint32 keyCode, quint32 modifiers);
    // Why `field` cannot take a combination, or empty when it can: it is
    // another hotkey's (named by its title), or the display refuses the grab
    // (tried at once). The field's own current combination is always fine.
    static QString registrationProblem(SettingsShortcutField field, const AppSettings &settings, quint32 keyCode,
                                       quint32 modifiers);
    // Stops whatever row records, then stores the defaults (also when they
    // are already in force).
    Q_INVOKABLE void resetToDefault();

Q_SIGNALS:
    void shortcutChanged();
    void recordingChanged();
    void registrationErrorChanged();

private:
    void store(quint32 keyCode, quint32 modifiers);
    void setRegistrationError(const QString &error);

    SettingsShortcutField m_field;
    QPointer<AppSettings> m_settings;
    ShortcutRecordingGroup &m_group;
    bool m_wasRecording = false;
    QString m_registrationError;
};
