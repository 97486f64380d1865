#include "Pasteboard.h"

QStringList Pasteboard::readableTypes()
{
    using namespace PasteboardType;
    return {fileURL,    gnomeCopiedFiles, png,    tiff,    rtf, applicationRtf, html, utf8String, string, chromiumSourceURL,
            mozillaSourceURL, passwordManagerHint};
}

QList<QUrl> Pasteboard::uriList(const QByteArray &bytes)
{
    QList<QUrl> out;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r' && bytes[end] != '\0')
            ++end;
        const QByteArray line = bytes.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            out.append(url);
    }
    return out;
}

QList<QUrl> Pasteboard::copiedFiles(const QByteArray &bytes)
{
    const qsizetype firstLineEnd = bytes.indexOf('\n');
    const QByteArray action = bytes.left(firstLineEnd < 0 ? bytes.size() : firstLineEnd).trimmed();
    if (firstLineEnd < 0 || (action != "copy" && action != "cut"))
        return {};
    return uriList(bytes.mid(firstLineEnd + 1));
}

QStringList Pasteboard::localPaths(const QList<QUrl> &urls)
{
    QStringList out;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == u"localhost"))
            continue;
        const QString path = url.toLocalFile();
        if (path.startsWith(u'/') && !path.contains(QChar(0)))
            out.append(path);
    }
    return out;
}

QList<Pasteboard::Entry> Pasteboard::fileEntries(const QStringList &paths)
{
    QByteArray list;
    QByteArray copied = "copy";
    for (const QString &path : paths) {
        const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
        list += url + "\r\n";
        copied += '\n' + url;
    }
    if (paths.isEmpty())
        return {};
    return {{PasteboardType::fileURL, list}, {PasteboardType::gnomeCopiedFiles, copied}};
}

qint64 Pasteboard::readLimit(const QString &mimeType)
{
    if (mimeType == PasteboardType::utf8String || mimeType == PasteboardType::string)
        return maxTextReadBytes;
    return maxReadBytes;
}
