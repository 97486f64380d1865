#pragma once

#include <QObject>

class SmartCollection;

// Counts the clips a collection draft would hold, and how many of them were
// added by hand. Only the newest draft is answered: `counted` follows with
// its result, at once or from another thread. Main thread only.
class CollectionDraftCounter : public QObject
{
    Q_OBJECT

public:
    struct Result {
        qsizetype matches = 0;  // clips that belong
        qsizetype manual = 0;   // of the clips, those added by hand
        bool operator==(const Result &) const = default;
    };

    using QObject::QObject;

    virtual void count(const SmartCollection &draft) = 0;
    bool isCounting() const { return m_running; }
    // The last answer.
    Result result() const { return m_result; }

Q_SIGNALS:
    void counted();
    void countingChanged();

protected:
    void setResult(const Result &result)
    {
        m_result = result;
        Q_EMIT counted();
    }
    void setRunning(bool running)
    {
        if (running == m_running)
            return;
        m_running = running;
        Q_EMIT countingChanged();
    }

private:
    bool m_running = false;
    Result m_result;
};
