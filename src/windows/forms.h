// The object that creates the windows and owns them: one instance of every
// window class, each living until the object goes; windows are hidden and
// shown, never created again.
#pragma once

#include "model/order_session.h"

#include <memory>

class DataModule;
class TForm_Main;
class TForm_Vhod;
class TForm_Net;
class TForm_Util;
class TForm_Wait;
class TForm_Klava;
class TForm_Spisok;
class TForm_Date;
class TForm_Info;
class TForm_Period;
class TForm_Status;
class TForm_P2;
class TForm_Base;

class Forms {
public:
    // Creates every window in the fixed order and runs each creation step as
    // soon as that window exists, so every window created earlier is already
    // there; a failed step is shown and ends only that step. Form_Base's step
    // waits for start().
    Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;
    // The windows go in the reverse order.
    ~Forms();

    // The last creation step, Form_Base's: connects to the database and runs
    // the login.
    void start();

    // The connection and the statements the windows share, which Form_Base holds.
    DataModule& data() const;

    // The order being composed and who composes it, which the windows show.
    OrderSession session;

    // In the order of their creation. A window reaches the others through
    // the Forms it was created by, since the first ones created use later
    // ones in their handlers.
    std::unique_ptr<TForm_Main> Form_Main;
    std::unique_ptr<TForm_Vhod> Form_Vhod;
    std::unique_ptr<TForm_Net> Form_Net;
    std::unique_ptr<TForm_Util> Form_Util;
    std::unique_ptr<TForm_Wait> Form_Wait;
    std::unique_ptr<TForm_Klava> Form_Klava;
    std::unique_ptr<TForm_Spisok> Form_Spisok;
    std::unique_ptr<TForm_Date> Form_Date;
    std::unique_ptr<TForm_Info> Form_Info;
    std::unique_ptr<TForm_Period> Form_Period;
    std::unique_ptr<TForm_Status> Form_Status;
    std::unique_ptr<TForm_P2> Form_P2;
    std::unique_ptr<TForm_Base> Form_Base;
};
