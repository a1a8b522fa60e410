// The send button: what must hold before an order is sent, the due date
// and the confirmation, the order's header, and the screen cleared for the
// next order once it is written.
#include "windows/order/tform_main.h"

#include "common/codepages.h"
#include "common/terminal_error.h"
#include "windows/order/tform_p2.h"
#include "windows/send/tform_date.h"
#include "windows/send/tform_info.h"
#include "windows/forms.h"
#include "model/data_module.h"
#include "ui/application.h"
#include "ui/environment.h"
#include "ui/interaction.h"
#include "ui/program_state.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

const QString ShiftClosedMessage = QStringLiteral(
    "Оператор закрыл на сервере смену, записать заказ невозможно! Попробуйте повторить заказ через некоторое время. "
    "Программа будет закрыта. Извините за временные неудобства.");

const QString AlreadyWrittenMessage = QStringLiteral(
    "Заказ уже дошёл до сервера и записан. Экран очищен для следующего заказа.");

// The total panel's figure, read back with the locale's rules.
double shownTotal(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    if (!ok)
        throw TerminalError(QStringLiteral("Сумма «%1» не число.").arg(text));
    return value;
}

} // namespace

void TForm_Main::BtnInfoClick()
{
    ui().execModal(*forms_.Form_Info);
}

void TForm_Main::BtnKassaClick()
{
    OrderScreenControls& screen = screenInUse();
    if (TKassa.LiveRowCount() == 0 || !OrderOpen || screen.Panel999->text().isEmpty())
        return;
    // Text the database's code page cannot hold is refused before anything
    // is asked or drawn, so the note can be corrected and nothing is lost.
    const QString note = forms_.Form_Info->Memo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    encodeTextExactly(CodePage::Cp1251, note, forms_.Form_Info->windowTitle());

    if (orderSender.hasUnconfirmed() && orderSender.earlierSendWritten(forms_.data())) {
        clearSentOrder();
        ui().information(AlreadyWrittenMessage);
        return;
    }

    if (ui().execModal(*forms_.Form_Date) != QDialog::Accepted)
        return;
    const QString total = screen.Panel999->text();
    if (!ui().confirmation(QStringLiteral("Отправка заказа"),
                           QStringLiteral("Вы действительно собираетесь отправить заказ на сумму ") + total + QStringLiteral(" ?")))
        return;
    OrderHeader header;
    header.login = CurrentLogin;
    header.note = note;
    header.person = CurrentPersonKod;
    header.date = forms_.Form_Date->DateTimePicker1->date();
    header.time = forms_.Form_Date->DateTimePicker2->time();
    header.amount = shownTotal(total);
    // The grids show the order written and cleared, not each row as the
    // send walks the order table and the clean-up deletes it.
    const DetachedView detached(DSKassa);
    if (orderSender.send(forms_.data(), TKassa, header) == OrderSender::Outcome::ShiftClosed) {
        ui().information(ShiftClosedMessage);
        close();
        return;
    }
    clearSentOrder();
}

void TForm_Main::clearSentOrder()
{
    TKassa.first();
    for (OrderScreenControls* s : bothScreens())
        s->setOrderColours(false);
    OrderOpen = false;
    screenInUse().clearTileButtons();
    // The order is sent whatever the reset meets: its error is reported on its own.
    runReportingErrors([this] { BtnCancelClick(); });
}
