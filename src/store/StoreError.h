#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The error every store operation throws: a readable description plus the
// kind of failure, so callers can tell a busy store from an unreadable one.
class StoreError : public std::exception
{
public:
    enum class Kind {
        Failed,        // any other failure of the database or the file system
        Busy,          // another connection holds the database (busy or locked)
        Unreadable,    // not a database, or another program's: not a store of ours at all
        Damaged,       // one of our stores with damaged pages (failed integrity check)
        Constraint,    // a uniqueness or other constraint was violated
        Full,          // the disk (or the file system's quota) is full
        InvalidQuery,  // a fetch that mixes models or cannot be built
    };

    explicit StoreError(const QString &description, Kind kind = Kind::Failed, int sqliteCode = 0);

    const QString &description() const { return m_description; }
    Kind kind() const { return m_kind; }
    int sqliteCode() const { return m_code; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QByteArray m_what;
    Kind m_kind;
    int m_code;
};
