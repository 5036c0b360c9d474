/*
 * Paints each file list row in two parts. Fit works out how much of the name and the folder fit
 * into the text rectangle. paint draws the style's usual row background, selection and focus, then
 * the name in the row's text colour and the folder after it at 60% opacity. Fit is static and
 * needs only strings, metrics and a width, so the cutting can be checked without a view.
 */
#include "FileListDelegate.h"

#include "FileListModel.h"

#include <QApplication>
#include <QPainter>

FileListDelegate::Texts FileListDelegate::Fit(const QString &name, const QString &folder, const QFontMetrics &metrics,
                                              int width)
{
    Texts texts;
    texts.name = metrics.elidedText(name, Qt::ElideRight, width);
    // Pixels left for the folder after the name as drawn and Gap; e.g. width 300 and a name 120
    // wide leave 168. This can go negative on a narrow row. A name that had to be cut leaves the
    // folder empty, since the folder is only elided when the name came through whole.
    const int left = width - metrics.horizontalAdvance(texts.name) - Gap;
    // Less than a few letters of the folder would say nothing.
    if (texts.name == name && left >= metrics.horizontalAdvance(QStringLiteral("/…/")))
        texts.folder = metrics.elidedText(folder, Qt::ElideMiddle, left);
    return texts;
}

void FileListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The background, selection and focus as every row has them, without a text.
    item.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    // Insets the text two pixels on each side; this area's width is what Fit cuts to, and its left
    // edge is where the name starts.
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(2, 0, -2, 0);
    const Texts texts = Fit(index.data(FileListModel::FileNameRole).toString(),
                            index.data(FileListModel::FolderRole).toString(), option.fontMetrics, area.width());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    const QColor text = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    QColor quiet = text;
    // The folder takes the same colour at 60% opacity, so it follows the selected and disabled
    // colours of the row.
    quiet.setAlphaF(0.6f);

    // save and restore hand the painter back with the font and pen the view gave it, ready for the
    // next row.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(text);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texts.name);
    if (!texts.folder.isEmpty()) {
        QRect rest = area;
        // The folder starts where the drawn name ends plus Gap, the same amount Fit subtracted, so
        // it fills exactly the room Fit measured.
        rest.setLeft(area.left() + option.fontMetrics.horizontalAdvance(texts.name) + Gap);
        painter->setPen(quiet);
        painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texts.folder);
    }
    painter->restore();
}
