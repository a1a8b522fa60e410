// The print button: the order being composed, with its note, laid out in a
// new spreadsheet that the user prints from.
#include "windows/order/tform_main.h"

#include "windows/history/order_printout.h"
#include "windows/history/spreadsheet.h"
#include "model/order_session.h"
#include "windows/send/tform_info.h"
#include "windows/forms.h"

#include <QPlainTextEdit>

void TForm_Main::Btn_PrintClick()
{
    if (!session_.hasOrder())
        return;
    const std::unique_ptr<Spreadsheet> sheet = newSpreadsheet();
    printOrder(*sheet, session_.printout(forms_.Form_Info->Memo1->toPlainText(), QDateTime::currentDateTime()));
    // A print that failed leaves the current row as it was.
    session_.printed();
}
