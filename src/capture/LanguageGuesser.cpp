#include "LanguageGuesser.h"

#include "store/ClipboardItem.h"
#include "analysis/CodeDetector.h"
#include "platform/base/Diagnostics.h"
#include "store/ModelContainer.h"
#include "store/StoreError.h"
#include "store/StoreReader.h"

namespace {

bool isText(ClipboardType type) { return type == ClipboardType::plainText || type == ClipboardType::richText; }

QString guessed(const ClipboardItem::Values &values)
{
    const std::optional<CodeLanguage> language = CodeDetector::detectLanguage(ClipboardItem(values));
    return language ? language->rawValue() : QStringLiteral("");
}

} // namespace

LanguageGuesser::LanguageGuesser(ModelContainer &container, std::function<bool()> busy, QObject *parent)
    : QObject(parent), m_container(container), m_busy(std::move(busy))
{
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(writeDelayMs);
    connect(&m_writeTimer, &QTimer::timeout, this, &LanguageGuesser::write);
    m_backlogTimer.setSingleShot(true);
    m_backlogTimer.setInterval(backlogPauseMs);
    connect(&m_backlogTimer, &QTimer::timeout, this, &LanguageGuesser::startBacklogTurn);
}

LanguageGuesser::~LanguageGuesser()
{
    *m_stop = true;
    m_worker.clear();
    m_worker.waitForDone();
    m_writer.waitForDone();
}

void LanguageGuesser::guess(const ClipboardItem &item)
{
    const ClipboardType type = item.clipboardType();
    if (!isText(type))
        return;
    // A detached copy of what the guess reads.
    ClipboardItem::Values values;
    values.type = type;
    values.size = item.size();
    values.preview = item.preview();
    values.fileExtension = item.fileExtension();
    values.sourceFileName = item.sourceFileName();
    if (values.size <= CodeDetector::maxContentBytes)
        values.content = item.content();
    ++m_underWay;
    m_worker.start([this, values, target = StoredLanguage::targetOf(m_container, item)] {
        const StoredLanguage::Guess guess{target, guessed(values)};
        QMetaObject::invokeMethod(
            this,
            [this, guess] {
                --m_underWay;
                found({guess});
            },
            Qt::QueuedConnection);
    });
}

void LanguageGuesser::found(const QList<StoredLanguage::Guess> &guesses)
{
    m_found.append(guesses);
    if (!m_found.isEmpty() && !m_writeTimer.isActive())
        m_writeTimer.start();
}

void LanguageGuesser::write()
{
    if (m_found.isEmpty())
        return;
    // Capture's own writes come first.
    if (m_busy()) {
        m_writeTimer.start();
        return;
    }
    // Off the main thread: the write may wait for another writer (the
    // retention clean-up's transactions).
    ++m_writing;
    m_writer.start([this, guesses = std::exchange(m_found, {})] {
        try {
            StoredLanguage::store(guesses);
        } catch (const StoreError &e) {
            // Guessed again by whoever needs them.
            Diagnostics::print(QStringLiteral("Failed to store the languages of clips: ") + e.description());
        }
        QMetaObject::invokeMethod(this, [this] { --m_writing; }, Qt::QueuedConnection);
    });
}

void LanguageGuesser::guessStoredClips()
{
    if (m_backlog)
        return;
    m_backlog = true;
    m_backlogAfter = 0;
    if (!m_backlogUnderWay)
        m_backlogTimer.start();
}

void LanguageGuesser::copyComing()
{
    *m_stop = true;
    if (m_backlogTimer.isActive())
        m_backlogTimer.start();  // the pause counts from the copy
}

void LanguageGuesser::startBacklogTurn()
{
    if (!m_backlog || m_backlogUnderWay)
        return;
    if (m_busy()) {
        m_backlogTimer.start();
        return;
    }
    *m_stop = false;
    m_backlogUnderWay = true;
    m_worker.start([this, after = m_backlogAfter, path = m_container.path(), connection = std::weak_ptr(m_container.connection()),
                    stop = m_stop] {
        QList<StoredLanguage::Guess> guesses;
        qint64 last = after;
        bool more = false;
        try {
            StoreReader reader(path);
            const auto clips = reader.textClipsWithoutLanguage(after, backlogBatch);
            more = clips.size() == backlogBatch;
            // Larger texts are guessed from their preview: their content is not read.
            QList<std::pair<qint64, qsizetype>> small;
            for (qsizetype i = 0; i < clips.size(); ++i)
                if (clips[i].second.size <= CodeDetector::maxContentBytes)
                    small.append({clips[i].first.row, i});
            QList<QByteArray> contents(clips.size());
            reader.readLazyBatch(ClipboardItem::schema(), ClipboardItem::Content, small,
                                 [&](qsizetype index, QByteArrayView bytes) { contents[index] = bytes.toByteArray(); });
            for (qsizetype i = 0; i < clips.size(); ++i) {
                if (*stop) {
                    more = true;
                    break;
                }
                const auto &[row, clip] = clips[i];
                ClipboardItem::Values values;
                values.type = ClipboardTypes::fromRawValue(clip.type).value_or(ClipboardType::plainText);
                values.size = clip.size;
                values.preview = clip.preview;
                values.fileExtension = clip.fileExtension;
                values.sourceFileName = clip.sourceFileName;
                values.content = contents[i];
                StoredLanguage::Target target{connection, {}, row.timestampMs, clip.size, clip.preview, row.row};
                guesses.append({target, guessed(values)});
                last = row.row;
            }
        } catch (const StoreError &e) {
            Diagnostics::print(QStringLiteral("Failed to read the clips without a language: ") + e.description());
            more = false;
        }
        QMetaObject::invokeMethod(
            this,
            [this, guesses, last, more] {
                Diagnostics::print(QStringLiteral("🔤 Languages guessed for %1 stored clips%2")
                                       .arg(guesses.size())
                                       .arg(more ? QStringLiteral(", more to come") : QString()));
                m_backlogUnderWay = false;
                m_backlogAfter = last;
                m_backlog = more;
                found(guesses);
                if (m_backlog)
                    m_backlogTimer.start();
            },
            Qt::QueuedConnection);
    });
}

bool LanguageGuesser::isIdle() const
{
    return m_underWay == 0 && m_writing == 0 && m_found.isEmpty() && !m_backlog && !m_backlogUnderWay;
}
