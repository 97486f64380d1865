#include "CodeColorCache.h"

#include <QCryptographicHash>

namespace {

struct Cache {
    QHash<CodeColorCache::Key, CodeColorRuns> runs;
    QList<CodeColorCache::Key> order;   // least recently used first

    void touch(const CodeColorCache::Key &key)
    {
        order.removeAll(key);
        order.append(key);
    }
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

CodeColorCache::Key CodeColorCache::Key::forText(QStringView text, std::optional<CodeLanguage> language)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    return {QCryptographicHash::hash(bytes, QCryptographicHash::Sha256), language};
}

std::optional<CodeColorRuns> CodeColorCache::get(const Key &key)
{
    Cache &c = cache();
    const auto it = c.runs.constFind(key);
    if (it == c.runs.cend())
        return std::nullopt;
    c.touch(key);
    return *it;
}

void CodeColorCache::store(const CodeColorRuns &runs, const Key &key)
{
    Cache &c = cache();
    c.runs.insert(key, runs);
    c.touch(key);
    while (c.order.size() > capacity)
        c.runs.remove(c.order.takeFirst());
}

void CodeColorCache::clear()
{
    cache().runs.clear();
    cache().order.clear();
}

QList<CodeColorCache::Key> CodeColorCache::order() { return cache().order; }

size_t CodeColorCache::qHash(const Key &key, size_t seed)
{
    return qHashMulti(seed, key.digest, key.language ? int(key.language->value()) : -1);
}
