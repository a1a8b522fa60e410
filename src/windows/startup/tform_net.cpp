/*
 * Lets the user choose local or network mode, a database path and, for network mode, the four
 * parts of the server's IPv4 address, then writes them to Net.txt. The constructor builds the
 * controls, connects the handlers and starts in local mode. Every showing refills the fields from
 * Net.txt through FormShow. OK first checks that the path can be stored in code page 1251, then
 * validates the fields of the chosen mode, writes the file, accepts and closes the main window,
 * because the connection is made only at start. RadioGroup1Click keeps the address fields enabled
 * and coloured to match the mode.
 */
#include "windows/startup/tform_net.h"

#include "windows/order/tform_main.h"
#include "ui/application.h"
#include "ui/button_pictures.h"
#include "common/codepages.h"
#include "ui/design.h"
#include "ui/environment.h"
#include "common/file_io.h"
#include "windows/forms.h"
#include "ui/interaction.h"
#include "common/settings_files.h"
#include "common/terminal_error.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Used in three places: the path help text, E_Path's starting text and Btn_DefaultClick.
const QString DefaultDatabasePath = QStringLiteral("c:\\Program Files\\Dolvent\\devazire.fdb");
// One message serves both the length check and the digit check on each address part.
const QString AddressPartMessage = QStringLiteral("В поле должно быть не менее одной и не более трёх цифр");
const QString NetworkPathMessage = QStringLiteral("Путь к базе данных указан неверно !");

// A path as the server's own disk has it: after a drive letter on a Windows
// server, or from the root on a Linux one (Debian keeps its databases in
// /var/lib/firebird/3.0/data/). Never a network drive's name.
bool serverDiskPath(const QString& path)
{
    // mid(1, 2) takes the second and third characters. "c:\base.fdb" gives ":\" and passes.
    // "\\host\share" gives "\h" and does not start with '/', so it fails. "/data/x.fdb" passes by
    // its leading slash. Text shorter than three characters gives a shorter piece and can pass
    // only by the slash.
    return path.mid(1, 2) == QLatin1String(":\\") || path.startsWith(u'/');
}

