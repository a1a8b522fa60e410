// The status button: the logged-in user's orders over a chosen period of due
// dates, read from the restaurant database.
#include "windows/order/tform_main.h"

#include "model/data_module.h"
#include "model/order_session.h"
#include "windows/history/tform_period.h"
#include "windows/history/tform_status.h"
#include "ui/environment.h"
#include "windows/forms.h"
#include "ui/interaction.h"

#include <QDateEdit>

void TForm_Main::Btn_StatusClick()
{
    if (ui().execModal(*forms_.Form_Period) != QDialog::Accepted)
        return;
    Query& status = forms_.data().Q_Status;
    forms_.data().runReconnecting([&] {
        setStatement(status, {
            QStringLiteral("SELECT DATE_OPEN, TIME_OPEN, STATUS, KOD_SMENA, DATE_CLOSE, TIME_CLOSE, DATE_STATUS, TIME_STATUS, KASSA FROM ZAKAZ"),
            QStringLiteral("WHERE KOD_KLIENT = %1 AND DATE_OPEN >= :DS AND DATE_OPEN <= :DE").arg(session_.CurrentPersonKod),
            QStringLiteral("ORDER BY DATE_OPEN, TIME_OPEN"),
        });
        status.setDate(QStringLiteral("DS"), forms_.Form_Period->DateTimePicker1->date());
        status.setDate(QStringLiteral("DE"), forms_.Form_Period->DateTimePicker2->date());
        status.prepare();
        status.open();
    });
    // The query stays open after the window closes, until the next status action.
    forms_.Form_Status->DS_Status.load(status);
    ui().execModal(*forms_.Form_Status);
}
