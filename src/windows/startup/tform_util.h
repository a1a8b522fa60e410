// A window that is never shown; it holds the keystream generator that
// scrambles and unscrambles psw.txt.
#pragma once

#include "common/keystream.h"

#include <QWidget>

class TForm_Util : public QWidget {
    Q_OBJECT

public:
    TForm_Util();

    Keystream keystream;
};
