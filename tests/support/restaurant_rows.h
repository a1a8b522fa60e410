// A throwaway restaurant database for fixtures to derive from: two menus,
// an open shift on menu 1 and a closed one on menu 2, then the test's own
// dishes, tile rows and sections.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "support/test_database.h"

class DataModule;
class LocalTable;
class Query;

class RestaurantRows {
public:
    RestaurantRows();

    // A dish on the open shift's menu (menu 1); closedMenu puts it on the closed shift's menu.
    void addDish(qint64 code, const QString& name, double price, bool closedMenu = false);
    // A tile row: NAME_PARAM, tile number, the dish code as text, colour and picture.
    void addTileRow(const QString& key, int tile, qint64 dishCode, std::optional<double> colour = std::nullopt,
                    std::optional<QByteArray> picture = std::nullopt);
    void addSection(const QString& key, const QString& name);
    // The 24-tile layout: the "ff2" row.
    void useMainLayout();
    // Three dishes on the first three tiles of the 24-tile screen: Борщ
    // (101, 150.50) on tile 1, Чай (102, 25) on tile 2, Вода (103, 1.50) on tile 3.
    void addSoupTeaAndWater();

    // Rows of a select on a connection of the caller's own, straight to the
    // database, fields joined by "|" and NULL as "null".
    QStringList select(const QString& sql, const QStringList& fields) const;

    // The terminal's connection as the login leaves it: attached through
    // connectionString, the open shift's row read.
    void attachAsLoggedIn(DataModule& data, const QString& connectionString) const;

    TestDatabase database;

private:
    void execute(const QString& sql, const std::function<void(Query&)>& bind);

    int nextKey_ = 1000;
};

// "KOD x KOLVO" of every row of an order table, in table order.
QStringList orderTableRows(const LocalTable& table);
