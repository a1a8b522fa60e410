// The rules of the order being composed, over the order table: a row per
// dish with its quantity, portions added and taken away, a quantity set, the
// total. No window: the order screens' handlers, the goods list and the
// benchmark all go through it, and tests use it on a table of their own.
#pragma once

#include <QString>
#include <optional>

class LocalTable;
class LocalTableModel;

struct OrderDish {
    qint64 kod = 0;
    QString name;
    double price = 0;
};

class OrderRows {
public:
    // rows: the order table, open for changes; count: the read-only view of
    // the same file that the total is counted on; grids: the model that
    // shows the rows, kept still while a dish's row is looked for.
    OrderRows(LocalTable& rows, LocalTable& count, LocalTableModel* grids = nullptr);

    // Portions of the dish added, or taken away when delta is negative, on
    // its row, which becomes current. A dish not in the order gets a new
    // last row with one portion; a row left with none is removed. The
    // dish's quantity afterwards, 0 when its row went.
    double addPortions(const OrderDish& dish, double delta);
    // The current row's quantity; 0 removes the row. The quantity afterwards.
    double setCurrentQuantity(double quantity);
    // The dish of the current row.
    qint64 currentDish() const;
    // The sum of the rows' amounts (quantity times price, less the percent).
    double total();
    // Every row removed.
    void clear();

private:
    // Moves to the dish's row.
    bool find(qint64 kod);

    LocalTable& rows_;
    LocalTable& count_;
    LocalTableModel* grids_;
};

// The keypad's quantities stay under this, so that they are held as typed.
inline constexpr double KeypadQuantityLimit = 1e11;

// The keypad's display as a quantity rounded to the 4 decimals the order
// table keeps, so that a quantity too small to be kept counts as 0: digits
// with at most one decimal separator, where an empty text or a lone
// separator is 0. Nothing when the quantity is too large to be held as typed.
std::optional<double> keypadQuantity(const QString& display, const QString& decimalPoint);
