// The sensitive scan, every content detector, link cleaning and web-link
// recognition over one 500,000-byte text and over 10,000 typical clips; the
// token scan also over a long blob that makes it backtrack.
#include <benchmark/benchmark.h>

#include "ContentDetector.h"
#include "Text.h"
#include "WebLink.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {

// Clips of the kinds people copy, in a fixed mix.
QString typicalClip(QRandomGenerator &rng)
{
    static const QStringList prose{
        QStringLiteral("Meeting moved to Tuesday at 10, see the agenda in the shared folder."),
        QStringLiteral("Thanks for the quick reply! I'll send the revised draft tomorrow morning."),
        QStringLiteral("The quick brown fox jumps over the lazy dog."),
        QStringLiteral("Die Lieferung kommt voraussichtlich am Freitag zwischen 9 und 12 Uhr."),
    };
    static const QStringList code{
        QStringLiteral("for (int i = 0; i < n; ++i) {\n    total += values[i];\n}\n"),
        QStringLiteral("def parse(line):\n    key, _, value = line.partition('=')\n    return key.strip(), value\n"),
        QStringLiteral("SELECT id, name FROM users WHERE created_at > NOW() - INTERVAL '7 days';"),
        QStringLiteral("{\"name\": \"quillbox\", \"version\": \"1.2.0\", \"private\": true}"),
    };
    static const QStringList shortValues{
        QStringLiteral("https://www.example.com/articles/2024/05/clipboard-tips?utm_source=newsletter&utm_medium=email"),
        QStringLiteral("https://github.com/example/project/pull/1234"),
        QStringLiteral("example.org/docs/install"),
        QStringLiteral("jo.doe@example.com"),
        QStringLiteral("+49 30 1234567"),
        QStringLiteral("4111 1111 1111 1111"),
        QStringLiteral("482913"),
        QStringLiteral("DE89 3704 0044 0532 0130 00"),
        QStringLiteral("Tr0ub4dor&3"),
        QStringLiteral("ghp_a1B2c3a1B2c3a1B2c3a1B2c3a1B2c3a1B2c3"),
        QStringLiteral("ssh admin@192.168.1.20"),
        QStringLiteral("#3A7BD5"),
        QStringLiteral("/usr/local/share/quillbox/README.md"),
        QStringLiteral("password: correct horse battery staple"),
    };
    const int kind = rng.bounded(10);
    if (kind < 4)
        return prose[rng.bounded(prose.size())];
    if (kind < 6) {
        QString s;
        const int lines = 1 + rng.bounded(6);
        for (int i = 0; i < lines; ++i)
            s += code[rng.bounded(code.size())];
        return s;
    }
    return shortValues[rng.bounded(shortValues.size())];
}

const QStringList &typicalClips()
{
    static const QStringList clips = [] {
        QRandomGenerator rng(20240517);
        QStringList list;
        for (int i = 0; i < 10000; ++i)
            list.append(typicalClip(rng));
        return list;
    }();
    return clips;
}

// A 500,000-byte paste: prose, code and a few links, with no secret in it, so
// every detector has to read all of it.
const QString &largeText()
{
    static const QString text = [] {
        QRandomGenerator rng(7);
        QString s;
        while (Text::utf8Length(s) < 500000) {
            QString clip = typicalClip(rng);
            if (ContentDetector::isSensitive(clip))
                continue;
            s += clip;
            s += u'\n';
        }
        return s;
    }();
    return text;
}

// A token on the line after a 500,000-character blob that also begins "eyJ":
// the token pattern backtracks over the whole blob before it reaches the token.
const QString &tokenAfterBlob()
{
    static const QString text = []() -> QString {
        const QString chunk = QStringLiteral("eyJkYXRhIjoiQUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVoiLCJu");
        return chunk.repeated(500000 / chunk.size() + 1).left(500000)
               + QStringLiteral("\neyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0");
    }();
    return text;
}

qsizetype totalBytes(const QStringList &clips)
{
    qsizetype n = 0;
    for (const QString &c : clips)
        n += Text::utf8Length(c);
    return n;
}

template <typename F>
void overLarge(benchmark::State &state, F &&f)
{
    const QString &text = largeText();
    for (auto _ : state)
        f(text);
    state.SetBytesProcessed(state.iterations() * Text::utf8Length(text));
}

template <typename F>
void overClips(benchmark::State &state, F &&f)
{
    const QStringList &clips = typicalClips();
    for (auto _ : state)
        for (const QString &c : clips)
            f(c);
    state.SetBytesProcessed(state.iterations() * totalBytes(clips));
    state.SetItemsProcessed(state.iterations() * clips.size());
}

const bool registered = [] {
    auto sensitive = [](const QString &t) { benchmark::DoNotOptimize(ContentDetector::isSensitive(t)); };
    benchmark::RegisterBenchmark("SensitiveScan/large500KB", [=](benchmark::State &s) { overLarge(s, sensitive); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SensitiveScan/clips10k", [=](benchmark::State &s) { overClips(s, sensitive); })
        ->Unit(benchmark::kMillisecond);

    auto overTokenAfterBlob = [](auto f) {
        return [=](benchmark::State &state) {
            for (auto _ : state)
                f(tokenAfterBlob());
        };
    };
    benchmark::RegisterBenchmark("SensitiveScan/tokenAfterBlob500K", overTokenAfterBlob(sensitive))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Detect/jwt/tokenAfterBlob500K", overTokenAfterBlob([](const QString &t) {
        benchmark::DoNotOptimize(ContentDetector::detect(DetectorKind::jwt, t));
    }))->Unit(benchmark::kMillisecond);

    for (const DetectorKind kind : DetectorKind::allCases()) {
        auto detect = [kind](const QString &t) { benchmark::DoNotOptimize(ContentDetector::detect(kind, t)); };
        const std::string name = "Detect/" + kind.rawValue().toStdString();
        benchmark::RegisterBenchmark((name + "/large500KB").c_str(),
                                     [=](benchmark::State &s) { overLarge(s, detect); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/clips10k").c_str(), [=](benchmark::State &s) { overClips(s, detect); })
            ->Unit(benchmark::kMillisecond);
    }

    auto strip = [](const QString &t) { benchmark::DoNotOptimize(ContentDetector::stripTrackingParameters(t)); };
    benchmark::RegisterBenchmark("StripTracking/large500KB", [=](benchmark::State &s) { overLarge(s, strip); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StripTracking/clips10k", [=](benchmark::State &s) { overClips(s, strip); })
        ->Unit(benchmark::kMillisecond);

    auto webLink = [](const QString &t) { benchmark::DoNotOptimize(WebLink::isWebLink(t)); };
    benchmark::RegisterBenchmark("IsWebLink/large500KB", [=](benchmark::State &s) { overLarge(s, webLink); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IsWebLink/clips10k", [=](benchmark::State &s) { overClips(s, webLink); })
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
