#pragma once

#include "analysis/OCRService.h"

#include <QAbstractListModel>
#include <QList>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Boxes of the Live Text overlay, normalised to the picture (0…1) with the
// origin at its top left, as a view lays them out.
namespace LiveTextBoxes {
// A recogniser's box (origin at the lower left) turned for the view.
QRectF fromRecognised(double x, double y, double width, double height);
}

// The recognised words of the overlay in reading order, with their boxes
// and whether each is selected.
class LiveTextWordModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by LiveTextViewModel")
public:
    enum Role {
        TextRole = Qt::UserRole + 1,
        BoxXRole,
        BoxYRole,
        BoxWidthRole,
        BoxHeightRole,
        LineRole,
        SelectedRole,
        // Where the word's selection ends: at the next word when that is
        // selected on the same line, so a selected run reads as one band.
        SelectionRightRole,
        LineTopRole,     // the word's line, for a selection band of even height
        LineHeightRole
    };

    struct Word {
        QString text;
        QRectF box;
        int line = 0;
        QRectF lineBox;
    };

    using QAbstractListModel::QAbstractListModel;

    void setWords(const QList<Word> &words);
    const QList<Word> &words() const { return m_words; }
    // Selects the words from `first` to `last` (inclusive); an empty range (first > last) clears.
    void setSelection(int first, int last);
    int selectionFirst() const { return m_first; }
    int selectionLast() const { return m_last; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Word> m_words;
    int m_first = 0;
    int m_last = -1;
};

// Boxes of the recognised lines, codes, or data found in the text (web
// addresses, e-mail addresses, phone numbers): a text and a box each.
class LiveTextBoxModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by LiveTextViewModel")
public:
    enum Role {
        TextRole = Qt::UserRole + 1,
        NameRole,
        BoxXRole,
        BoxYRole,
        BoxWidthRole,
        BoxHeightRole,
        OpenableRole,
        KindRole
    };
    enum Kind { Line, Code, Link, Email, Phone };
    Q_ENUM(Kind)

    struct Box {
        QString text;
        QString name;  // a code's symbology, what data is ("Link", …); empty for lines
        QRectF box;
        bool openable = false;  // an address that may be opened (a code's payload, a link, a mail address)
        Kind kind = Line;
    };

    using QAbstractListModel::QAbstractListModel;

    void setBoxes(const QList<Box> &boxes);
    const QList<Box> &boxes() const { return m_boxes; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Box> m_boxes;
};
