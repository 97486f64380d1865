// The weighted search over clips, and the code language guess, over
// histories of 10,000 and 100,000 clips of realistic text, read from a store
// file.
#include <benchmark/benchmark.h>

#include "ClipboardItem.h"
#include "CodeDetector.h"
#include "FuzzySearch.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "PersistenceService.h"

#include <QDir>
#include <QMap>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>

#include <memory>

#include <sys/resource.h>

namespace {

const QStringList &words()
{
    static const QStringList list = QStringLiteral(
        "the of and to in is you that it he was for on are as with his they at be this have from or one had by "
        "word but not what all were we when your can said there use an each which she do how their if will up "
        "other about out many then them these so some her would make like him into time has look two more write "
        "go see number no way could people my than first water been call who oil its now find long down day did "
        "get come made may part meeting notes project release invoice report budget deadline review draft update "
        "customer order account password server database error warning login failed missing file folder config "
        "build test deploy branch commit merge request issue ticket design colour theme window history search "
        "clipboard copy paste snippet rule tag collection preview image screenshot link address phone email "
        "tomorrow monday tuesday friday morning evening office team manager schedule agenda summary question")
        .split(u' ');
    return list;
}

QString sentence(QRandomGenerator &rng, int minWords, int maxWords)
{
    const QStringList &w = words();
    const int n = minWords + rng.bounded(maxWords - minWords + 1);
    QString s;
    for (int i = 0; i < n; ++i) {
        QString word = w[rng.bounded(w.size())];
        if (i == 0)
            word[0] = word[0].toUpper();
        if (i > 0)
            s += rng.bounded(12) == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
        s += word;
    }
    return s + (rng.bounded(5) == 0 ? u'?' : u'.');
}

QString identifier(QRandomGenerator &rng)
{
    const QStringList &w = words();
    QString a = w[rng.bounded(w.size())];
    QString b = w[rng.bounded(w.size())];
    b[0] = b[0].toUpper();
    return a + b;
}

QString codeSnippet(QRandomGenerator &rng)
{
    const QString f = identifier(rng), v = identifier(rng), u = identifier(rng);
    switch (rng.bounded(5)) {
    case 0:
        return QStringLiteral("function %1(%2) {\n  const %3 = %2.map((x) => x * 2);\n  return %3.filter(Boolean);\n}\n")
            .arg(f, v, u);
    case 1:
        return QStringLiteral("def %1(%2):\n    %3 = [x for x in %2 if x]\n    return len(%3)\n").arg(f, v, u);
    case 2:
        return QStringLiteral("SELECT id, %1 FROM %2 WHERE %3 > 10 ORDER BY id DESC;").arg(v, f, u);
    case 3:
        return QStringLiteral("{\"%1\": \"%2\", \"port\": 8080, \"host\": \"localhost:8080\", \"debug\": true}")
            .arg(v, u);
    default:
        return QStringLiteral("curl -s http://localhost:8080/api/%1 | jq '.%2'").arg(f, v);
    }
}

QString link(QRandomGenerator &rng)
{
    static const QStringList hosts{QStringLiteral("github.com"), QStringLiteral("example.com"),
                                   QStringLiteral("docs.example.org"), QStringLiteral("news.example.net"),
                                   QStringLiteral("shop.example.de")};
    return QStringLiteral("https://%1/%2/%3?id=%4")
        .arg(hosts[rng.bounded(hosts.size())], identifier(rng), identifier(rng).toLower())
        .arg(rng.bounded(100000));
}

QString shortValue(QRandomGenerator &rng)
{
    switch (rng.bounded(5)) {
    case 0:
        return identifier(rng).toLower() + QStringLiteral("@example.com");
    case 1:
        return QStringLiteral("+49 30 %1").arg(rng.bounded(1000000, 9999999));
    case 2:
        return QStringLiteral("%1").arg(rng.bounded(100000, 999999));
    case 3:
        return QStringLiteral("ghp_%1%2").arg(rng.generate64(), 0, 16).arg(rng.generate64(), 0, 16);
    default:
        return identifier(rng);
    }
}

QString nonAscii(QRandomGenerator &rng)
{
    static const QStringList texts{
        QStringLiteral("Grüße aus München! Die Lieferung kommt am Freitag zwischen 9 und 12 Uhr."),
        QStringLiteral("Réunion déplacée à mardi, l’ordre du jour est dans le dossier partagé."),
        QStringLiteral("会議は火曜日の午前10時に変更されました。資料は共有フォルダにあります。"),
        QStringLiteral("Done 🎉 thanks everyone 👍🏽 see you at the café"),
        QStringLiteral("Привет! Встреча перенесена на вторник."),
    };
    return texts[rng.bounded(texts.size())] + u' ' + sentence(rng, 3, 10);
}

QString firstLine(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype nl = trimmed.indexOf(u'\n');
    return (nl < 0 ? trimmed : trimmed.left(nl)).left(200);
}

ClipboardItemPtr makeClip(QRandomGenerator &rng)
{
    static const QStringList apps{QStringLiteral("Firefox"), QStringLiteral("Terminal"), QStringLiteral("Slack"),
                                  QStringLiteral("Code"), QStringLiteral("Thunderbird"), QStringLiteral("Files"),
                                  QStringLiteral("LibreOffice Writer"), QStringLiteral("Chromium"),
                                  QStringLiteral("Obsidian"), QStringLiteral("Konsole")};
    ClipboardItem::Values v;
    v.sourceAppName = apps[rng.bounded(apps.size())];
    QString text;
    const int kind = rng.bounded(100);
    if (kind < 35) {
        text = sentence(rng, 4, 40);
    } else if (kind < 50) {
        text = codeSnippet(rng);
    } else if (kind < 65) {
        text = link(rng);
        v.type = ClipboardType::link;
    } else if (kind < 75) {
        text = shortValue(rng);
    } else if (kind < 83) {
        const int paragraphs = 2 + rng.bounded(8);
        for (int p = 0; p < paragraphs; ++p) {
            for (int s = 0, n = 2 + rng.bounded(5); s < n; ++s)
                text += sentence(rng, 6, 25) + u' ';
            text += QStringLiteral("\n\n");
        }
    } else if (kind < 88) {
        text = nonAscii(rng);
    } else if (kind < 92) {
        v.type = ClipboardType::file;
        const QString name = identifier(rng) + QStringLiteral(".pdf");
        text = QStringLiteral("/home/ada/Documents/") + name;
        v.sourceFileName = name;
        v.fileExtension = QStringLiteral("PDF");
    } else if (kind < 96) {
        v.type = ClipboardType::image;
        v.content = QByteArray(2048, '\x7f');
        v.preview = QStringLiteral("Image 1280 × 800");
        v.size = v.content.size();
        if (rng.bounded(2) == 0) {
            v.imageTextContent = sentence(rng, 5, 30);
            v.ocrDetectedColors = QStringList{QStringLiteral("#FF8800")};
            v.ocrDetectedURLs = QStringList{link(rng)};
            v.ocrStatus = QStringLiteral("completed");
        }
    } else if (kind < 99) {
        v.type = ClipboardType::richText;
        const QString plain = sentence(rng, 8, 40);
        v.content = "{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Helvetica;}}\\f0\\fs24 " + plain.toUtf8() + "\\par}";
        v.preview = plain;
        v.size = v.content.size();
    } else {
        for (int i = 0, n = 200 + rng.bounded(400); i < n; ++i)
            text += QStringLiteral("2024-05-01 10:%1:%2 INFO server: request %3 handled in %4 ms\n")
                        .arg(i % 60, 2, 10, QChar(u'0'))
                        .arg(rng.bounded(60), 2, 10, QChar(u'0'))
                        .arg(identifier(rng))
                        .arg(rng.bounded(500));
    }
    if (v.content.isEmpty()) {
        v.content = text.toUtf8();
        v.preview = firstLine(text);
        v.size = v.content.size();
    }
    if (rng.bounded(10) == 0)
        v.tags = QStringList{words()[rng.bounded(words().size())], words()[rng.bounded(words().size())]};
    return std::make_shared<ClipboardItem>(v);
}

// The history of `size` clips in a store file of its own, built once per run.
QString storePath(int size)
{
    static QMap<int, QString> built;
    if (built.contains(size))
        return built[size];
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/bench");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/search-%1.store").arg(size);
    auto container = ModelContainer::open(path, ModelContainer::quillboxSchema());
    ModelContext context(*container);
    QRandomGenerator rng(20240501);
    const QDateTime start(QDate(2022, 1, 1), QTime(0, 0));
    for (int i = 0; i < size; ++i) {
        ClipboardItemPtr clip = makeClip(rng);
        clip->setTimestamp(start.addSecs(qint64(i) * 90));
        context.insert(clip);
        if (i % 10000 == 9999)
            context.save();
    }
    context.save();
    built.insert(size, path);
    return path;
}

