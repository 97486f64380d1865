#include "DemoImageText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#define ZX_USE_UTF8 1
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

// The modules of a QR code of `payload`, with a quiet zone of four.
QList<QList<bool>> qrModules(const QString &payload)
{
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(payload.toStdString(), 0, 0);
    QList<QList<bool>> rows;
    for (int y = 0; y < bits.height(); ++y) {
        QList<bool> row;
        for (int x = 0; x < bits.width(); ++x)
            row << bits.get(x, y);
        rows << row;
    }
    return rows;
}

} // namespace

DemoImageText::TextSample DemoImageText::sample()
{
    TextSample sample;
    sample.image = QImage(760, 440, QImage::Format_RGB32);
    sample.image.fill(Qt::white);
    QPainter p(&sample.image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    p.setFont(font);
    p.setPen(QColor(20, 20, 20));
    const QFontMetrics metrics(font);
    const char *const lines[] = {"Quarterly invoice ready", "Pay before Friday", "Accent colour #3D78FF",
                                 "Questions: www.example.com", "Mail help@example.com", "or call +1 555 123 4567"};
    for (int l = 0; l < int(std::size(lines)); ++l) {
        const int baseline = 70 + l * 64;
        int x = 40;
        const QStringList words = QString::fromUtf8(lines[l]).split(u' ');
        for (const QString &word : words) {
            p.drawText(x, baseline, word);
            sample.words << TextSample::Word{word, QRectF(metrics.tightBoundingRect(word)).translated(x, baseline), l};
            x += metrics.horizontalAdvance(word + u' ');
        }
        sample.lines << words.join(u' ');
    }
    // A QR code on the right, drawn module by module.
    sample.codePayload = QStringLiteral("https://example.com/quillbox");
    const QList<QList<bool>> modules = qrModules(sample.codePayload);
    const int scale = 6;
    const int side = int(modules.size()) * scale;
    const int left = sample.image.width() - side - 16, top = 40;
    sample.codeBox = QRectF(left, top, side, side);
    for (int y = 0; y < modules.size(); ++y)
        for (int x = 0; x < modules[y].size(); ++x)
            if (modules[y][x])
                p.fillRect(left + x * scale, top + y * scale, scale, scale, Qt::black);
    p.end();
    return sample;
}

OCRResult DemoImageText::analysis()
{
    const TextSample s = sample();
    const double w = s.image.width(), h = s.image.height();
    // Recognisers place boxes from the lower left.
    const auto normalised = [&](const QRectF &r) {
        return QRectF(r.x() / w, (h - r.bottom()) / h, r.width() / w, r.height() / h);
    };
    OCRResult result;
    result.type = OCRResult::ContentType::qrCode;
    result.text = s.codePayload;
    result.confidence = 1;
    result.detectedURLs = OCRService::extractURLs(s.codePayload);
    const QRectF code = normalised(s.codeBox);
    result.codes << OCRCode{s.codePayload, QStringLiteral("QR Code"), code.x(), code.y(), code.width(), code.height()};
    for (int l = 0; l < s.lines.size(); ++l) {
        OCRLine line;
        line.text = s.lines[l];
        line.confidence = l == 2 ? 0.78f : 0.93f;
        QRectF box;
        for (const TextSample::Word &word : s.words) {
            if (word.line != l)
                continue;
            const QRectF n = normalised(word.box);
            line.words << OCRWord{word.text, line.confidence, n.x(), n.y(), n.width(), n.height()};
            box = box.isNull() ? n : box.united(n);
        }
        line.x = box.x();
        line.y = box.y();
        line.width = box.width();
        line.height = box.height();
        result.lines << line;
    }
    return result;
}
