// quillbox-fill-store [--languages-guessed] [--days-old DAYS] STORE CLIPS:
// makes the store file STORE hold the benchmarks' mixed history of CLIPS
// clips (for the measuring scripts), the newest copied now or, with
// --days-old, DAYS days ago. With --languages-guessed its text clips have
// their language guessed, as they have once the program has run over the
// store.
#include "BenchHistory.h"
#include "StoreReader.h"
#include "StoredLanguage.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace {

// The generated texts hold no code: each is guessed as no language.
void guessLanguages(ModelContainer &container)
{
    StoreReader reader(container.path());
    for (qint64 after = 0;;) {
        const auto clips = reader.textClipsWithoutLanguage(after, 10000);
        if (clips.isEmpty())
            return;
        QList<StoredLanguage::Guess> guesses;
        for (const auto &[row, clip] : clips) {
            guesses.append({{container.connection(), {}, row.timestampMs, clip.size, clip.preview, row.row}, QString()});
            after = row.row;
        }
        StoredLanguage::store(guesses);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool guessed = args.removeAll(QStringLiteral("--languages-guessed")) > 0;
    bool ok = true;
    int daysOld = 0;
    if (const qsizetype at = args.indexOf(QStringLiteral("--days-old")); at > 0) {
        daysOld = args.value(at + 1).toInt(&ok);
        ok = ok && daysOld >= 0;
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
    }
    const qint64 clips = ok ? args.value(2).toLongLong(&ok) : 0;
    if (args.size() != 3 || !ok || clips < 0) {
        std::fprintf(stderr, "usage: quillbox-fill-store [--languages-guessed] [--days-old DAYS] STORE CLIPS\n");
        return 2;
    }
    try {
        auto container = ModelContainer::open(args[1], ModelContainer::quillboxSchema());
        benchhistory::fillUpTo(*container, clips, QDateTime::currentDateTime().addDays(-daysOld));
        if (guessed)
            guessLanguages(*container);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(args[1]), error.what());
        return 1;
    }
    return 0;
}
