// A window that is never shown; it holds the program's one database
// connection, its two transactions and the queries other windows share, and
// its creation step starts the work with the database.
#pragma once

#include "startup/data_module.h"

#include <QWidget>

class TForm_Base : public QWidget, public DataModule {
    Q_OBJECT

public:
    TForm_Base();

    // Creation step, the last of the start-up sequence: connects, checks the
    // database version, caches the open shift's menu, loads the staff list,
    // chooses the order-screen layout and fills its tiles, then runs the login.
    void FormCreate();

private:
    // The database's connection string from Net.txt and, when there is a
    // psw.txt, the password from it.
    void readConnectionSettings();
    // Steps of the connection start inside its protected block; false when
    // the version check has ended the program.
    bool checkVersion();
    void fillMenuCache();
    void loadStaff();
    void chooseLayout();
    void loadTiles();
};
