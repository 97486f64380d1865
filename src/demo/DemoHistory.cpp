#include "DemoHistory.h"

#include "store/ClipboardItem.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "store/Snippet.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

struct App {
    const char *name;
    const char *id;
};

const App kApps[] = {
    {"Firefox", "org.mozilla.firefox"},
    {"Terminal", "org.gnome.Terminal"},
    {"Visual Studio Code", "code"},
    {"Slack", "com.slack.Slack"},
    {"LibreOffice Writer", "libreoffice-writer"},
    {"Files", "org.gnome.Nautilus"},
    {"GIMP", "gimp"},
    {"Thunderbird", "org.mozilla.Thunderbird"},
};

const char *const kTexts[] = {
    "Meeting moved to Thursday 14:30, room 4B. Bring the Q3 numbers.",
    "Flat 3, 27 Baker Street, London NW1 6XE",
    "Thanks for the quick turnaround — the draft reads well. Two small notes on section 2.",
    "Remember: renew the passport before the trip in March.",
    "The quick brown fox jumps over the lazy dog",
    "Order #A-20931 shipped via DHL, tracking 00340434161094027318",
    "Shopping: oat milk, lemons, basil, parmesan, sourdough",
    "Could you review the pull request when you have a moment? It touches the export path.",
    "“Simplicity is prerequisite for reliability.” — Edsger W. Dijkstra",
    "Wi-Fi guest network: Orchard-Guest",
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore "
    "magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo "
    "consequat.",
    "Flight LH 2471 departs 07:05 from Terminal 2, gate opens 06:20",
    "Release notes\n- Faster search\n- Fixed a crash when pasting large images\n- New colour themes",
    "Dentist on the 12th at 9:00",
    "Invoice 2024-118 is due on 30 November",
};

struct Code {
    const char *language;
    const char *text;
};

const Code kCode[] = {
    {"Python", "def fibonacci(n):\n    a, b = 0, 1\n    for _ in range(n):\n        a, b = b, a + b\n    return a\n"},
    {"C++", "#include <vector>\n\nint sum(const std::vector<int> &v)\n{\n    int total = 0;\n    for (int x : v)\n"
            "        total += x;\n    return total;\n}\n"},
    {"JavaScript", "const debounce = (fn, ms) => {\n  let timer;\n  return (...args) => {\n    clearTimeout(timer);\n"
                   "    timer = setTimeout(() => fn(...args), ms);\n  };\n};\n"},
    {"SQL", "SELECT name, COUNT(*) AS orders\nFROM customers c\nJOIN orders o ON o.customer_id = c.id\n"
            "GROUP BY name\nORDER BY orders DESC\nLIMIT 10;\n"},
    {"Rust", "fn main() {\n    let words = vec![\"apple\", \"banana\", \"cherry\"];\n    for (i, w) in words.iter().enumerate() {\n"
             "        println!(\"{}: {}\", i, w);\n    }\n}\n"},
    {"Go", "package main\n\nimport \"fmt\"\n\nfunc main() {\n\tch := make(chan int)\n\tgo func() { ch <- 42 }()\n"
           "\tfmt.Println(<-ch)\n}\n"},
    {"Shell", "#!/bin/sh\nset -e\nfor f in *.png; do\n  convert \"$f\" -resize 50% \"small-$f\"\ndone\n"},
    {"JSON", "{\n  \"name\": \"quillbox\",\n  \"version\": \"1.0.0\",\n  \"private\": true,\n  \"tags\": [\"clipboard\", \"history\"]\n}\n"},
    {"YAML", "services:\n  web:\n    image: nginx:1.25\n    ports:\n      - \"8080:80\"\n    restart: unless-stopped\n"},
    {"HTML", "<!doctype html>\n<html lang=\"en\">\n  <body>\n    <h1 class=\"title\">Hello</h1>\n  </body>\n</html>\n"},
    {"CSS", ".card {\n  display: grid;\n  gap: 12px;\n  border-radius: 10px;\n  box-shadow: 0 1px 3px rgb(0 0 0 / 12%);\n}\n"},
    {"Swift", "struct Point {\n    var x: Double\n    var y: Double\n\n    func distance(to p: Point) -> Double {\n"
              "        ((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y)).squareRoot()\n    }\n}\n"},
};

