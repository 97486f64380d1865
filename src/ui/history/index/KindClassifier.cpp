#include "KindClassifier.h"

#include "platform/base/Threads.h"

#include "analysis/CodeDetector.h"
#include "ui/clips/ContentKindCache.h"
#include "platform/base/Diagnostics.h"
#include "ui/clips/ItemDisplay.h"
#include "store/StoreError.h"
#include "store/StoreReader.h"

#include <QHash>
#include <QPointer>

namespace {

// Rows read per query.
constexpr qsizetype kBatchRows = 2048;

struct Pending {
    QUuid id;
    quint64 revision = 0;
    ClipboardType type = ClipboardType::plainText;
    qint64 row = 0;
    bool isCode = false;
    bool done = false;
};

} // namespace

struct KindClassifier::Job {
    quint64 generation = 0;
    std::vector<Pending> pending;
    QHash<QString, QList<std::pair<qint64, qsizetype>>> rowsByStore;
    std::atomic<bool> cancelled = false;
    std::atomic<bool> complete = false;
    QString error;
    std::thread thread;

    // Reads and guesses on the job's thread; touches no clip.
    void run()
    {
        try {
            for (auto it = rowsByStore.begin(); it != rowsByStore.end() && !cancelled; ++it) {
                StoreReader reader(it.key());
                const QList<std::pair<qint64, qsizetype>> &rows = it.value();
                for (qsizetype from = 0; from < rows.size() && !cancelled; from += kBatchRows) {
                    reader.readLazyBatch(ClipboardItem::schema(), ClipboardItem::Content, rows.mid(from, kBatchRows),
                                         [this](qsizetype i, QByteArrayView bytes) {
                                             Pending &p = pending[size_t(i)];
                                             const std::optional<QString> text =
                                                 ClipboardItem::contentAsString(p.type, bytes.toByteArray());
                                             p.isCode = text && CodeDetector::detectFromContent(*text).has_value();
                                             p.done = true;
                                         });
                }
            }
        } catch (const StoreError &e) {
            error = e.description();
        }
        complete = true;
    }
};

KindClassifier::KindClassifier(QObject *parent) : QObject(parent) {}

KindClassifier::~KindClassifier() { stop(); }

std::optional<QBContentKind> KindClassifier::kindWithoutContent(const ClipboardItem &item)
{
    const ClipboardType type = item.clipboardType();
    if (type != ClipboardType::plainText && type != ClipboardType::richText)
        return ContentKindCache::classify(item, {});
    // A large clip is judged by its preview, a named file by its name.
    if (item.size() > ItemDisplay::maxDecodedSize)
        return ContentKindCache::shared().kind(item);
    const bool named = (item.fileExtension() && CodeDetector::detectFromExtension(*item.fileExtension()))
                       || (item.sourceFileName() && CodeDetector::detectFromFilename(*item.sourceFileName()));
    if (named)
        return QBContentKind(QBContentKind::code);
    return std::nullopt;
}

bool KindClassifier::classify(const QList<ClipboardItemPtr> &items)
{
    stop();
    ContentKindCache &cache = ContentKindCache::shared();
    auto job = std::make_unique<Job>();
    for (const ClipboardItemPtr &item : items) {
        if (!item || cache.known(*item))
            continue;
        if (const std::optional<QBContentKind> kind = kindWithoutContent(*item)) {
            cache.remember(*item, *kind);
            continue;
        }
        const PersistentModel::StoredLocation location = item->storedLocation(ClipboardItem::Content);
        if (location.isNull()) {
            cache.kind(*item);  // the content is in memory already
            continue;
        }
        job->rowsByStore[location.path].append({location.row, qsizetype(job->pending.size())});
        job->pending.push_back({item->id(), item->revision(), item->clipboardType(), location.row});
    }
    if (job->pending.empty())
        return true;
    job->generation = ++m_generation;
    Job *running = job.get();
    QPointer<KindClassifier> self(this);
    const quint64 generation = job->generation;
    job->thread = std::thread([running, self, generation] {
        Threads::yieldToTheMainThread();
        running->run();
        if (running->cancelled)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation] {
                if (self && self->m_job && self->m_job->generation == generation) {
                    self->finishNow();
                    Q_EMIT self->finished();
                }
            },
            Qt::QueuedConnection);
    });
    m_job = std::move(job);
    return false;
}

void KindClassifier::finishNow()
{
    if (!m_job)
        return;
    std::unique_ptr<Job> job = std::move(m_job);
    job->thread.join();
    take(*job);
}

// Puts the kinds of a finished job in the cache, under the revisions they were
// read at (a clip changed meanwhile is guessed again when next asked).
void KindClassifier::take(Job &job)
{
    if (!job.error.isEmpty())
        Diagnostics::print(QStringLiteral("⚠️ Could not read clip contents for their kinds: ") + job.error);
    ContentKindCache &cache = ContentKindCache::shared();
    for (const Pending &p : job.pending) {
        if (p.done)
            cache.remember(p.id, p.revision, QBContentKind(p.isCode ? QBContentKind::code : QBContentKind::text));
    }
}

void KindClassifier::stop()
{
    if (!m_job)
        return;
    m_job->cancelled = true;
    m_job->thread.join();
    m_job.reset();
}
