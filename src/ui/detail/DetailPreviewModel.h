#pragma once

#include "DetailClipFacts.h"
#include "DetailStates.h"
#include "FileListModel.h"
#include "MetadataTableModel.h"

#include <QColor>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The body of the detail pane: which preview it shows and that preview's
// data (text, code, link card, picture and recognised text, file, colour,
// payment card), then the info line, metadata and tags under it. Pictures
// are decoded off the main thread; their states follow. `changed` fires
// only when a value changed, after all of them can be read.
class DetailPreviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the detail pane.")
    // NoPreview also while the clip is concealed.
    Q_PROPERTY(DetailStates::PreviewKind previewKind READ previewKind NOTIFY changed FINAL)
    // The clip's text (its preview when the content is no text).
    Q_PROPERTY(QString text READ text NOTIFY changed FINAL)
    // Rich text as Qt rich text (HTML).
    Q_PROPERTY(QString richText READ richText NOTIFY changed FINAL)
    // A code clip's detected language; empty for none.
    Q_PROPERTY(QString languageName READ languageName NOTIFY changed FINAL)
    Q_PROPERTY(QString filePath READ filePath NOTIFY changed FINAL)
    Q_PROPERTY(QString fileExtension READ fileExtension NOTIFY changed FINAL)
    Q_PROPERTY(QString fileIconSource READ fileIconSource NOTIFY changed FINAL)
    Q_PROPERTY(bool fileExists READ fileExists NOTIFY changed FINAL)
    // A clip of several files: each of them (FileList preview only).
    Q_PROPERTY(FileListModel *files READ files CONSTANT FINAL)
    Q_PROPERTY(DetailStates::PictureState thumbnailState READ thumbnailState NOTIFY changed FINAL)
    Q_PROPERTY(QString thumbnailSource READ thumbnailSource NOTIFY changed FINAL)
    Q_PROPERTY(QColor colorSwatch READ colorSwatch NOTIFY changed FINAL)
    Q_PROPERTY(QString colorName READ colorName NOTIFY changed FINAL)
    Q_PROPERTY(QString colorHex READ colorHex NOTIFY changed FINAL)
    Q_PROPERTY(QString colorRgb READ colorRgb NOTIFY changed FINAL)
    Q_PROPERTY(QString colorHsl READ colorHsl NOTIFY changed FINAL)
    // The link card; its title is that of the placeholder and of the site line.
    Q_PROPERTY(QString linkHost READ linkHost NOTIFY changed FINAL)
    Q_PROPERTY(QString linkTitle READ linkTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString linkDescription READ linkDescription NOTIFY changed FINAL)
    Q_PROPERTY(DetailStates::PictureState linkImageState READ linkImageState NOTIFY changed FINAL)
    Q_PROPERTY(QString linkImageSource READ linkImageSource NOTIFY changed FINAL)
    // Card numbers: the drawn card (masked while concealed, which shows no
    // more of the number than its last digits).
    Q_PROPERTY(bool showCard READ showCard NOTIFY changed FINAL)
    Q_PROPERTY(DetailStates::CardMark cardBrand READ cardBrand NOTIFY changed FINAL)
    Q_PROPERTY(QString cardBrandName READ cardBrandName NOTIFY changed FINAL)
    Q_PROPERTY(QString cardNumberText READ cardNumberText NOTIFY changed FINAL)
    Q_PROPERTY(QString cardAccessibleName READ cardAccessibleName NOTIFY changed FINAL)
    // "Copied from Firefox" or "Copied card number".
    Q_PROPERTY(QString cardSourceText READ cardSourceText NOTIFY changed FINAL)
    // Image clips: the picture and the recognised-text section.
    Q_PROPERTY(DetailStates::PictureState imageState READ imageState NOTIFY changed FINAL)
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY changed FINAL)
    Q_PROPERTY(DetailStates::OcrSection ocrSection READ ocrSection NOTIFY changed FINAL)
    Q_PROPERTY(QString recognisedText READ recognisedText NOTIFY changed FINAL)
    // "87% confidence", or "" for no pill.
    Q_PROPERTY(QString confidenceText READ confidenceText NOTIFY changed FINAL)
    Q_PROPERTY(QString ocrLanguage READ ocrLanguage NOTIFY changed FINAL)
    // The first two addresses (shortened) and three colours found.
    Q_PROPERTY(QStringList ocrLinks READ ocrLinks NOTIFY changed FINAL)
    Q_PROPERTY(QStringList ocrColors READ ocrColors NOTIFY changed FINAL)
    // Under the preview: the info line ("" hides it), whether the metadata
    // table shows, and the tags row.
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY changed FINAL)
    Q_PROPERTY(bool showMetadata READ showMetadata NOTIFY changed FINAL)
    Q_PROPERTY(MetadataTableModel *metadata READ metadata CONSTANT FINAL)
    // The clip expires and has not yet: its "Expires" row counts down while
    // refreshTimes() is called (every second, while the pane is on screen).
    Q_PROPERTY(bool expiryCounting READ expiryCounting NOTIFY changed FINAL)
    Q_PROPERTY(QStringList tags READ tags NOTIFY changed FINAL)
    Q_PROPERTY(bool canAddTag READ canAddTag NOTIFY changed FINAL)

