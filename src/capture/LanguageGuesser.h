#pragma once

#include "platform/base/Workers.h"
#include "store/StoredLanguage.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class ClipboardItem;
class ModelContainer;

// Guesses the language of text clips and stores it with them, so that
// nothing later (the statistics) has to read their text again. Guesses are
// made on a thread of their own, after the clip is stored,
// and written in one store update once capture is idle, off the main thread
// (a clip changed or
// deleted meanwhile keeps no guess). It also works through the clips stored
// without a guess, a batch per idle turn, and stops at once when a copy
// comes. Main thread only (but for its worker).
class LanguageGuesser : public QObject
{
    Q_OBJECT
public:
    static constexpr int writeDelayMs = 200;    // after a guess, before writing
    static constexpr int backlogBatch = 300;    // stored clips guessed per turn
    static constexpr int backlogPauseMs = 1000; // between two turns

    // `busy` tells whether capture is at work: nothing is written then.
    LanguageGuesser(ModelContainer &container, std::function<bool()> busy, QObject *parent = nullptr);
    ~LanguageGuesser() override;

    // Guesses the language of a stored clip (text clips only).
    void guess(const ClipboardItem &item);
    // Guesses the stored text clips that have no language, a batch per turn,
    // until none is left.
    void guessStoredClips();
    // A copy is coming: the stored clips wait until capture is idle again.
    void copyComing();

    // Whether no guess is under way or waits to be written, and no stored
    // clip waits for its turn.
    bool isIdle() const;

private:
    void found(const QList<StoredLanguage::Guess> &guesses);
    void write();
    void startBacklogTurn();

    ModelContainer &m_container;
    std::function<bool()> m_busy;
    QList<StoredLanguage::Guess> m_found;
    int m_underWay = 0;  // guesses handed to the worker, not yet back
    QTimer m_writeTimer;
    QTimer m_backlogTimer;
    bool m_backlog = false;         // stored clips still to guess
    bool m_backlogUnderWay = false;
    qint64 m_backlogAfter = 0;      // the stored clips up to this row are done
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
    // Last: its work ends before the rest goes. Behind the rest of the
    // session, not at idle priority: on a busy machine such a thread waits
    // minutes for a processor, and quitting waits for it to stop.
    Workers::Serial m_worker{Workers::Pool::Last};
    // Writes the guesses, at the main thread's priority: the store's lock
    // is not held behind the rest of the session.
    Workers::Serial m_writer{Workers::Pool::Waited};
    int m_writing = 0;  // writes handed to m_writer, not yet done
};