// Long code as users copy it too: a whole source file of more lines than the
// code view keeps, and a minified script whose one line is longer than it keeps.
QString longSourceFile()
{
    QString text = QStringLiteral("#include <array>\n#include <cstdint>\n\n"
                                  "// The gamma table of the colour picker, one entry a level.\n"
                                  "constexpr std::array<std::uint16_t, 420> kGamma = {\n");
    for (int k = 0; k < 420; ++k)
        text += QStringLiteral("    %1, // %2\n").arg(k * k * 37 % 65536).arg(k);
    return text + QStringLiteral("};\n");
}

QString minifiedScript()
{
    QString text = QStringLiteral("const q=(e,t)=>e.map(n=>n*t);");
    for (int k = 0; k < 120; ++k)
        text += QStringLiteral("function f%1(a,b){return q([a,b,%1],%2).reduce((x,y)=>x+y,0)}").arg(k).arg(k % 7 + 1);
    return text + u'\n';
}

struct Link {
    const char *url;
    const char *title;
    const char *description;
};

const Link kLinks[] = {
    {"https://en.wikipedia.org/wiki/Clipboard_(computing)", "Clipboard (computing) - Wikipedia",
     "The clipboard is a buffer that some operating systems provide for short-term storage and transfer within and "
     "between application programs."},
    {"https://doc.qt.io/qt-6/qabstractlistmodel.html", "QAbstractListModel Class | Qt Core 6",
     "The QAbstractListModel class provides an abstract model that can be subclassed to create one-dimensional list "
     "models."},
    {"https://www.debian.org/releases/bookworm/", "Debian -- Debian “bookworm” Release Information",
     "Debian 12 was released on June 10th, 2023."},
    {"https://github.com/example/project/pull/42", "Add export of the whole history by example · Pull Request #42",
     "This adds a JSON export of every clip with its dates and source application."},
    {"https://news.example.org/2024/05/solar-record", "Solar output breaks a spring record",
     "Grid operators report the highest share of solar power for a spring day so far."},
    {"https://maps.example.com/place/harbour-cafe", "Harbour Café — Maps", "Open until 18:00 · 4.6 ★ (312 reviews)"},
};

const char *const kColors[] = {"#FF5733", "#1E88E5", "#43A047", "#8E24AA", "#FDD835", "#263238", "#F06292", "#00ACC1"};

struct File {
    const char *path;
    const char *extension;
};

const File kFiles[] = {
    {"/home/user/Documents/Quarterly report.pdf", "pdf"}, {"/home/user/Pictures/holiday/beach.jpg", "jpg"},
    {"/home/user/Downloads/setup-notes.txt", "txt"},      {"/home/user/Projects/site/index.html", "html"},
    {"/home/user/Music/demo track.flac", "flac"},         {"/home/user/Documents/budget-2024.ods", "ods"},
};

const char *const kSecrets[] = {
    "sk_live_51H8vQ2eZvKYlo2C0aBcDeFgHiJkLmNoPq",
    "ghp_R2x9QwErTy7UiOpAsDfGhJkLzXcVbNm12345",
    "password: Correct-Horse-Battery-9",
    "4111 1111 1111 1111",
};

const char *const kTags[] = {"work", "personal", "ideas", "todo", "reference"};

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Text as RTF writes it in 7 bits: the control characters escaped, line
// breaks as \line, other characters beyond ASCII as \uN? (signed UTF-16 units,
// "?" for readers without Unicode).
QString rtfText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}')
            out += QStringLiteral("\\") + c;
        else if (u == u'\n')
            out += QStringLiteral("\\line ");
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
    }
    return out;
}

QByteArray rtf(const QString &plain, int i)
{
    // A bold heading and a plain body.
    const QStringList words = plain.split(u' ');
    const QString head = rtfText(words.mid(0, 3).join(u' '));
    const QString body = rtfText(words.mid(3).join(u' '));
    const char *colour = i % 2 ? "\\red200\\green40\\blue40" : "\\red30\\green90\\blue200";
    return QStringLiteral("{\\rtf1\\ansi{\\colortbl;%1;}{\\b\\cf1 %2} %3\\par}").arg(QLatin1String(colour), head, body).toLatin1();
}

QString firstLine(const QString &text, int limit = 200)
{
    QString line = text.simplified();
    if (line.size() > limit)
        line.truncate(limit);
    return line;
}

} // namespace