// The whole history loaded newest first, as the history window loads it.
struct LoadedHistory {
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<ModelContext> context;
    QList<ClipboardItemPtr> clips;

    explicit LoadedHistory(int size)
    {
        container = ModelContainer::open(storePath(size), ModelContainer::quillboxSchema());
        context = std::make_unique<ModelContext>(*container);
        clips = PersistenceService(*context).fetchAllItems();
    }
};

const QStringList queries{
    QStringLiteral("k"),             // one character
    QStringLiteral("log"),           // three characters
    QStringLiteral("localhost:80"),  // twelve characters
    QStringLiteral("meeting notes"), // two words
    QStringLiteral("e"),             // one character found nearly everywhere
};

// The contents of every clip but images, read in batches (no copy kept).
void BM_ReadContents(benchmark::State &state)
{
    LoadedHistory history(int(state.range(0)));
    QList<ClipboardItemPtr> texts;
    for (const ClipboardItemPtr &clip : history.clips)
        if (clip->clipboardType() != ClipboardType::image)
            texts.append(clip);
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        ClipboardItem::readContents(texts, [&](qsizetype, QByteArrayView content) { bytes += content.size(); });
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_ReadContents)->Arg(100000)->ArgName("clips")->Unit(benchmark::kMillisecond);


// FuzzySearch::search() over the loaded history: every clip scored afresh,
// with the ranges of every hit (the history window searches its index
// instead; bench/history).
void BM_SearchFunction(benchmark::State &state)
{
    LoadedHistory history(int(state.range(1)));
    const QString &query = queries[state.range(0)];
    state.SetLabel(QStringLiteral("\"%1\"").arg(query).toStdString());
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<FuzzySearchResult> results = FuzzySearch::search(query, history.clips);
        hits = results.size();
        benchmark::DoNotOptimize(results.constData());
    }
    state.counters["results"] = double(hits);
}
BENCHMARK(BM_SearchFunction)
    ->ArgsProduct({{1, 4}, {10000, 100000}})
    ->ArgNames({"query", "clips"})
    ->Unit(benchmark::kMillisecond);

