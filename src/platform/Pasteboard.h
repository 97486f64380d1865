#pragma once

#include "Service.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

// The MIME types the program reads from and writes to the clipboard.
namespace PasteboardType {
inline const QString fileURL = QStringLiteral("text/uri-list");
inline const QString gnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
inline const QString png = QStringLiteral("image/png");
inline const QString tiff = QStringLiteral("image/tiff");
inline const QString rtf = QStringLiteral("text/rtf");
inline const QString applicationRtf = QStringLiteral("application/rtf");
inline const QString html = QStringLiteral("text/html");
inline const QString utf8String = QStringLiteral("text/plain;charset=utf-8");
inline const QString string = QStringLiteral("text/plain");
// The page a browser copied from: Chromium's (UTF-8) and Firefox's (UTF-16).
inline const QString chromiumSourceURL = QStringLiteral("chromium/x-source-url");
inline const QString mozillaSourceURL = QStringLiteral("text/x-moz-url-priv");
// Set by password managers on a copy that clipboard managers must not keep;
// its value is "secret".
inline const QString passwordManagerHint = QStringLiteral("x-kde-passwordManagerHint");
} // namespace PasteboardType

// The general pasteboard: the CLIPBOARD selection. Its change count goes up by
// one with every change of the clipboard's contents, whoever made it.
class Pasteboard : public QObject
{
    Q_OBJECT
public:
    using Entry = QPair<QString, QByteArray>;  // MIME type, bytes

    static Pasteboard &general() { return PlatformService<Pasteboard>::instance(); }
    static std::unique_ptr<Pasteboard> createDefault();

    // The types the program reads (those of PasteboardType).
    static QStringList readableTypes();
    // The most bytes read of one type (and of a file the clipboard names).
    static constexpr qint64 maxReadBytes = qint64(64) << 20;
    // Of text: more than any clip keeps of a text, far less than an owner
    // may offer.
    static constexpr qint64 maxTextReadBytes = qint64(1) << 20;
    // The limit of one type: text types are read only as far as a clip can
    // use them; a type over its limit is left out, except text, which comes
    // cut (see fullSize()).
    static qint64 readLimit(const QString &mimeType);

    // The URIs of a text/uri-list as programs send it: one a line, a line
    // ended by CR LF, LF or NUL; comments, blank lines and malformed URIs left out.
    static QList<QUrl> uriList(const QByteArray &bytes);
    // The URIs of x-special/gnome-copied-files: "copy" or "cut", then one a line.
    static QList<QUrl> copiedFiles(const QByteArray &bytes);
    // The local paths of file URIs, in order; anything else (another host or
    // scheme, a path holding a NUL, which no file system allows) is left out.
    static QStringList localPaths(const QList<QUrl> &urls);
    // The entries that offer local files to file managers and other programs.
    static QList<Entry> fileEntries(const QStringList &paths);

    virtual qint64 changeCount() const = 0;
    // The change count once every change noticed so far has been read: a
    // reader that starts now takes the contents as of then for what was there.
    virtual qint64 noticedChangeCount() const { return changeCount(); }
    // The readable types on offer, in the owner's order. The backend reads them
    // ahead, off the main thread, so neither call waits for another program.
    virtual QStringList types() const = 0;
    // The bytes of one type; nothing when it is not on offer or could not be read.
    virtual std::optional<QByteArray> data(const QString &mimeType) const = 0;
    // For a text whose read stopped at its limit: the size its owner
    // announced (at least what it sent), more than data() holds. Nothing for
    // a type read whole.
    virtual std::optional<qint64> fullSize(const QString &mimeType) const
    {
        Q_UNUSED(mimeType);
        return std::nullopt;
    }
    // The types on offer that were left out because they are larger than
    // their read limit (never text, which comes cut instead).
    virtual QStringList typesOverLimit() const { return {}; }
    // Whether the copy of the last change was replaced (its program copied
    // again, another one did, or its program went) before any of it could be
    // read: it is lost, and nothing of it is on offer.
    virtual bool replacedBeforeRead() const { return false; }
    // The text bytes on offer: UTF-8 text, else plain text.
    std::optional<QByteArray> textData() const
    {
        if (auto utf8 = data(PasteboardType::utf8String))
            return utf8;
        return data(PasteboardType::string);
    }
    // Replaces the contents with the given entries; false when the clipboard
    // did not take them. A successful write raises the change count at once.
    virtual bool write(const QList<Entry> &entries) = 0;
    // Puts the entries on the PRIMARY selection as well (what the xterm
    // family pastes with Shift+Insert); false when it did not take them.
    virtual bool writeSelection(const QList<Entry> &entries)
    {
        Q_UNUSED(entries);
        return false;
    }

    // Takes the clipboard-manager role while `on`: an owner that quits
    // hands its contents over first (waiting until they are read), and
    // ownerQuit() tells when the clipboard lost its owner that way.
    virtual void setManaging(bool on) { Q_UNUSED(on); }
    // Whether some program serves the clipboard now.
    virtual bool hasOwner() const { return !types().isEmpty(); }
    // Whether changed() tells of every change of the contents, whoever made
    // it; when not, a reader has to look at changeCount() now and then.
    virtual bool reportsChanges() const { return false; }
    // Whether the contents noticed last were put up by this program itself
    // (a write, or a copy the user made in one of its windows).
    virtual bool ownsContents() const { return false; }

Q_SIGNALS:
    // A change was noticed (noticedChangeCount() counts it already): sent at
    // once, before the new contents are read and changed() tells of them.
    void changeNoticed();
    void changed();
    // The clipboard's owner quit (or crashed) and took the contents along;
    // nobody owns the clipboard now. Not sent for an owner that emptied it
    // on purpose.
    void ownerQuit();
};