public:
    // Size in pixels the link picture is decoded to cover.
    static constexpr QSize linkImageBox{1200, 360};
    // Size in pixels an image clip and a file's thumbnail are decoded to fit.
    static constexpr QSize imageBox{1200, 412};
    static constexpr QSize thumbnailBox{1200, 1200};

    struct Values {
        DetailStates::PreviewKind previewKind = DetailStates::PreviewKind::NoPreview;
        QString text;
        QString richText;
        QString languageName;
        QString filePath;
        QString fileExtension;
        QString fileIconSource;
        bool fileExists = false;
        DetailStates::PictureState thumbnailState = DetailStates::PictureState::NoPicture;
        QString thumbnailSource;
        QColor colorSwatch;
        QString colorName, colorHex, colorRgb, colorHsl;
        QString linkHost;
        QString linkTitle;
        QString linkDescription;
        DetailStates::PictureState linkImageState = DetailStates::PictureState::NoPicture;
        QString linkImageSource;
        bool showCard = false;
        DetailStates::CardMark cardBrand = DetailStates::CardMark::OtherCard;
        QString cardBrandName;
        QString cardNumberText;
        QString cardAccessibleName;
        QString cardSourceText;
        DetailStates::PictureState imageState = DetailStates::PictureState::NoPicture;
        QString imageSource;
        DetailStates::OcrSection ocrSection = DetailStates::OcrSection::NoOcrSection;
        QString recognisedText;
        QString confidenceText;
        QString ocrLanguage;
        QStringList ocrLinks;
        QStringList ocrColors;
        QString infoLine;
        bool showMetadata = false;
        bool expiryCounting = false;
        QStringList tags;
        bool canAddTag = false;
        bool operator==(const Values &) const = default;
    };

    explicit DetailPreviewModel(QObject *parent = nullptr);

    // The clip as it is now (its pictures are asked for), concealed or not.
    void show(const DetailClipFacts &facts, bool concealed);
    void setConcealed(bool concealed);
    // The metadata's times read again at the present moment.
    Q_INVOKABLE void refreshTimes();

    DetailStates::PreviewKind previewKind() const { return m_v.previewKind; }
    QString text() const { return m_v.text; }
    QString richText() const { return m_v.richText; }
    QString languageName() const { return m_v.languageName; }
    QString filePath() const { return m_v.filePath; }
    QString fileExtension() const { return m_v.fileExtension; }
    QString fileIconSource() const { return m_v.fileIconSource; }
    bool fileExists() const { return m_v.fileExists; }
    DetailStates::PictureState thumbnailState() const { return m_v.thumbnailState; }
    QString thumbnailSource() const { return m_v.thumbnailSource; }
    QColor colorSwatch() const { return m_v.colorSwatch; }
    QString colorName() const { return m_v.colorName; }
    QString colorHex() const { return m_v.colorHex; }
    QString colorRgb() const { return m_v.colorRgb; }
    QString colorHsl() const { return m_v.colorHsl; }
    QString linkHost() const { return m_v.linkHost; }
    QString linkTitle() const { return m_v.linkTitle; }
    QString linkDescription() const { return m_v.linkDescription; }
    DetailStates::PictureState linkImageState() const { return m_v.linkImageState; }
    QString linkImageSource() const { return m_v.linkImageSource; }
    bool showCard() const { return m_v.showCard; }
    DetailStates::CardMark cardBrand() const { return m_v.cardBrand; }
    QString cardBrandName() const { return m_v.cardBrandName; }
    QString cardNumberText() const { return m_v.cardNumberText; }
    QString cardAccessibleName() const { return m_v.cardAccessibleName; }
    QString cardSourceText() const { return m_v.cardSourceText; }
    DetailStates::PictureState imageState() const { return m_v.imageState; }
    QString imageSource() const { return m_v.imageSource; }
    DetailStates::OcrSection ocrSection() const { return m_v.ocrSection; }
    QString recognisedText() const { return m_v.recognisedText; }
    QString confidenceText() const { return m_v.confidenceText; }
    QString ocrLanguage() const { return m_v.ocrLanguage; }
    QStringList ocrLinks() const { return m_v.ocrLinks; }
    QStringList ocrColors() const { return m_v.ocrColors; }
    QString infoLine() const { return m_v.infoLine; }
    bool showMetadata() const { return m_v.showMetadata; }
    bool expiryCounting() const { return m_v.expiryCounting; }
    QStringList tags() const { return m_v.tags; }
    bool canAddTag() const { return m_v.canAddTag; }
    MetadataTableModel *metadata() const { return m_metadata; }
    FileListModel *files() const { return m_files; }

Q_SIGNALS:
    void changed();

private:
    // A picture decoded for the preview, under its cache key.
    struct Picture {
        QString key;
        DetailStates::PictureState state = DetailStates::PictureState::NoPicture;
    };
    void requestPictures();
    void pictureFinished(const QString &key);
    void update();
    Values valuesNow() const;

    DetailClipFacts m_facts;
    bool m_concealed = false;
    Picture m_linkImage;
    Picture m_image;
    Picture m_thumbnail;
    bool m_fileExists = false;
    MetadataTableModel *m_metadata;
    FileListModel *m_files;
    Values m_v;
};
