/*
 * Copies every row of an open query into memory as typed values, one per configured column, and
 * serves them to views as read-only text formatted for the current locale. setColumns fixes the
 * layout and drops the rows, so it comes before load. load reads everything first and resets the
 * model only once at the end.
 */
#include "windows/history/query_grid_model.h"

#include "db/query.h"
#include "common/time_formats.h"
#include "common/number_format.h"

#include <QBrush>
#include <QLocale>

QueryGridModel::QueryGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void QueryGridModel::setColumns(const QList<QueryGridColumn>& columns)
{
    // Old rows hold one value per old column, so they are dropped together with the layout.
    beginResetModel();
    columns_ = columns;
    rows_.clear();
    endResetModel();
}

void QueryGridModel::load(Query& query)
{
    // Read before the reset starts, so that a failure leaves the model as it was.
    std::vector<std::vector<QVariant>> rows;
    query.fetchAll();
    rows.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next()) {
        std::vector<QVariant> row;
        for (const QueryGridColumn& column : std::as_const(columns_)) {
            // A NULL field becomes an invalid QVariant, which data shows as empty text.
            if (query.isNull(column.field)) {
                row.emplace_back();
                continue;
            }
            switch (column.kind) {
            case QueryGridColumn::Kind::Date:
                row.emplace_back(query.asDate(column.field));
                break;
            case QueryGridColumn::Kind::Time:
                row.emplace_back(query.asTime(column.field));
                break;
            case QueryGridColumn::Kind::Number:
                row.emplace_back(query.asDouble(column.field));
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    // Rewinds after the scan, which left the query past its last row.
    query.first();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int QueryGridModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: items have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QueryGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant QueryGridModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range indexes get an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const QueryGridColumn& column = columns_.at(index.column());
    if (role == Qt::TextAlignmentRole) {
        // Alignment is given for every cell, NULL ones too: numbers right, dates and times left.
        const Qt::Alignment side = column.kind == QueryGridColumn::Kind::Number ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(Qt::AlignVCenter | side);
    }
    if (role != Qt::DisplayRole)
        return {};
    const QVariant& value = rows_[index.row()][index.column()];
    if (!value.isValid())
        return QString();
    // The default locale is read on each call, so a changed default applies at the next call.
    const QLocale locale;
    switch (column.kind) {
    case QueryGridColumn::Kind::Date:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QueryGridColumn::Kind::Time:
        return locale.toString(value.toTime(), timeOfDayFormat(locale));
    case QueryGridColumn::Kind::Number:
        return formatNumber(value.toDouble());
    }
    return {};
}

QVariant QueryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and unknown sections keep the base class behaviour.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_.at(section).title;
    if (role == Qt::ForegroundRole)
        return QBrush(Qt::blue);
    return QAbstractTableModel::headerData(section, orientation, role);
}
