/*
 * Implements the spreadsheet as an .xlsx file written with libxlsxwriter. Each call is checked at
 * once and only recorded in members: widths, merges, bold rows, values, formulas and borders,
 * keyed by 1-based cell. show() checks the desktop application first, reserves a temporary file,
 * writes the whole sheet with write() and opens it, removing the file when any step throws.
 * write() derives row heights and formats from the recorded state, then lays out columns, rows and
 * merges, and the cells last.
 */
#include "windows/history/xlsx_spreadsheet.h"

#include "windows/history/desktop_opener.h"
#include "windows/history/xlsx_formats.h"
#include "common/terminal_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <xlsxwriter.h>

using xlsx::Formats;
using xlsx::NoBorder;

namespace {

// The MIME type whose default application must exist before any file is made.
const QString SpreadsheetMimeType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

// The automation values the printout uses for borders.
constexpr int LineStyleContinuous = 1;
// setBorders accepts only these values; LineStyleNone removes the line.
constexpr int LineStyleNone = -4142;
constexpr int WeightHairline = 1;
constexpr int WeightThin = 2;
constexpr int WeightMedium = -4138;
constexpr int WeightThick = 4;
// 0 is what the printout passes; both leave the colour to the application.
constexpr int ColourIndexZero = 0;
constexpr int ColourIndexAutomatic = -4105;
constexpr uint8_t PaperA4 = 9;

// Frees a workbook that write leaves before workbook_close, for example when it throws.
struct FreeWorkbook {
    void operator()(lxw_workbook* workbook) const noexcept { lxw_workbook_free(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, FreeWorkbook>;

// Reads column letters in base 26 with A as 1: E gives 5, AB gives 1 × 26 + 2 = 28. The pattern in
// parseRange lets only A to Z through.
int columnNumber(const QString& letters)
{
    int number = 0;
    for (const QChar letter : letters)
        number = number * 26 + (letter.unicode() - u'A' + 1);
    return number;
}

XlsxSpreadsheet::Range parseRange(const QString& text)
{
    // Up to three letters and a row without a leading zero at each end; a single cell such as E5
    // does not match.
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]{1,3})([1-9][0-9]{0,6}):([A-Z]{1,3})([1-9][0-9]{0,6})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        throw TerminalError(QStringLiteral("В таблице для печати нет диапазона ячеек «%1».").arg(text));
    // E.g. A2:E5 gives rows 2 to 5 and columns 1 to 5; E5:A2 is refused below.
    XlsxSpreadsheet::Range range {match.captured(2).toInt(), columnNumber(match.captured(1)), match.captured(4).toInt(),
                                  columnNumber(match.captured(3))};
    if (range.lastRow < range.firstRow || range.lastColumn < range.firstColumn)
        throw TerminalError(QStringLiteral("В таблице для печати нет диапазона ячеек «%1».").arg(text));
    return range;
}

void requireCell(int row, int column)
{
    // Rows and columns count from 1 here and must lie within xlsxwriter's sheet limits.
    if (row < 1 || row > static_cast<int>(LXW_ROW_MAX) || column < 1 || column > static_cast<int>(LXW_COL_MAX))
        throw TerminalError(QStringLiteral("В таблице для печати нет ячейки в строке %1, столбце %2.").arg(row).arg(column));
}

uint8_t borderStyle(const XlsxSpreadsheet::Borders& borders)
{
    // A cell whose line style was set to none gets no border, whatever its weight.
    if (!borders.drawn)
        return NoBorder;
    switch (borders.weight) {
    case WeightHairline:
        return LXW_BORDER_HAIR;
    case WeightMedium:
        return LXW_BORDER_MEDIUM;
    case WeightThick:
        return LXW_BORDER_THICK;
    // Any other weight, thin included, draws a thin line.
    default:
        return LXW_BORDER_THIN;
    }
}

// The lines a text takes when wrapped at blanks in a cell width characters
// wide, a word longer than a line broken where the line ends. The width
// counts digits; many Cyrillic letters are wider, so every character is
// taken as wider than a digit: a row a little too tall costs a blank space,
// one too low cuts words off the paper.
int wrappedLineCount(const QString& text, double width)
{
    constexpr double CharacterWidth = 1.25;
    // E.g. a width of 54 holds 54 / 1.25 = 43 characters; even the narrowest column holds one.
    const qsizetype perLine = std::max<qsizetype>(1, static_cast<qsizetype>(width / CharacterWidth));
    int lines = 1;
    qsizetype used = 0;
    for (const QStringView word : QStringView(text).split(u' ')) {
        qsizetype length = word.size();
        // A word that does not fit after a space starts a new line; consecutive blanks give empty
        // words, each costing one space.
        if (used > 0 && used + 1 + length > perLine) {
            ++lines;
            used = 0;
        } else if (used > 0) {
            ++used;
        }
        // A word longer than the room left fills the line and continues on the next: 100
        // characters at 43 per line take 3 lines.
        while (used + length > perLine) {
            length -= perLine - used;
            ++lines;
            used = 0;
        }
        used += length;
    }
    return lines;
}

// Removes the file unless told to keep it.
class FileGuard {
public:
    // An empty path, whether given or set by keep, removes nothing.
    explicit FileGuard(QString path) : path_(std::move(path)) {}
    ~FileGuard()
    {
        if (!path_.isEmpty())
            QFile::remove(path_);
    }
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;
    void keep() { path_.clear(); }

private:
    QString path_;
};

// A new file with a name no other printout has, readable by its owner only,
// so that a printout still open in the spreadsheet application is never
// written over.
QString reserveFile()
{
    // Qt gives an empty path when TMPDIR names no folder; the file would
    // then land in the root folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw TerminalError(QStringLiteral("Заказ для печати не записан: папки временных файлов %1 нет.")
                                .arg(qEnvironmentVariable("TMPDIR")));
    // XXXXXX is replaced with a unique part, and QTemporaryFile creates the file for its owner
    // only.
    QTemporaryFile file(folder + QStringLiteral("/order-XXXXXX.xlsx"));
    // The file outlives this object, which only closes it; FileGuard in show removes it on
    // failure.
    file.setAutoRemove(false);
    if (!file.open())
        throw TerminalError(QStringLiteral("Заказ для печати не записан: в папке %1 не создаётся файл.").arg(folder));
    return file.fileName();
}

// Turns the library's error codes into the reason shown to the user; unlisted codes show their
// number.
QString describe(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("не хватает памяти");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("файл не создаётся, нет доступа к папке");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("ошибка записи на диск, возможно, на нём нет места");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("текст ячейки длиннее 32 767 знаков");
    default:
        return QStringLiteral("ошибка библиотеки xlsxwriter %1").arg(static_cast<int>(error));
    }
}

