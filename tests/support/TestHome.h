#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace qbtest {

// A fresh home folder of the process in the temporary folder, removed with
// this object: HOME and the XDG folders point into it, so settings, the
// store and every other file land there.
class IsolatedHome
{
public:
    explicit IsolatedHome(const QString &prefix = QStringLiteral("quillbox-test"))
        : m_dir(QDir::tempPath() + u'/' + prefix + QStringLiteral("-XXXXXX"))
    {
        if (!m_dir.isValid())
            return;
        const QByteArray h = m_dir.path().toUtf8();
        qputenv("HOME", h);
        qputenv("XDG_CONFIG_HOME", h + "/.config");
        qputenv("XDG_DATA_HOME", h + "/.local/share");
        qputenv("XDG_CACHE_HOME", h + "/.cache");
        qputenv("XDG_STATE_HOME", h + "/.local/state");
    }
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace qbtest
