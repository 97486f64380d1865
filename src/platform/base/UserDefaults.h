#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// The user defaults: one key per setting in QSettings (organisation and
// application "Quillbox"). A missing key reads as false or nothing; a number
// read gives nothing for a value of another kind, so that callers fall back
// to their default.
class UserDefaults
{
public:
    static UserDefaults &standard();

    bool contains(const QString &key) const;
    QVariant object(const QString &key) const;

    bool boolValue(const QString &key) const;
    // A stored whole number (or integral text, as numbers read back from the
    // file come); nothing for a missing key, a bool, a fraction or a word.
    std::optional<qint64> integer(const QString &key) const;
    // A stored number (or integral text, as numbers read back from the file
    // come) that fits 32 bits unsigned; nothing for anything else.
    std::optional<quint32> unsignedInt32(const QString &key) const;
    double doubleValue(const QString &key) const;
    std::optional<QString> string(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
    std::optional<QStringList> stringArray(const QString &key) const;

    void set(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void sync();
    // Removes every key (tests).
    void clear();

private:
    UserDefaults();
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