void check(lxw_error error, const QString& path)
{
    if (error != LXW_NO_ERROR)
        throw TerminalError(QStringLiteral("Заказ для печати не записан в файл %1: %2.").arg(path, describe(error)));
}

} // namespace

// Only the column is checked, as row 1 is always valid. A later width for the same column replaces
// the earlier one.
void XlsxSpreadsheet::setColumnWidth(int column, int width)
{
    requireCell(1, column);
    widths_[column] = width;
}

void XlsxSpreadsheet::merge(const QString& range)
{
    // Kept in call order; write merges them before any cell is written.
    merges_.push_back(parseRange(range));
}

void XlsxSpreadsheet::setRowBold(int row, bool bold)
{
    requireCell(row, 1);
    if (bold)
        boldRows_.insert(row);
    else
        boldRows_.erase(row);
}

void XlsxSpreadsheet::setCell(int row, int column, const QVariant& value)
{
    requireCell(row, column);
    // Any other type, a QDate for instance, is refused before anything is stored.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::QString:
        break;
    default:
        throw TerminalError(QStringLiteral("Таблица для печати не может содержать значение типа %1.").arg(QString::fromLatin1(value.typeName())));
    }
    // A cell holds a value or a formula, never both: the last call of setCell or setFormula wins.
    formulas_.erase({row, column});
    values_[{row, column}] = value;
}

void XlsxSpreadsheet::setFormula(int row, int column, const QString& formula)
{
    requireCell(row, column);
    values_.erase({row, column});
    formulas_[{row, column}] = formula;
}