// The first FuzzySearch::search() after the history was loaded.
void BM_FirstSearchFunctionAfterLoad(benchmark::State &state)
{
    const int size = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto history = std::make_unique<LoadedHistory>(size);
        state.ResumeTiming();
        benchmark::DoNotOptimize(FuzzySearch::search(QStringLiteral("e"), history->clips).size());
        state.PauseTiming();
        history.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSearchFunctionAfterLoad)->Arg(10000)->Arg(100000)->ArgName("clips")->Unit(benchmark::kMillisecond)->Iterations(3);

// The in-memory history of the language benchmarks.
const QList<ClipboardItemPtr> &history(int size)
{
    static QMap<int, QList<ClipboardItemPtr>> histories;
    auto it = histories.find(size);
    if (it == histories.end()) {
        QRandomGenerator rng(20240501);
        QList<ClipboardItemPtr> clips;
        clips.reserve(size);
        for (int i = 0; i < size; ++i)
            clips.append(makeClip(rng));
        it = histories.insert(size, clips);
    }
    return *it;
}

// The first guess for every clip (nothing remembered yet).
void BM_DetectLanguage(benchmark::State &state)
{
    const QList<ClipboardItemPtr> &clips = history(int(state.range(0)));
    for (auto _ : state)
        for (const ClipboardItemPtr &clip : clips)
            benchmark::DoNotOptimize(CodeDetector::detectLanguage(*clip));
    state.SetItemsProcessed(state.iterations() * clips.size());
}
BENCHMARK(BM_DetectLanguage)->Arg(10000)->ArgName("clips")->Unit(benchmark::kMillisecond);

// Redrawing the list: every answer comes from the memo.
void BM_CachedLanguage(benchmark::State &state)
{
    const QList<ClipboardItemPtr> &clips = history(int(state.range(0)));
    for (const ClipboardItemPtr &clip : clips)
        CodeDetector::cachedLanguage(*clip);
    for (auto _ : state)
        for (const ClipboardItemPtr &clip : clips)
            benchmark::DoNotOptimize(CodeDetector::cachedLanguage(*clip));
    state.SetItemsProcessed(state.iterations() * clips.size());
}
BENCHMARK(BM_CachedLanguage)->Arg(10000)->ArgName("clips")->Unit(benchmark::kMillisecond);

} // namespace