QImage DemoHistory::picture(int seed, QSize size)
{
    static const QColor palette[] = {"#FF8A65", "#4DB6AC", "#7986CB", "#FFD54F", "#A1887F", "#81C784", "#BA68C8"};
    const int n = int(std::size(palette));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, palette[seed % n].lighter(130));
    sky.setColorAt(1, palette[(seed + 3) % n]);
    p.fillRect(image.rect(), sky);
    // A sun and two hills.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 190));
    const qreal r = size.height() * 0.14;
    p.drawEllipse(QPointF(size.width() * (0.2 + 0.1 * (seed % 5)), size.height() * 0.3), r, r);
    for (int k = 0; k < 2; ++k) {
        QPainterPath hill;
        const qreal base = size.height() * (0.62 + 0.12 * k);
        hill.moveTo(0, size.height());
        hill.lineTo(0, base);
        hill.cubicTo(size.width() * 0.3, base - size.height() * 0.25, size.width() * 0.6,
                     base + size.height() * 0.1, size.width(), base - size.height() * 0.05 * (seed % 3));
        hill.lineTo(size.width(), size.height());
        p.setBrush(palette[(seed + 5 + k) % n].darker(120 + 30 * k));
        p.drawPath(hill);
    }
    p.end();
    return image;
}

QStringList DemoHistory::stackTexts()
{
    return {QString::fromUtf8(kTexts[1]), QStringLiteral("order-20931@example.com"),
            QStringLiteral("+44 20 7946 0958"), QString::fromUtf8(kTexts[0]),
            QStringLiteral("Release notes\n- Faster search\n- Fixed a crash")};
}

void DemoHistory::fill(ModelContainer &container, int count, const QDateTime &now)
{
    ModelContext context(container);
    for (int i = 0; i < count; ++i) {
        ClipboardItem::Values v;
        // Newest first: a few minutes apart at first, then hours, then days.
        const qint64 minutesBack = i < 20 ? i * 7 : i < 80 ? 140 + (i - 20) * 55 : 3440 + qint64(i - 80) * 360;
        v.timestamp = now.addSecs(-minutesBack * 60);
        const App &app = kApps[(i * 5 + 1) % std::size(kApps)];
        v.sourceAppName = QString::fromUtf8(app.name);
        v.sourceAppBundleID = QString::fromUtf8(app.id);
        v.copyCount = 1 + (i % 7 == 0 ? i % 5 : 0);
        v.firstCopyDate = v.timestamp;
        v.lastCopyDate = v.timestamp;
        std::optional<QString> mask;
        std::optional<QString> sourceURL;

        switch (i % 10) {
        case 0:
        case 1:
        case 2: {
            const QString text = QString::fromUtf8(kTexts[(i / 3) % std::size(kTexts)]);
            v.type = ClipboardType::plainText;
            v.content = text.toUtf8();
            v.preview = firstLine(text);
            break;
        }
        case 3: {
            const QString text = QString::fromUtf8(kTexts[(i / 10 + 4) % std::size(kTexts)]);
            v.type = ClipboardType::richText;
            v.content = rtf(text, i);
            v.preview = firstLine(text);
            v.sourceAppName = QStringLiteral("LibreOffice Writer");
            v.sourceAppBundleID = QStringLiteral("libreoffice-writer");
            break;
        }
        case 4: {
            const QString text = i == 64   ? longSourceFile()
                                 : i == 74 ? minifiedScript()
                                           : QString::fromUtf8(kCode[(i / 10) % std::size(kCode)].text);
            v.type = ClipboardType::plainText;
            v.content = text.toUtf8();
            v.preview = firstLine(text);
            v.sourceAppName = QStringLiteral("Visual Studio Code");
            v.sourceAppBundleID = QStringLiteral("code");
            break;
        }
        case 5: {
            const int k = (i / 10) % std::size(kLinks);
            const Link &link = kLinks[k];
            v.type = ClipboardType::link;
            v.content = QByteArray(link.url);
            v.preview = QString::fromUtf8(link.url);
            v.linkTitle = QString::fromUtf8(link.title);
            v.linkDescription = QString::fromUtf8(link.description);
            // The preview as stored after a fetch; nothing is fetched.
            v.linkImageData = png(picture(k + 11, {240, 126}));
            v.sourceAppName = QStringLiteral("Firefox");
            v.sourceAppBundleID = QStringLiteral("org.mozilla.firefox");
            sourceURL = QString::fromUtf8(link.url);
            break;
        }
        case 6: {
            const QImage image = picture(i, {320 + (i % 3) * 80, 200 + (i % 2) * 60});
            v.type = ClipboardType::image;
            v.content = png(image);
            v.preview = QStringLiteral("Image %1 × %2").arg(image.width()).arg(image.height());
            v.ocrStatus = QStringLiteral("noTextFound");
            v.sourceAppName = QStringLiteral("GIMP");
            v.sourceAppBundleID = QStringLiteral("gimp");
            break;
        }
        case 7: {
            const File &file = kFiles[(i / 10) % std::size(kFiles)];
            const QString path = QString::fromUtf8(file.path);
            v.type = ClipboardType::file;
            v.content = path.toUtf8();
            v.sourceFilePath = path;
            v.sourceFileName = path.section(u'/', -1);
            v.fileExtension = QString::fromUtf8(file.extension);
            v.preview = *v.sourceFileName;
            v.sourceAppName = QStringLiteral("Files");
            v.sourceAppBundleID = QStringLiteral("org.gnome.Nautilus");
            break;
        }
        case 8: {
            const QString colour = QString::fromUtf8(kColors[(i / 10) % std::size(kColors)]);
            v.type = ClipboardType::color;
            v.content = colour.toUtf8();
            v.preview = colour;
            break;
        }
        default: {
            // Every other one a secret, masked and soon gone; else more text.
            if ((i / 10) % 2 == 0) {
                const QString secret = QString::fromUtf8(kSecrets[(i / 20) % std::size(kSecrets)]);
                v.type = ClipboardType::plainText;
                v.content = secret.toUtf8();
                v.preview = firstLine(secret);
                v.expiresAt = now.addSecs(300 - (i % 5) * 40);
                mask = QStringLiteral("listAndPreviews");
                v.sourceAppName = QStringLiteral("Terminal");
                v.sourceAppBundleID = QStringLiteral("org.gnome.Terminal");
            } else {
                const QString text = QString::fromUtf8(kTexts[(i / 10 + 7) % std::size(kTexts)]);
                v.type = ClipboardType::plainText;
                v.content = text.toUtf8();
                v.preview = firstLine(text);
            }
            break;
        }
        }
        v.size = v.content.size();
        v.isPinned = i % 23 == 2;
        if (i % 4 == 1)
            v.tags = {QString::fromUtf8(kTags[(i / 4) % std::size(kTags)])};
        if (i % 9 == 4 && !v.tags.isEmpty())
            v.tags.append(QString::fromUtf8(kTags[(i / 9) % std::size(kTags)]));
        if (!v.expiresAt && i % 31 == 6)
            v.expiresAt = now.addSecs(3600 * (1 + i % 12));
        auto clip = std::make_shared<ClipboardItem>(v);
        clip->setMaskMode(mask);
        clip->setSourceURL(sourceURL);
        context.insert(clip);
    }
    context.save();
}

