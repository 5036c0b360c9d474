#pragma once

#include <QStyledItemDelegate>

// Draws a file list row as its file's name and, after it in a quieter colour, its folder, cut in the middle
// where the row is too narrow: the name is what tells the files apart.
class FileListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row's two texts as they fit into width pixels of font: the name whole while it fits (else cut at its
    // end), then the gap and the folder cut in the middle; the folder is empty when no room is left for it.
    struct Texts
    {
        QString name;
        QString folder;
    };
    static Texts Fit(const QString &name, const QString &folder, const QFontMetrics &metrics, int width);
    // The gap between the name and the folder.
    static constexpr int Gap = 12;
};
