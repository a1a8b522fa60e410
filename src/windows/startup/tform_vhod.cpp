/*
 * Builds the login dialog at fixed design positions, fills in the last login from the name file in
 * the program folder, and checks the typed login and password against the staff query held by
 * Form_Base. A passed check writes the staff code and login into the shared session and saves the
 * login for the next start. It then runs BitBtn3Click, which opens either the main window or the
 * 45-tile screen. Cancel and reject both close Form_Main. Form_Main and Form_Base must already be
 * set in Forms before FormCreate and the first OK press.
 */
#include "windows/startup/tform_vhod.h"

#include "windows/startup/tform_base.h"
#include "ui/button_pictures.h"
#include "windows/order/tform_main.h"
#include "windows/order/tform_p2.h"
#include "ui/application.h"
#include "ui/design.h"
#include "ui/environment.h"
#include "common/file_io.h"
#include "windows/forms.h"
#include "ui/interaction.h"
#include "model/order_session.h"
#include "ui/program_version.h"
#include "common/settings_files.h"
#include "windows/startup/tform_net.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm_Vhod::TForm_Vhod(Forms& forms)
    : TerminalDialog(QStringLiteral("Вход в систему"))
    , forms_(forms)
{
    setObjectName(QStringLiteral("Form_Vhod"));
    setFont(windowDefaultFont());
    setDesignedSize(197, 181);
    createControls();
    connectHandlers();
}