void DemoHistory::fillSnippets(ModelContainer &container, const QDateTime &now)
{
    const struct {
        const char *title, *content, *collection;
        int slot;
        bool pinned;
    } snippets[] = {
        {"Meeting follow-up", "Hi {{clipboard}},\n\nThanks for the meeting on {{date}}. Notes and next steps below.\n\nBest,\nSam",
         "Email", 0, true},
        {"Out of office", "I’m away until Monday and will reply when I’m back.", "Email", 1, false},
        {"Sign-off", "Kind regards,\nSam Porter\nQuillbox Support", "Email", -1, false},
        {"Standup note", "{{date}} {{time}}: yesterday, today, blockers", "Work", 2, false},
        {"Bug report template",
         "Steps to reproduce:\n1. \n2. \n\nExpected:\nActual:\nVersion: {{clipboard}}", "Work", -1, false},
        {"SQL: latest orders", "SELECT id, total, created_at FROM orders WHERE created_at > '{{date}}' ORDER BY created_at DESC LIMIT 50;",
         "Code", 3, false},
        {"Console log", "console.log('{{clipboard}}', {{clipboard}});", "Code", -1, false},
        {"Home address", "12 Harbour Road\nPortsmouth PO1 3AX", "", -1, false},
        {"", "Untitled scratch text with a {{Name}} that is not a placeholder", "", -1, false},
        {"A rather long snippet title that does not fit on one line of the list column",
         "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua.",
         "", 8, false},
    };
    ModelContext context(container);
    int n = 0;
    for (const auto &s : snippets) {
        auto snippet = std::make_shared<Snippet>(QString::fromUtf8(s.title), QString::fromUtf8(s.content),
                                                 QString::fromUtf8(s.collection),
                                                 s.slot >= 0 ? std::optional<qint64>(s.slot) : std::nullopt, s.pinned);
        snippet->setCreatedAt(now.addDays(-40 + n));
        snippet->setUpdatedAt(now.addSecs(-3600 * 7 * n++));
        context.insert(snippet);
    }
    context.save();
}
