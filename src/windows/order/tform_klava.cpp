/*
 * Keypad dialog for typing a quantity on the touch screen. Each showing starts with an empty
 * display and no separator. The digit keys share one button group whose id is the digit, so a
 * single handler appends any of them. The separator, check-mark and delete keys have their own
 * handlers. The display is read-only and never takes focus, so text only changes through the keys.
 * The check-mark key accepts the dialog, and the caller then reads Edit1.
 */
#include "windows/order/tform_klava.h"

#include "ui/button_pictures.h"
#include "windows/order/order_screen.h"
#include "ui/application.h"
#include "ui/design.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {
QString decimalSeparator() { return QLocale().decimalPoint(); }
} // namespace

TForm_Klava::TForm_Klava()
    : TerminalDialog(QString(), TitleButtons::CloseOnly)
{
    setObjectName(QStringLiteral("Form_Klava"));
    // Fixed pixel size from the design; FormCreate later applies the dialog scale rule to it.
    setFont(designFont(QStringLiteral("Arial"), 32, true));
    setDesignedSize(233, 225);
    createControls();
    connectHandlers();
}

void TForm_Klava::createControls()
{
    Edit1 = placeControl<QLineEdit>(this, QStringLiteral("Edit1"), QRect(0, 0, 233, 37));
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    // With no focus and no frame, the display only shows text; focus stays on the keys, and
    // BitBtn12 receives it after each entry.
    Edit1->setFocusPolicy(Qt::NoFocus);
    QPalette face = Edit1->palette();
    face.setColor(QPalette::Base, buttonFaceColour());
    Edit1->setPalette(face);

    struct Key {
        // A reference to the member pointer, so assigning k.button in the loop sets
        // BitBtn1..BitBtn13 themselves even though the Key is const.
        QPushButton*& button;
        const char* name;
        QRect place;
        QString caption;
        // Keys with -1 stay out of digitKeys_ and are connected one by one in connectHandlers.
        int digit; // -1 for the keys that are no digits
    };
    const Key keys[] = {
        {BitBtn1, "BitBtn1", {0, 40, 53, 41}, QStringLiteral("1"), 1},
        {BitBtn2, "BitBtn2", {60, 40, 53, 41}, QStringLiteral("2"), 2},
        {BitBtn3, "BitBtn3", {120, 40, 53, 41}, QStringLiteral("3"), 3},
        {BitBtn4, "BitBtn4", {0, 88, 53, 41}, QStringLiteral("4"), 4},
        {BitBtn5, "BitBtn5", {60, 88, 53, 41}, QStringLiteral("5"), 5},
        {BitBtn6, "BitBtn6", {120, 88, 53, 41}, QStringLiteral("6"), 6},
        {BitBtn7, "BitBtn7", {0, 136, 53, 41}, QStringLiteral("7"), 7},
        {BitBtn8, "BitBtn8", {60, 136, 53, 41}, QStringLiteral("8"), 8},
        {BitBtn9, "BitBtn9", {120, 136, 53, 41}, QStringLiteral("9"), 9},
        {BitBtn11, "BitBtn11", {0, 184, 53, 41}, QStringLiteral(","), -1},
        {BitBtn10, "BitBtn10", {60, 184, 53, 41}, QStringLiteral("0"), 0},
        {BitBtn13, "BitBtn13", {120, 184, 53, 41}, QString(), -1},
        {BitBtn12, "BitBtn12", {180, 40, 53, 185}, QString(), -1},
    };
    // The digit keys carry their digit as their id in the group.
    digitKeys_ = new QButtonGroup(this);
    for (const Key& k : keys) {
        k.button = placeControl<QPushButton>(this, QLatin1String(k.name), k.place);
        k.button->setText(k.caption);
        // BitBtn10 is added with id 0, so pressing it appends "0".
        if (k.digit >= 0)
            digitKeys_->addButton(k.button, k.digit);
    }
    // The check-mark key is the tall key spanning the right column, 185 high from top 40.
    BitBtn12->setIcon(buttonIcon(ButtonPicture::KeypadOk));
    BitBtn12->setIconSize(buttonPictureSize(ButtonPicture::KeypadOk));
    BitBtn13->setIcon(buttonIcon(ButtonPicture::DeleteLeft));
    BitBtn13->setIconSize(buttonPictureSize(ButtonPicture::DeleteLeft));
}

void TForm_Klava::connectHandlers()
{
    // idClicked passes the group id, which is the digit, straight to BitBtn1Click.
    connectHandler(digitKeys_, &QButtonGroup::idClicked, this, &TForm_Klava::BitBtn1Click);
    connectHandler(BitBtn11, &QPushButton::clicked, this, &TForm_Klava::BitBtn11Click);
    connectHandler(BitBtn12, &QPushButton::clicked, this, &TForm_Klava::BitBtn12Click);
    connectHandler(BitBtn13, &QPushButton::clicked, this, &TForm_Klava::BitBtn13Click);
}

void TForm_Klava::FormCreate(const ScreenScale& scale)
{
    applyDialogScaleRule(scale);
}

void TForm_Klava::showEvent(QShowEvent* event)
{
    // Cleared before the base showEvent, so no text or separator flag carries over from the
    // previous quantity.
    Edit1->clear();
    SeparatorEntered = false;
    TerminalDialog::showEvent(event);
}

// After a digit or the separator the check-mark key takes the focus, so that
// Enter confirms what was typed.
void TForm_Klava::BitBtn1Click(int digit)
{
    Edit1->setText(Edit1->text() + QString::number(digit));
    BitBtn12->setFocus();
}

void TForm_Klava::BitBtn11Click()
{
    // The flag limits the display to one separator. It is only reset by showEvent or by deleting
    // the separator.
    if (!SeparatorEntered) {
        Edit1->setText(Edit1->text() + decimalSeparator());
        SeparatorEntered = true;
    }
    BitBtn12->setFocus();
}

void TForm_Klava::BitBtn12Click()
{
    accept();
}

void TForm_Klava::BitBtn13Click()
{
    QString text = Edit1->text();
    if (text.isEmpty())
        return;
    const QString separator = decimalSeparator();
    // Example: "12," becomes "12" and the flag clears, so a separator may be typed again. "1,5"
    // becomes "1," and the flag stays set, because a separator is still shown.
    if (text.endsWith(separator)) {
        SeparatorEntered = false;
        text.chop(separator.size());
    } else {
        text.chop(1);
    }
    Edit1->setText(text);
}
