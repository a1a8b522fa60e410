// A window that is never shown; it holds the program's one database
// connection, its two transactions and the queries other windows share, and
// its creation step starts the work with the database.
#pragma once

#include "model/data_module.h"
#include "ui/server_wait_banner.h"

#include <QWidget>

class Forms;
class TForm_Base : public QWidget, public DataModule {
    Q_OBJECT

public:
    explicit TForm_Base(Forms& forms);
    ~TForm_Base() override;

    // Creation step, the last of the start-up sequence: connects, checks the
    // database version, caches the open shift's menu, loads the staff list,
    // chooses the order-screen layout and fills its tiles, then runs the login.
    void FormCreate();

    // Reads the staff list into QPerson, all its rows fetched.
    void loadStaff();

private:
    Forms& forms_;
    // The database's connection string from Net.txt and, when there is a
    // psw.txt, the password from it.
    void readConnectionSettings();
    // Steps of the connection start inside its protected block; false when
    // the version check has ended the program.
    bool checkVersion();
    void fillMenuCache();
    void chooseLayout();
    void loadTiles();

    // Shows the waits on the server once the start-up banner has gone.
    ServerWaitBanner serverWait_;
};
