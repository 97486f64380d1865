// Character (grapheme) counting and prefixes over large clip texts.
#include <benchmark/benchmark.h>

#include "Text.h"

namespace {
QString makeText(qsizetype bytes, bool ascii)
{
    const QString unit = ascii ? QStringLiteral("The quick brown fox jumps over the lazy dog. ")
                               : QStringLiteral("Grüße, 世界! 👋🏽 café ");
    QString s;
    while (Text::utf8Length(s) < bytes)
        s += unit;
    return s;
}

void BM_CharacterCount(benchmark::State &state)
{
    const QString text = makeText(state.range(0), state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Text::characterCount(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CharacterCount)->Args({500000, 1})->Args({500000, 0});

void BM_Preview200(benchmark::State &state)
{
    const QString text = makeText(500000, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(Text::trimmed(Text::characterPrefix(text, 200)));
}
BENCHMARK(BM_Preview200);
} // namespace
