// The list key of the order screens: one portion of a dish chosen from the
// dishes that have no tile.
#include "windows/order/tform_main.h"

#include "model/order_session.h"
#include "windows/order/tform_spisok.h"
#include "ui/environment.h"
#include "windows/forms.h"
#include "ui/interaction.h"

void TForm_Main::BtnMenuClick()
{
    if (ui().execModal(*forms_.Form_Spisok) != QDialog::Accepted)
        return;
    // With no dish in the list there is nothing to add, and no order to open.
    if (!session_.hasListedDish())
        return;
    openNewOrder(TotalOn::BothScreens);
    session_.addListedDish();
    ShowOrderTotal(TotalOn::BothScreens);
}
