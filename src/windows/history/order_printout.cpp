/*
 * Lays an order printout out on a Spreadsheet. It writes a bold heading merged across A1:E1 and
 * one numbered row per line from row 3. A bold total row sums column E, with borders from row 2 to
 * the last line. The note comes after a blank row, and the sheet is shown last.
 */
#include "windows/history/order_printout.h"

#include "windows/history/spreadsheet.h"

#include <array>

namespace {
constexpr std::array ColumnWidths {4, 54, 11, 11, 11};
constexpr int HeadingRow = 1;
constexpr int FirstLineRow = 3;
constexpr int SumColumn = 5;
constexpr int ContinuousLine = 1;
constexpr int ThinLine = 2;
constexpr int AutomaticColour = 0;
} // namespace

void printOrder(Spreadsheet& sheet, const OrderPrintout& printout)
{
    for (int column = 1; column <= static_cast<int>(ColumnWidths.size()); ++column)
        sheet.setColumnWidth(column, ColumnWidths[column - 1]);
    sheet.merge(QStringLiteral("A1:E1"));
    sheet.setRowBold(HeadingRow, true);
    sheet.setCell(HeadingRow, 1, printout.heading);

    int row = FirstLineRow;
    for (const PrintedLine& line : printout.lines) {
        // Numbers lines from 1: row 3 gets 1.
        sheet.setCell(row, 1, row - 2);
        sheet.setCell(row, 2, line.name);
        sheet.setCell(row, 3, line.price);
        sheet.setCell(row, 4, line.quantity);
        sheet.setCell(row, 5, line.sum);
        ++row;
    }

    // Row 2 is in the sum and the borders too: it is empty, and it frames the table.
    const QString lastLineRow = QString::number(row - 1);
    sheet.setRowBold(row, true);
    // E.g. three lines fill rows 3 to 5, so row is 6, the total reads =SUM(E2:E5) and the borders
    // cover A2:E5; with no lines it is =SUM(E2:E2).
    sheet.setFormula(row, SumColumn, QStringLiteral("=SUM(E2:E%1)").arg(lastLineRow));
    const QString table = QStringLiteral("A2:E%1").arg(lastLineRow);
    sheet.setBorders(table, Spreadsheet::Border::LineStyle, ContinuousLine);
    sheet.setBorders(table, Spreadsheet::Border::Weight, ThinLine);
    sheet.setBorders(table, Spreadsheet::Border::ColorIndex, AutomaticColour);

    // Leaves one empty row between the total and the note.
    row += 2;
    for (const QString& line : printout.note) {
        sheet.merge(QStringLiteral("A%1:E%1").arg(row));
        sheet.setCell(row, 1, line);
        ++row;
    }
    sheet.show();
}
