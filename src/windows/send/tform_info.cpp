/*
 * A dialog for one free-text note on the order: OK accepts and keeps the text, while Cancel, Esc
 * or closing the window empty the note before rejecting. FormCreate applies the dialog scale rule
 * and starts the note empty.
 */
#include "windows/send/tform_info.h"

#include "ui/button_pictures.h"
#include "ui/application.h"
#include "ui/design.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TForm_Info::TForm_Info()
    : TerminalDialog(QStringLiteral("Информация о заказе"))
{
    setObjectName(QStringLiteral("Form_Info"));
    setFont(windowDefaultFont());
    setDesignedSize(469, 454);
    createControls();
}

void TForm_Info::createControls()
{
    Label1 = placeControl<QLabel>(this, QStringLiteral("Label1"), QRect(0, 0, 469, 20));
    Label1->setText(QStringLiteral("Здесь вы можете разместить дополнительную информацию о вашем заказе."));
    QFont bold = font();
    bold.setBold(true);
    Label1->setFont(bold);
    Memo1 = placeControl<QPlainTextEdit>(this, QStringLiteral("Memo1"), QRect(0, 22, 469, 385));
    BitBtn1 = placeControl<QPushButton>(this, QStringLiteral("BitBtn1"), QRect(0, 413, 217, 41));
    BitBtn1->setText(QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn1->setIcon(buttonIcon(ButtonPicture::Ok));
    BitBtn2 = placeControl<QPushButton>(this, QStringLiteral("BitBtn2"), QRect(252, 413, 217, 41));
    BitBtn2->setText(QStringLiteral("Cancel"));
    BitBtn2->setIcon(buttonIcon(ButtonPicture::CancelCross));
    connectHandler(BitBtn1, &QPushButton::clicked, this, &TForm_Info::accept);
    // Cancel goes through BitBtn2Click rather than straight to reject, so the note is emptied
    // before the dialog closes.
    connectHandler(BitBtn2, &QPushButton::clicked, this, &TForm_Info::BitBtn2Click);
}

void TForm_Info::BitBtn2Click()
{
    Memo1->clear();
    // The base class's reject is named explicitly; calling the overridden reject here would
    // re-enter BitBtn2Click and never return.
    TerminalDialog::reject();
}

// Esc and the window's close reach reject, so they are routed through BitBtn2Click and empty the
// note just as Cancel does.
void TForm_Info::reject()
{
    BitBtn2Click();
}

void TForm_Info::FormCreate(const ScreenScale& scale)
{
    applyDialogScaleRule(scale);
    Memo1->clear();
}
