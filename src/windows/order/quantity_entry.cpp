// The quantity key of the order screens: the current row's quantity typed on
// the keypad, a quantity of 0 removing the row.
#include "windows/order/tform_main.h"

#include "windows/order/tform_klava.h"
#include "ui/environment.h"
#include "windows/forms.h"
#include "ui/interaction.h"
#include "model/order_session.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <optional>

void TForm_Main::Btn_KolvoClick()
{
    if (!session_.hasOrder())
        return;
    if (ui().execModal(*forms_.Form_Klava) != QDialog::Accepted)
        return;

    const std::optional<double> quantity = keypadQuantity(forms_.Form_Klava->Edit1->text(), QLocale().decimalPoint());
    if (!quantity) {
        ui().information(QStringLiteral("Слишком большое количество ! Количество должно быть меньше %1.")
                             .arg(QLocale().toString(KeypadQuantityLimit, 'f', 0)));
        return;
    }

    OrderScreenControls& screen = screenInUse();
    const int tile = session_.tileOf(session_.orderRows.currentDish(), screen.tileCount());
    const double kept = session_.setCurrentQuantity(*quantity);
    if (tile != 0)
        showTileQuantity(screen.tile(tile).button, kept);
    ShowOrderTotal(TotalOn::BothScreens);
}
