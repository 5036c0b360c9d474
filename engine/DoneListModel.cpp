/*
 * Presents a DoneList as a three-column table by relaying the list's before and after signals into
 * Qt's insert and reset brackets, so views gain rows as files end. data answers the custom roles
 * from DoneEntry for any column, then the display, tool tip and decoration roles of each column.
 * The outcome icons sit in an array indexed by the Outcome value.
 */
#include "DoneListModel.h"

#include "DoneList.h"

#include <QFileInfo>

DoneListModel::DoneListModel(const DoneList &done, QObject *parent) : QAbstractTableModel(parent), m_done(done)
{
    connect(&done, &DoneList::aboutToInsert, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&done, &DoneList::inserted, this, &DoneListModel::endInsertRows);
    connect(&done, &DoneList::aboutToReset, this, &DoneListModel::beginResetModel);
    connect(&done, &DoneList::reset, this, &DoneListModel::endResetModel);
}

void DoneListModel::setOutcomeDecorations(const QVariant &converted, const QVariant &failed, const QVariant &skipped)
{
    // The array of three relies on Converted, Failed and Skipped having the values 0, 1 and 2.
    m_decorations[int(DoneEntry::Outcome::Converted)] = converted;
    m_decorations[int(DoneEntry::Outcome::Failed)] = failed;
    m_decorations[int(DoneEntry::Outcome::Skipped)] = skipped;
    // Only the icons changed, so views repaint just the result column; an empty table needs no
    // signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, ResultColumn), index(rowCount() - 1, ResultColumn), {Qt::DecorationRole});
}

QString DoneListModel::outcomeText(DoneEntry::Outcome outcome)
{
    switch (outcome) {
    case DoneEntry::Outcome::Converted:
        return tr("Converted");
    case DoneEntry::Outcome::Failed:
        return tr("Failed");
    case DoneEntry::Outcome::Skipped:
        return tr("Skipped");
    }
    // Reached only for a value outside the enum, such as a cast integer.
    return {};
}

QString DoneListModel::pathOf(const DoneEntry &entry)
{
    // Unlike DoneEntry::file(), which picks by outcome, this picks by emptiness: a failed file
    // with a known output gives that output.
    return entry.output.isEmpty() ? entry.input : entry.output;
}

int DoneListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_done.count();
}

int DoneListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

namespace {

// Both paths where a file has both: what went in and what came (or would have come) out.
QString wholePaths(const DoneEntry &entry)
{
    // An output equal to the input would show the same path twice, so it is shown once.
    if (entry.output.isEmpty() || entry.output == entry.input)
        return entry.input;
    if (entry.input.isEmpty())
        return entry.output;
    return DoneListModel::tr("%1\nfrom %2").arg(entry.output, entry.input);
}

} // namespace

QVariant DoneListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DoneEntry &entry = m_done.at(index.row());
    // These roles hold for every column, so any cell of a row answers them.
    switch (role) {
    case LineRole:
        return entry.text();
    case ReasonRole:
        return entry.toolTip();
    case PathRole:
        return pathOf(entry);
    case OpensRole:
        return entry.opens();
    default:
        break;
    }
    switch (index.column()) {
    case FileColumn:
        if (role == Qt::DisplayRole) {
            // The name the file has on disk; a path ending in a separator still shows something.
            const QString name = QFileInfo(pathOf(entry)).fileName();
            return name.isEmpty() ? pathOf(entry) : name;
        }
        if (role == Qt::ToolTipRole)
            return wholePaths(entry);
        break;
    case ResultColumn:
        if (role == Qt::DisplayRole)
            return outcomeText(entry.outcome);
        if (role == Qt::DecorationRole)
            return m_decorations[int(entry.outcome)];
        break;
    case ReasonColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            // One line in the cell; the whole text, line breaks and all, in the tool tip.
            if (role == Qt::DisplayRole)
                return QString(entry.reason).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
            return entry.reason;
        }
        break;
    default:
        break;
    }
    return {};
}

QVariant DoneListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles go to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case FileColumn:
        return tr("File");
    case ResultColumn:
        return tr("Result");
    case ReasonColumn:
        return tr("Reason/note");
    default:
        return {};
    }
}

Qt::ItemFlags DoneListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows can be selected but not edited, and ItemNeverHasChildren lets views skip asking for
    // children.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
