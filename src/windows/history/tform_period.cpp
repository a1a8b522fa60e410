/*
 * Builds the period dialog: two bold captions over two calendar date fields, an OK button that
 * checks the order of the dates, a Cancel button that rejects, and a hidden, zero-sized third
 * button wired to accept. FormCreate applies the dialog scale rule and sets both dates to today.
 * BitBtn1Click accepts only when the end date is not before the start.
 */
#include "windows/history/tform_period.h"

#include "ui/button_pictures.h"
#include "ui/application.h"
#include "ui/design.h"
#include "ui/environment.h"
#include "ui/interaction.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

TForm_Period::TForm_Period()
    : TerminalDialog(QStringLiteral("Выбор периода"))
{
    setObjectName(QStringLiteral("Form_Period"));
    setFont(windowDefaultFont());
    // The controls below fill this size exactly: the buttons end at 55 + 29 = 84 and the right
    // column at 130 + 120 = 250.
    setDesignedSize(250, 84);
    createControls();
}

void TForm_Period::createControls()
{
    QFont bold = font();
    bold.setBold(true);
    Label1 = placeControl<QLabel>(this, QStringLiteral("Label1"), QRect(0, 0, 120, 16));
    Label1->setText(QStringLiteral("Начало"));
    Label1->setFont(bold);
    Label2 = placeControl<QLabel>(this, QStringLiteral("Label2"), QRect(130, 0, 120, 16));
    Label2->setText(QStringLiteral("Конец"));
    Label2->setFont(bold);

    // Both pickers show dates in the locale's short format, as the order status grid does.
    const QString shortDate = QLocale().dateFormat(QLocale::ShortFormat);
    const auto picker = [this, &shortDate](const QString& name, int left) {
        auto* edit = placeControl<QDateEdit>(this, name, QRect(left, 20, 120, 24));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(shortDate);
        return edit;
    };
    DateTimePicker1 = picker(QStringLiteral("DateTimePicker1"), 0);
    DateTimePicker2 = picker(QStringLiteral("DateTimePicker2"), 130);

    BitBtn1 = placeControl<QPushButton>(this, QStringLiteral("BitBtn1"), QRect(0, 55, 120, 29));
    BitBtn1->setText(QStringLiteral("OK"));
    BitBtn1->setIcon(buttonIcon(ButtonPicture::Ok));
    BitBtn1->setDefault(true);
    BitBtn2 = placeControl<QPushButton>(this, QStringLiteral("BitBtn2"), QRect(130, 55, 120, 29));
    BitBtn2->setText(QStringLiteral("Cancel"));
    BitBtn2->setIcon(buttonIcon(ButtonPicture::CancelCross));
    // Hidden and zero-sized, so only code that clicks it can use it to accept.
    BitBtn3 = placeControl<QPushButton>(this, QStringLiteral("BitBtn3"), QRect(0, 0, 0, 0));
    BitBtn3->hide();

    connectHandler(BitBtn1, &QPushButton::clicked, this, &TForm_Period::BitBtn1Click);
    connectHandler(BitBtn2, &QPushButton::clicked, this, &TForm_Period::reject);
    connectHandler(BitBtn3, &QPushButton::clicked, this, &TForm_Period::accept);
}

void TForm_Period::FormCreate(const ScreenScale& scale)
{
    applyDialogScaleRule(scale);
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

void TForm_Period::BitBtn1Click()
{
    // Equal dates are accepted.
    if (DateTimePicker2->date() >= DateTimePicker1->date()) {
        accept();
        return;
    }
    ui().information(QStringLiteral("Дата начала периода не может быть больше даты окончания периода !"));
    // Focus returns to the start date, the field to correct, and the dialog stays open.
    DateTimePicker1->setFocus();
}
