/*
 * Implements a Spreadsheet that writes each call as one text line in a shared log, with values
 * typed, and appends "Release" when destroyed. Every call passes through record, which counts
 * calls from 0. On call number refusedCall_, it throws a TerminalError with RefusalText instead of
 * logging. recordingFactory makes such spreadsheets, sharing one log and one refusal number.
 */
#include "windows/history/recording_spreadsheet.h"

#include "common/terminal_error.h"

namespace {
QString typed(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        return QStringLiteral("int %1").arg(value.toInt());
    case QMetaType::Double:
        // Seventeen significant digits show a double exactly: 0.1 logs as "double
        // 0.10000000000000001". The type prefix tells "int 2" from "double 2".
        return QStringLiteral("double %1").arg(value.toDouble(), 0, 'g', 17);
    case QMetaType::QString:
        return QStringLiteral("string \"%1\"").arg(value.toString());
    default:
        // Any other type logs its type name and its toString text.
        return QStringLiteral("%1 %2").arg(QString::fromLatin1(value.typeName()), value.toString());
    }
}

QString borderName(Spreadsheet::Border property)
{
    switch (property) {
    case Spreadsheet::Border::LineStyle:
        return QStringLiteral("LineStyle");
    case Spreadsheet::Border::Weight:
        return QStringLiteral("Weight");
    case Spreadsheet::Border::ColorIndex:
        return QStringLiteral("ColorIndex");
    }
    // Reached only for a value outside the enum; it yields an empty name.
    return {};
}
} // namespace

RecordingSpreadsheet::RecordingSpreadsheet(std::shared_ptr<QStringList> log, int refusedCall)
    : log_(std::move(log)), refusedCall_(refusedCall)
{
}

RecordingSpreadsheet::~RecordingSpreadsheet()
{
    *log_ << QStringLiteral("Release");
}

void RecordingSpreadsheet::record(const QString& call)
{
    // The counter moves on every call, the refused one included. With refusedCall 0, the first
    // call throws unlogged and later calls log normally. With −1 it never matches, since calls_
    // starts at 0 and only grows.
    if (calls_++ == refusedCall_)
        throw TerminalError(QLatin1String(RefusalText));
    *log_ << call;
}

void RecordingSpreadsheet::setColumnWidth(int column, int width)
{
    record(QStringLiteral("Columns(%1).ColumnWidth = int %2").arg(column).arg(width));
}

void RecordingSpreadsheet::merge(const QString& range)
{
    record(QStringLiteral("Range(%1).Merge").arg(range));
}

void RecordingSpreadsheet::setRowBold(int row, bool bold)
{
    record(QStringLiteral("Rows(%1).Font.Bold = %2").arg(row).arg(bold ? QStringLiteral("true") : QStringLiteral("false")));
}

void RecordingSpreadsheet::setCell(int row, int column, const QVariant& value)
{
    record(QStringLiteral("Cells(%1, %2) = %3").arg(row).arg(column).arg(typed(value)));
}

void RecordingSpreadsheet::setFormula(int row, int column, const QString& formula)
{
    record(QStringLiteral("Cells(%1, %2).Formula = %3").arg(row).arg(column).arg(formula));
}

void RecordingSpreadsheet::setBorders(const QString& range, Border property, int value)
{
    // The two-argument arg fills %1 and %2 in one pass; the next arg fills %3.
    record(QStringLiteral("Range(%1).Borders.%2 = int %3").arg(range, borderName(property)).arg(value));
}

void RecordingSpreadsheet::show()
{
    record(QStringLiteral("Visible = true"));
}

SpreadsheetFactory recordingFactory(std::shared_ptr<QStringList> log, int refusedCall)
{
    // Each spreadsheet the factory makes starts its own call count at 0 but appends to the same
    // log.
    return [log, refusedCall] { return std::make_unique<RecordingSpreadsheet>(log, refusedCall); };
}
