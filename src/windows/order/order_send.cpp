// The send button: what must hold before an order is sent, the due date
// and the confirmation, and the screen cleared for the next order once the
// session has written it.
#include "windows/order/tform_main.h"

#include "common/codepages.h"
#include "windows/order/tform_p2.h"
#include "windows/send/tform_date.h"
#include "windows/send/tform_info.h"
#include "windows/forms.h"
#include "model/order_session.h"
#include "ui/application.h"
#include "ui/environment.h"
#include "ui/interaction.h"

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

const QString ShiftClosedMessage = QStringLiteral(
    "Оператор закрыл на сервере смену, записать заказ невозможно! Попробуйте повторить заказ через некоторое время. "
    "Программа будет закрыта. Извините за временные неудобства.");

const QString AlreadyWrittenMessage = QStringLiteral(
    "Заказ уже дошёл до сервера и записан. Экран очищен для следующего заказа.");

} // namespace

void TForm_Main::BtnInfoClick()
{
    ui().execModal(*forms_.Form_Info);
}

void TForm_Main::BtnKassaClick()
{
    if (!session_.hasOrder() || session_.shownTotal().isEmpty())
        return;
    // Text the database's code page cannot hold is refused before anything
    // is asked or drawn, so the note can be corrected and nothing is lost.
    const QString note = forms_.Form_Info->Memo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    encodeTextExactly(CodePage::Cp1251, note, forms_.Form_Info->windowTitle());

    if (session_.earlierSendWritten(forms_.data())) {
        clearSentOrder();
        ui().information(AlreadyWrittenMessage);
        return;
    }

    if (ui().execModal(*forms_.Form_Date) != QDialog::Accepted)
        return;
    if (!ui().confirmation(QStringLiteral("Отправка заказа"),
                           QStringLiteral("Вы действительно собираетесь отправить заказ на сумму ") + session_.shownTotal() +
                               QStringLiteral(" ?")))
        return;
    // The grids show the order written and cleared, not each row as the
    // send walks the order table and the clean-up deletes it.
    const DetachedView detached(session_.DSKassa);
    if (session_.send(forms_.data(), note, forms_.Form_Date->DateTimePicker1->date(),
                      forms_.Form_Date->DateTimePicker2->time()) == OrderSender::Outcome::ShiftClosed) {
        ui().information(ShiftClosedMessage);
        close();
        return;
    }
    clearSentOrder();
}

void TForm_Main::clearSentOrder()
{
    session_.sent();
    for (OrderScreenControls* s : bothScreens())
        s->setOrderColours(false);
    screenInUse().clearTileButtons();
    // The order is sent whatever the reset meets: its error is reported on its own.
    runReportingErrors([this] { BtnCancelClick(); });
}
