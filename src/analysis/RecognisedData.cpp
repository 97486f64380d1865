#include "RecognisedData.h"

#include "DetectorSupport.h"
#include "WebLink.h"

namespace {

using RecognisedData::Found;
using RecognisedData::Kind;

// The most words one phone number is read as ("+49 (0) 30 1234 5678").
constexpr int maxPhoneWords = 6;

// A word of a phone number without the quotes around it and the sentence
// punctuation after it (brackets belong to the number).
QStringView phoneWord(QStringView word)
{
    static const QString leading = QStringLiteral("\"'“‘");
    static const QString trailing = QStringLiteral(".,;:!?\"'”’");
    while (!word.isEmpty() && leading.contains(word.front()))
        word = word.mid(1);
    while (!word.isEmpty() && trailing.contains(word.back()))
        word.chop(1);
    return word;
}

bool phoneCharacters(QStringView word)
{
    bool digit = false;
    for (QChar c : word) {
        if (c.isDigit() && c.unicode() < 0x80)
            digit = true;
        else if (c != u'+' && c != u'(' && c != u')' && c != u'-' && c != u'.')
            return false;
    }
    return digit;
}

std::optional<Found> address(QStringView word)
{
    QStringView t = RecognisedData::withoutSurroundingPunctuation(word);
    if (t.startsWith(u"mailto:", Qt::CaseInsensitive))
        t = t.mid(7);
    if (t.contains(u'@') && !t.contains(u'/') && StructuredDetectors::email(t)) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(t.toString());
        return Found{Kind::email, t.toString(), url};
    }
    if (const std::optional<QUrl> url = WebLink::url(t))
        return Found{Kind::link, t.toString(), *url};
    return std::nullopt;
}

} // namespace

QStringView RecognisedData::withoutSurroundingPunctuation(QStringView word)
{
    static const QString leading = QStringLiteral("([{<\"'“‘");
    static const QString trailing = QStringLiteral(".,;:!?>\"'”’");
    while (!word.isEmpty() && leading.contains(word.front()))
        word = word.mid(1);
    return DetectorSupport::withoutTrailingPunctuation(word, trailing);
}

QList<Found> RecognisedData::find(const QList<OCRLine> &lines)
{
    QList<Found> found;
    for (int l = 0; l < lines.size(); ++l) {
        const QList<OCRWord> &words = lines[l].words;
        int w = 0;
        while (w < words.size()) {
            if (std::optional<Found> a = address(words[w].text)) {
                a->line = l;
                a->firstWord = a->lastWord = w;
                found << *a;
                ++w;
                continue;
            }
            // A run of number-like words, as a whole, is a phone number or
            // none (a part of a card number is none); punctuation after a
            // word ends the run.
            int end = w;
            while (end < words.size()) {
                const QStringView bare = phoneWord(words[end].text);
                if (!phoneCharacters(bare))
                    break;
                ++end;
                if (bare.size() != words[end - 1].text.size())
                    break;
            }
            if (end == w) {
                ++w;
                continue;
            }
            QStringList run;
            for (int i = w; i < end; ++i)
                run << words[i].text;
            const QString number = phoneWord(run.join(u' ')).toString();
            if (end - w <= maxPhoneWords && StructuredDetectors::phone(number))
                found << Found{Kind::phone, number, {}, l, w, end - 1};
            w = end;
        }
    }
    return found;
}