void XlsxSpreadsheet::setBorders(const QString& text, Border property, int value)
{
    const Range range = parseRange(text);
    const auto refuse = [&] {
        return TerminalError(QStringLiteral("Таблица для печати не рисует рамку со значением %1.").arg(value));
    };
    // Every value is checked before any cell changes, so a refused call leaves the borders as they
    // were.
    switch (property) {
    case Border::LineStyle:
        if (value != LineStyleContinuous && value != LineStyleNone)
            throw refuse();
        break;
    case Border::Weight:
        if (value != WeightHairline && value != WeightThin && value != WeightMedium && value != WeightThick)
            throw refuse();
        break;
    case Border::ColorIndex:
        if (value != ColourIndexZero && value != ColourIndexAutomatic)
            throw refuse();
        break;
    }
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            // Order matters: a LineStyle of none after a weight hides the line again, and a weight
            // after it draws the line once more.
            Borders& borders = borders_[{row, column}];
            // As in the spreadsheet application, giving a weight draws the line.
            if (property == Border::LineStyle)
                borders.drawn = value == LineStyleContinuous;
            else if (property == Border::Weight) {
                borders.drawn = true;
                borders.weight = value;
            }
        }
    }
}

double XlsxSpreadsheet::formulaResult(const QString& formula) const
{
    // The file carries the result with the formula, for applications that
    // show it without recalculating; SUM over a range is what the printout uses.
    static const QRegularExpression sum(QStringLiteral("^=SUM\\(([A-Z0-9:]+)\\)$"), QRegularExpression::CaseInsensitiveOption);
    // Only =SUM over one range is understood, in any letter case; any other formula throws.
    const QRegularExpressionMatch match = sum.match(formula);
    if (!match.hasMatch())
        throw TerminalError(QStringLiteral("Таблица для печати не может вычислить формулу %1.").arg(formula));
    const Range range = parseRange(match.captured(1).toUpper());
    double total = 0;
    for (const auto& [cell, value] : values_) {
        const auto [row, column] = cell;
        if (row < range.firstRow || row > range.lastRow || column < range.firstColumn || column > range.lastColumn)
            continue;
        // Text cells in the range add nothing; ints and doubles add their value.
        if (value.typeId() != QMetaType::QString)
            total += value.toDouble();
    }
    // A formula inside the range would need its own result first, so the whole formula is refused.
    for (const auto& [cell, other] : formulas_) {
        const auto [row, column] = cell;
        if (row >= range.firstRow && row <= range.lastRow && column >= range.firstColumn && column <= range.lastColumn)
            throw TerminalError(QStringLiteral("Таблица для печати не может вычислить формулу %1.").arg(formula));
    }
    // For the printout, =SUM(E2:E5) adds the sums of rows 3 to 5; E2 is empty and counts as
    // nothing.
    return total;
}

std::map<XlsxSpreadsheet::Cell, int> XlsxSpreadsheet::wrappedCells() const
{
    const auto columnWidth = [&](int column) {
        const auto width = widths_.find(column);
        // Columns without a set width use xlsxwriter's default width.
        return width == widths_.end() ? LXW_DEF_COL_WIDTH : width->second;
    };
    std::map<Cell, int> wrapped;
    for (const auto& [cell, value] : values_) {
        if (value.typeId() != QMetaType::QString)
            continue;
        const auto [row, column] = cell;
        double width = columnWidth(column);
        // The first cell of a merge gets the widths of all its columns: the heading in A1:E1 has 4
        // + 54 + 11 + 11 + 11 = 91, about 72 characters a line.
        for (const Range& r : merges_)
            if (r.firstRow == row && r.firstColumn == column)
                for (int merged = column + 1; merged <= r.lastColumn; ++merged)
                    width += columnWidth(merged);
        // Only cells that need more than one line are kept, with their line count.
        if (const int lines = wrappedLineCount(value.toString(), width); lines > 1)
            wrapped[cell] = lines;
    }
    return wrapped;
}