QFrame* placeBevel(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* bevel = placeControl<QFrame>(parent, name, geometry);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

// Empty text answers true; networkInputValid refuses empty parts in its length loop before this is
// asked.
bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

TForm_Net::TForm_Net(Forms& forms)
    : TerminalDialog(QStringLiteral("Настройка программы для работы в сети"))
    , forms_(forms)
{
    setObjectName(QStringLiteral("Form_Net"));
    setFont(windowDefaultFont());
    setDesignedSize(425, 481);
    createControls();
    connectHandlers();
    // This runs after the controls exist, since it calls RadioGroup1Click, which greys the address
    // fields for the starting local mode.
    setModeIndex(0);
}

void TForm_Net::createControls()
{
    createModeChoice();
    createPathControls();
    createAddressControls();
    createButtons();
}

void TForm_Net::createModeChoice()
{
    Bevel1 = placeBevel(this, QStringLiteral("Bevel1"), QRect(0, 0, 425, 29));
    Label1 = placeControl<QLabel>(this, QStringLiteral("Label1"), QRect(24, 5, 380, 20));
    Label1->setText(QStringLiteral("Проверте, установлен ли протокол TCP/IP"));
    Label1->setFont(designFont(QStringLiteral("MS Sans Serif"), 16, true));
    Label1->setStyleSheet(QStringLiteral("color: red"));

    RadioGroup1 = placeControl<QGroupBox>(this, QStringLiteral("RadioGroup1"), QRect(0, 32, 425, 85));
    RadioGroup1->setTitle(QStringLiteral("Режим работы программы"));
    RadioGroup1Items[0] = placeControl<QRadioButton>(RadioGroup1, QStringLiteral("RadioGroup1Item0"), QRect(8, 22, 410, 24));
    RadioGroup1Items[0]->setText(QStringLiteral("Локальный (программа и база на одном компьютере)"));
    RadioGroup1Items[1] = placeControl<QRadioButton>(RadioGroup1, QStringLiteral("RadioGroup1Item1"), QRect(8, 50, 410, 24));
    RadioGroup1Items[1]->setText(QStringLiteral("Сетевой   (необходимо знать IP адрес сервера)"));
    // The ids 0 and 1 match modeIndex's values; modeIndex itself reads the buttons' checked state,
    // not these ids.
    auto* choices = new QButtonGroup(RadioGroup1);
    choices->addButton(RadioGroup1Items[0], 0);
    choices->addButton(RadioGroup1Items[1], 1);
}

void TForm_Net::createPathControls()
{
    const QFont bold13 = designFont(QStringLiteral("MS Sans Serif"), 13, true);
    Bevel2 = placeBevel(this, QStringLiteral("Bevel2"), QRect(0, 120, 425, 165));
    Label2 = placeControl<QLabel>(this, QStringLiteral("Label2"), QRect(20, 124, 382, 128));
    Label2->setFont(bold13);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The lines are joined with newlines into one label; the empty string makes a blank line under
    // the heading.
    Label2->setText(QStringList {
        QStringLiteral("Путь к базе на компьютере где она расположена."),
        QString(),
        QStringLiteral("И для локальной и для сетевой базы всегда"),
        QStringLiteral("пишется путь так как будто она находится"),
        QStringLiteral("на локальном диске. Если программа установлена"),
        QStringLiteral("в паку по умолчанию, то этот путь будет такой:"),
        DefaultDatabasePath,
        QStringLiteral("Никаких сетевых имён дисков !!!"),
    }.join(u'\n'));

    E_Path = placeControl<QLineEdit>(this, QStringLiteral("E_Path"), QRect(8, 256, 389, 24));
    E_Path->setFont(bold13);
    E_Path->setText(DefaultDatabasePath);
    // A path on the server: the on-screen keyboard opens on Latin letters.
    E_Path->setInputMethodHints(Qt::ImhPreferLatin);
    SpeedButton1 = placeControl<QToolButton>(this, QStringLiteral("SpeedButton1"), QRect(396, 256, 23, 22));
    SpeedButton1->setIcon(buttonIcon(ButtonPicture::OpenFolder));
    SpeedButton1->setIconSize(buttonPictureSize(ButtonPicture::OpenFolder));
}

void TForm_Net::createAddressControls()
{
    const QFont bold13 = designFont(QStringLiteral("MS Sans Serif"), 13, true);
    Bevel3 = placeBevel(this, QStringLiteral("Bevel3"), QRect(108, 288, 205, 61));
    Label6 = placeControl<QLabel>(this, QStringLiteral("Label6"), QRect(152, 296, 150, 16));
    Label6->setText(QStringLiteral("IP Адрес сервера"));
    // The left edges are 48 pixels apart and each field is 37 wide. The dots at 158, 206 and 254,
    // each 8 wide, fall in the 11-pixel gaps, for example 157 to 168.
    const int addressLefts[] = {120, 168, 216, 264};
    for (int i = 0; i < 4; ++i) {
        E_IP[i] = placeControl<QLineEdit>(this, QStringLiteral("E_IP%1").arg(i + 1), QRect(addressLefts[i], 316, 37, 24));
        E_IP[i]->setFont(bold13);
        // The on-screen keyboard opens on digits for the address's parts.
        E_IP[i]->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    const int dotLefts[] = {158, 206, 254};
    for (int i = 0; i < 3; ++i) {
        // The dots are named Label3 to Label5, after Label1 and Label2 and before Label6.
        AddressDots[i] = placeControl<QLabel>(this, QStringLiteral("Label%1").arg(i + 3), QRect(dotLefts[i], 310, 8, 37));
        AddressDots[i]->setText(QStringLiteral("."));
        AddressDots[i]->setFont(designFont(QStringLiteral("MS Sans Serif"), 32, true));
    }
}

void TForm_Net::createButtons()
{
    BitBtn2 = placeControl<QPushButton>(this, QStringLiteral("BitBtn2"), QRect(0, 368, 425, 41));
    BitBtn2->setText(QStringLiteral("Изменить системный пароль для подключения к базе данных"));
    BitBtn2->setEnabled(false);
    Btn_Default = placeControl<QPushButton>(this, QStringLiteral("Btn_Default"), QRect(0, 412, 425, 41));
    Btn_Default->setText(QStringLiteral("Восстановить установки по умолчанию"));
    BtnOK = placeControl<QPushButton>(this, QStringLiteral("BtnOK"), QRect(0, 456, 210, 25));
    BtnOK->setText(QStringLiteral("OK"));
    BtnOK->setDefault(true);
    BtnCancel = placeControl<QPushButton>(this, QStringLiteral("BtnCancel"), QRect(214, 456, 210, 25));
    BtnCancel->setText(QStringLiteral("Cancel"));
    BitBtn1 = placeControl<QPushButton>(this, QStringLiteral("BitBtn1"), QRect(0, 0, 0, 0));
    BitBtn1->hide();
}

void TForm_Net::connectHandlers()
{
    // Both radio buttons call RadioGroup1Click when clicked, so the address fields follow
    // whichever mode the user picks.
    for (QRadioButton* item : RadioGroup1Items)
        connectHandler(item, &QRadioButton::clicked, this, &TForm_Net::RadioGroup1Click);
    connectHandler(Btn_Default, &QPushButton::clicked, this, &TForm_Net::Btn_DefaultClick);
    connectHandler(SpeedButton1, &QToolButton::clicked, this, &TForm_Net::SpeedButton1Click);
    connectHandler(BtnOK, &QPushButton::clicked, this, &TForm_Net::BtnOKClick);
    connectHandler(BtnCancel, &QPushButton::clicked, this, &TForm_Net::reject);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &TForm_Net::accept);
}

int TForm_Net::modeIndex() const
{
    // Any state other than the second button checked counts as local, including neither button
    // checked.
    return RadioGroup1Items[1]->isChecked() ? 1 : 0;
}

void TForm_Net::setModeIndex(int index)
{
    // Any index other than 1 selects local mode. RadioGroup1Click is called directly because
    // setChecked does not emit clicked.
    RadioGroup1Items[index == 1 ? 1 : 0]->setChecked(true);
    RadioGroup1Click();
}

void TForm_Net::showEvent(QShowEvent* event)
{
    TerminalDialog::showEvent(event);
    runReportingErrors([this] { FormShow(); });
}

void TForm_Net::FormShow()
{
    const NetSettings settings = readNetSettings(programFile(QLatin1String(NetFileName)));
    // In local mode the address fields keep whatever text they already had. Unknown leaves every
    // field as the constructor or the last showing left it.
    switch (settings.mode) {
    case NetSettings::Mode::Local:
        E_Path->setText(settings.databasePath);
        setModeIndex(0);
        break;
    case NetSettings::Mode::Network:
        for (int i = 0; i < 4; ++i)
            E_IP[i]->setText(settings.address[i]);
        E_Path->setText(settings.databasePath);
        setModeIndex(1);
        break;
    case NetSettings::Mode::Unknown:
        break;
    }
}

void TForm_Net::RadioGroup1Click()
{
    // Local mode greys the address out in the button-face colour.
    const bool network = modeIndex() == 1;
    // Each call starts from the dialog's own palette, so switching back to network mode brings
    // back the normal Base colour instead of the grey.
    QPalette palette = this->palette();
    if (!network)
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    for (QLineEdit* edit : E_IP) {
        edit->setPalette(palette);
        edit->setEnabled(network);
    }
}

void TForm_Net::Btn_DefaultClick()
{
    setModeIndex(0);
    E_Path->setText(DefaultDatabasePath);
}

void TForm_Net::SpeedButton1Click()
{
    const QString path = ui().openFileName(QStringLiteral("База данных FireBird|*.fdb"));
    if (!path.isEmpty())
        E_Path->setText(path);
}

bool TForm_Net::refuse(const QString& message, QLineEdit* edit)
{
    ui().information(message);
    edit->setFocus();
    return false;
}

bool TForm_Net::localInputValid()
{
    // The shortest path accepted is 15 characters; for example "c:\a.fdb", with 8, is refused
    // before the file is looked for.
    if (E_Path->text().size() < 15)
        return refuse(QStringLiteral("Укажите путь к базе данных !!!"), E_Path);
    // Only in local mode must the file exist as seen from this computer.
    if (!fileExists(E_Path->text()))
        return refuse(QStringLiteral("По указанному пути файл не найден !!!"), E_Path);
    return true;
}

bool TForm_Net::networkInputValid()
{
    // Every length is checked before any digit.
    for (QLineEdit* edit : E_IP)
        if (edit->text().isEmpty() || edit->text().size() > 3)
            return refuse(AddressPartMessage, edit);
    for (QLineEdit* edit : E_IP)
        if (!allDigits(edit->text()))
            return refuse(AddressPartMessage, edit);
    // Network mode does not look for the file, which lies on the server. It requires at least 15
    // characters, a server disk path and the fixed 12-character file name in any letter case. For
    // example "/data/devazire.fdb" passes, but "d:\base\other.fdb" fails on the name.
    const QString path = E_Path->text();
    if (path.size() < 15 || !serverDiskPath(path) || path.right(12).toUpper() != QLatin1String("DEVAZIRE.FDB"))
        return refuse(NetworkPathMessage, E_Path);
    return true;
}

bool TForm_Net::pathStorable()
{
    // Net.txt holds the path in code page 1251.
    try {
        encodeTextExactly(CodePage::Cp1251, E_Path->text(), QStringLiteral("Путь к базе данных"));
    } catch (const TerminalError& e) {
        // Only a TerminalError becomes a refusal; any other exception leaves BtnOKClick without a
        // message from here.
        return refuse(e.message(), E_Path);
    }
    return true;
}

void TForm_Net::BtnOKClick()
{
    const QString netFile = programFile(QLatin1String(NetFileName));
    // Storability is checked before either mode's own checks, so neither branch writes a path that
    // Net.txt cannot hold.
    if (!pathStorable())
        return;
    if (modeIndex() == 0) {
        if (!localInputValid())
            return;
        writeLocalNetTxt(netFile, E_Path->text());
    } else {
        if (!networkInputValid())
            return;
        writeNetworkNetTxt(netFile, {E_IP[0]->text(), E_IP[1]->text(), E_IP[2]->text(), E_IP[3]->text()}, E_Path->text());
    }
    // Reached only after Net.txt was written for the chosen mode; each refusal above returns
    // before any write.
    finish();
}

void TForm_Net::finish()
{
    // The dialog is accepted first, then the restart message is shown, then the main window is
    // closed, since the new settings take effect only on restart.
    accept();
    ui().information(QStringLiteral("Для того чтоб изменения вступили в силу, необходимо перезапустить программу !"));
    forms_.Form_Main->close();
}
