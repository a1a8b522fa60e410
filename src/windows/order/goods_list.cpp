// The list key of the order screens: one portion of a dish chosen from the
// dishes that have no tile.
#include "windows/order/tform_main.h"

#include "localtable/local_columns.h"
#include "windows/order/tform_spisok.h"
#include "ui/environment.h"
#include "windows/forms.h"
#include "ui/interaction.h"
#include "ui/program_state.h"

using namespace LocalColumn;

void TForm_Main::BtnMenuClick()
{
    if (ui().execModal(*forms_.Form_Spisok) != QDialog::Accepted)
        return;
    // With no dish in the list there is nothing to add, and no order to open.
    if (TMenu.currentRow() < 0)
        return;

    if (!OrderOpen)
        openNewOrder(TotalOn::BothScreens);
    orderRows.addPortions({TMenu.asInteger(KOD), TMenu.asText(NAME), TMenu.asDouble(CENA)}, 1);
    ShowOrderTotal(TotalOn::BothScreens);
}