void XlsxSpreadsheet::write(const QString& path) const
{
    Workbook workbook(workbook_new(QFile::encodeName(path).constData()));
    // A null workbook is treated as lack of memory.
    if (!workbook)
        throw std::bad_alloc();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (!sheet)
        throw std::bad_alloc();
    // The table is wider than A4 leaves between the margins at full size.
    worksheet_set_paper(sheet, PaperA4);
    // One page wide and as many pages tall as needed.
    worksheet_fit_to_pages(sheet, 1, 0);

    // The spreadsheet programs do not fit the height of a row to wrapped
    // text in merged cells, so rows with wrapped text are given theirs here.
    const std::map<Cell, int> wrapped = wrappedCells();
    std::map<int, double> heights;
    // Bold rows get an explicit default height so that the row format written below makes them
    // bold.
    for (const int row : boldRows_)
        heights[row] = LXW_DEF_ROW_HEIGHT;
    // A row takes its tallest cell: a cell of 3 lines makes the row three default heights tall.
    for (const auto& [cell, lines] : wrapped)
        heights[cell.first] = std::max(heights[cell.first], lines * LXW_DEF_ROW_HEIGHT);

    Formats formats(workbook.get());
    // Combines bold row, border, wrapping and top alignment for one cell; top alignment holds for
    // every cell in a row taller than the default.
    const auto formatOf = [&](int row, int column) {
        const auto borders = borders_.find({row, column});
        const auto height = heights.find(row);
        return formats.get({boldRows_.contains(row), borders == borders_.end() ? NoBorder : borderStyle(borders->second),
                            wrapped.contains({row, column}), height != heights.end() && height->second > LXW_DEF_ROW_HEIGHT});
    };

    // Rows and columns become 0-based for the library from here on.
    for (const auto& [column, width] : widths_)
        check(worksheet_set_column(sheet, column - 1, column - 1, width, nullptr), path);
    // The row format makes the whole row bold, empty cells included.
    for (const auto& [row, height] : heights)
        check(worksheet_set_row(sheet, row - 1, height, formats.get({.bold = boldRows_.contains(row)})), path);
    // Merging writes blanks over the range; the first cell's value follows.
    for (const Range& r : merges_)
        check(worksheet_merge_range(sheet, r.firstRow - 1, r.firstColumn - 1, r.lastRow - 1, r.lastColumn - 1, "",
                                    formatOf(r.firstRow, r.firstColumn)),
              path);

    // writeCells can throw as well; the workbook is then freed by its deleter, not closed.
    writeCells(sheet, formatOf, path);
    // Closing writes the file and frees the workbook, also when it fails.
    check(workbook_close(workbook.release()), path);
}

void XlsxSpreadsheet::writeCells(lxw_worksheet* sheet, const std::function<lxw_format*(int, int)>& formatOf,
                                 const QString& path) const
{
    // Cells with a value, a formula or a drawn border, each once, in row then column order.
    std::set<Cell> cells;
    for (const auto& entry : values_)
        cells.insert(entry.first);
    for (const auto& entry : formulas_)
        cells.insert(entry.first);
    for (const auto& [cell, borders] : borders_)
        if (borders.drawn)
            cells.insert(cell);
    for (const auto& [row, column] : cells) {
        lxw_format* format = formatOf(row, column);
        const lxw_row_t r = row - 1;
        const lxw_col_t c = static_cast<lxw_col_t>(column - 1);
        lxw_error error = LXW_NO_ERROR;
        // A formula is stored with its computed result; formulaResult may throw and abort the
        // write.
        if (const auto formula = formulas_.find({row, column}); formula != formulas_.end()) {
            error = worksheet_write_formula_num(sheet, r, c, formula->second.toUtf8().constData(), format,
                                                formulaResult(formula->second));
        } else if (const auto value = values_.find({row, column}); value != values_.end()) {
            if (value->second.typeId() == QMetaType::QString)
                error = worksheet_write_string(sheet, r, c, value->second.toString().toUtf8().constData(), format);
            else
                error = worksheet_write_number(sheet, r, c, value->second.toDouble(), format);
        } else {
            // A cell with only a border is written blank so that its format, and with it the line,
            // appears.
            error = worksheet_write_blank(sheet, r, c, format);
        }
        check(error, path);
    }
}

void XlsxSpreadsheet::show()
{
    // Nothing is written when no usable application exists.
    requireDesktopApplication(SpreadsheetMimeType);
    const QString path = reserveFile();
    // Removes the file if writing or opening throws.
    FileGuard guard(path);
    write(path);
    openInDesktopApplication(path);
    // Once opened, the file is left for the application, which still reads it.
    guard.keep();
}