void TForm_Vhod::createControls()
{
    const QFont caption = designFont(QStringLiteral("MS Sans Serif"), 13, true);
    Label1 = placeControl<QLabel>(this, QStringLiteral("Label1"), QRect(0, 0, 197, 16));
    Label1->setText(QStringLiteral("Логин"));
    Label1->setFont(caption);
    ELogin = placeControl<QLineEdit>(this, QStringLiteral("ELogin"), QRect(0, 20, 197, 21));
    Label2 = placeControl<QLabel>(this, QStringLiteral("Label2"), QRect(0, 48, 197, 16));
    Label2->setText(QStringLiteral("Пароль"));
    Label2->setFont(caption);
    // Shown as typed: staff type on a touch screen and want to see it.
    EPassword = placeControl<QLineEdit>(this, QStringLiteral("EPassword"), QRect(0, 64, 197, 21));
    BitBtn4 = placeControl<QPushButton>(this, QStringLiteral("BitBtn4"), QRect(0, 96, 197, 41));
    BitBtn4->setText(QStringLiteral("Настройка подключения"));
    BitBtn4->setToolTip(QStringLiteral("Настроить подключение к серверу"));
    BitBtn4->setIcon(buttonIcon(ButtonPicture::Connection));
    BitBtn1 = placeControl<QPushButton>(this, QStringLiteral("BitBtn1"), QRect(0, 146, 97, 35));
    BitBtn1->setText(QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = placeControl<QPushButton>(this, QStringLiteral("BitBtn2"), QRect(100, 146, 97, 35));
    BitBtn2->setText(QStringLiteral("Cancel"));
    // Hidden and zero-sized: its handler is the step after a passed login, and BitBtn1Click calls
    // it directly rather than through a click.
    BitBtn3 = placeControl<QPushButton>(this, QStringLiteral("BitBtn3"), QRect(0, 0, 0, 0));
    BitBtn3->hide();
}

void TForm_Vhod::FormCreate()
{
    applyDialogScaleRule(forms_.Form_Main->screenScale);
    const QString nameFile = programFile(QLatin1String(NameFileName));
    // Without the file the login stays empty, so showEvent puts the focus in the login edit
    // instead of the password edit.
    if (fileExists(nameFile))
        ELogin->setText(readLastLogin(nameFile));
    setWindowTitle(QLatin1String(ProgramVersionTitle));
}

void TForm_Vhod::connectHandlers()
{
    connectHandler(BitBtn1, &QPushButton::clicked, this, &TForm_Vhod::BitBtn1Click);
    connectHandler(BitBtn2, &QPushButton::clicked, this, &TForm_Vhod::BitBtn2Click);
    connectHandler(BitBtn3, &QPushButton::clicked, this, &TForm_Vhod::BitBtn3Click);
    connectHandler(BitBtn4, &QPushButton::clicked, this, &TForm_Vhod::BitBtn4Click);
}

void TForm_Vhod::showEvent(QShowEvent* event)
{
    TerminalDialog::showEvent(event);
    if (ELogin->text().isEmpty())
        ELogin->setFocus();
    else
        EPassword->setFocus();
}

void TForm_Vhod::refuse(const QString& message, QLineEdit* edit)
{
    ui().information(message);
    edit->setFocus();
}

bool TForm_Vhod::findPerson(const QString& login)
{
    Query& person = forms_.Form_Base->QPerson;
    // Scans every row from the first and stops on an exact, case-sensitive match, leaving QPerson
    // on that row so BitBtn1Click can read PASSW and KOD from it; with no match the cursor ends at
    // eof.
    for (person.first(); !person.eof(); person.next())
        if (person.asString(QStringLiteral("LOGIN")) == login)
            return true;
    return false;
}

void TForm_Vhod::BitBtn1Click()
{
    // The shift query runs once; later presses reuse its first row, whose
    // menu sending an order writes. A press after a lost connection attaches
    // again first.
    Query& shift = forms_.Form_Base->QSmena;
    // A failed reattach or staff load shows a connection hint and leaves the dialog open for
    // another try.
    if (!shift.isOpen()) {
        try {
            forms_.Form_Base->restoreConnection();
            // The staff list went with a lost attachment.
            if (!forms_.Form_Base->QPerson.isOpen())
                forms_.Form_Base->loadStaff();
        } catch (const std::exception&) {
            ui().information(QStringLiteral("Проверте настройки подключения к серверу !!!"));
            return;
        }
    }
    // With no open shift the main window is closed, and this dialog is neither accepted nor
    // rejected here.
    if (!forms_.Form_Base->firstShift()) {
        ui().information(QStringLiteral("На сервере не открыта смена ! Вход в программу невозможен !"));
        forms_.Form_Main->close();
        return;
    }

    const QString login = ELogin->text();
    // An empty login is refused before the scan, so a staff row with an empty LOGIN can never
    // match.
    if (login.isEmpty()) {
        refuse(QStringLiteral("Введите логин !"), ELogin);
        return;
    }
    if (!findPerson(login)) {
        refuse(QStringLiteral("Нет такого пользователя !"), ELogin);
        return;
    }
    const Query& person = forms_.Form_Base->QPerson;
    // Plain-text comparison with no trimming, so a trailing space in either value makes the
    // password wrong.
    if (person.asString(QStringLiteral("PASSW")) != EPassword->text()) {
        refuse(QStringLiteral("Неверный пароль!"), EPassword);
        return;
    }
    // The session is filled before the login is saved, so it stays filled even if saving then
    // fails and the dialog stays open.
    forms_.session.CurrentPersonKod = person.asInt32(QStringLiteral("KOD"));
    forms_.session.CurrentLogin = person.asString(QStringLiteral("LOGIN"));

    // remembered turns true only after writeLastLogin returns, so a failed write skips opening the
    // order screen.
    bool remembered = false;
    runReportingErrors([&] {
        writeLastLogin(programFile(QLatin1String(NameFileName)), login);
        remembered = true;
    });
    if (remembered)
        runReportingErrors([this] { BitBtn3Click(); });
}

void TForm_Vhod::BitBtn2Click()
{
    forms_.Form_Main->close();
    // Calls the base class reject, not the override, because the override calls back into this
    // method and would loop.
    TerminalDialog::reject();
}

void TForm_Vhod::reject()
{
    BitBtn2Click();
}

void TForm_Vhod::BitBtn3Click()
{
    if (!forms_.Form_Main->UseFormP2) {
        forms_.Form_Main->show();
        accept();
        return;
    }
    // The whole working time on the 45-tile screen runs in its modal loop;
    // closing that screen ends the program.
    hide();
    ui().execModal(*forms_.Form_P2);
    accept();
}

void TForm_Vhod::BitBtn4Click()
{
    // Modal over the login dialog. A changed connection takes effect on the next OK only while the
    // shift query is closed, since only then does BitBtn1Click reattach.
    ui().execModal(*forms_.Form_Net);
}
