// Form_Base and its creation step, the connection start: run once at start
// before any event loop, it ends by running the login dialog, or ends the
// program when the database cannot be used.
#include "windows/startup/tform_base.h"

#include "common/account_file.h"
#include "localtable/local_columns.h"
#include "windows/order/tform_main.h"
#include "windows/order/tform_p2.h"
#include "ui/application.h"
#include "common/codepages.h"
#include "common/terminal_error.h"
#include "ui/environment.h"
#include "common/file_io.h"
#include "windows/forms.h"
#include "ui/interaction.h"
#include "common/password_file.h"
#include "model/order_session.h"
#include "common/settings_files.h"
#include "windows/startup/tform_net.h"
#include "windows/startup/tform_util.h"
#include "windows/startup/tform_vhod.h"
#include "windows/startup/tform_wait.h"

#include <QTabWidget>

namespace {
constexpr int SupportedDatabaseVersion = 59;
}

TForm_Base::TForm_Base(Forms& forms)
    : forms_(forms)
    , serverWait_(forms.Form_Main->screenScale)
{
    setObjectName(QStringLiteral("Form_Base"));
}

TForm_Base::~TForm_Base()
{
    MyDB.line().setWait(nullptr);
    // At the end only the handles are let go; nothing is lost by giving up
    // on a dead network sooner.
    MyDB.line().setAnswerLimit(std::chrono::seconds(2));
}

void TForm_Base::FormCreate()
{
    forms_.Form_Wait->showNow();
    forms_.Form_Main->hide();
    if (MyDB.isConnected())
        MyDB.disconnect();

    // The settings files are read outside the protected block: when they
    // cannot be read, the file layer's message is shown and the program ends.
    try {
        readConnectionSettings();
    } catch (const std::exception& e) {
        forms_.Form_Wait->hide();
        reportError(e);
        forms_.Form_Main->close();
        return;
    }

    // The main window's step has already shown why the local tables could
    // not be prepared; without them no order can be taken, so the program ends.
    if (!forms_.session.TKassa.isOpen() || !forms_.session.TMenu.isOpen()) {
        forms_.Form_Wait->hide();
        forms_.Form_Main->close();
        return;
    }

    try {
        MyDB.connect();
        if (!checkVersion())
            return;
        fillMenuCache();
        loadStaff();
        chooseLayout();
        loadTiles();
    } catch (const std::exception& e) {
        // The person is told only that the database cannot be opened; the
        // cause goes to the program's error output for whoever sets it up.
        qWarning("%s", qPrintable(QStringLiteral("Подключение к базе данных: ") + errorText(e)));
        forms_.Form_Wait->hide();
        ui().information(QStringLiteral(
            "Невозможно открыть базу данных ! Проверте настройки подключения к серверу и перезапустите программу !!!"));
        ui().execModal(*forms_.Form_Net);
        forms_.Form_Main->close();
        return;
    }

    forms_.Form_Wait->hide();
    MyDB.line().setWait(&serverWait_);
    ui().execModal(*forms_.Form_Vhod);
}

void TForm_Base::readConnectionSettings()
{
    MyDB.setDatabaseName(readConnectionString(programFile(QLatin1String(NetFileName))));
    const QString passwordFile = programFile(QLatin1String(PasswordFileName));
    // Without Account.txt the lines are SYSDBA's, as they always were.
    const std::optional<TerminalAccount> account = readTerminalAccount(programFile(QLatin1String(AccountFileName)));
    QStringList params = MyDB.params();
    if (fileExists(passwordFile)) {
        const QByteArray password = readPasswordFile(forms_.Form_Util->keystream, passwordFile);
        params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + decodeText(CodePage::Cp1251, password),
                  QStringLiteral("lc_ctype=WIN1251")};
    }
    if (account) {
        params[0] = QStringLiteral("user_name=") + account->user;
        params << QStringLiteral("sql_role_name=") + account->role;
    }
    MyDB.setParams(params);
}

bool TForm_Base::checkVersion()
{
    setStatement(QRead1, {QStringLiteral("SELECT MAX(NUMBER_VER) FROM MY_VERSION")});
    QRead1.open();
    const int version = QRead1.asInt32(QStringLiteral("MAX"));
    QString refusal;
    if (version < SupportedDatabaseVersion)
        refusal = QStringLiteral("Версия вашей копии программы выше версии базы данных к которой Вы пытаетесь подключится !");
    else if (version > SupportedDatabaseVersion)
        refusal = QStringLiteral("Версия базы данных к которой Вы пытаетесь подключится выше версии Вашей копии программы. "
                                 "Необходимо обновить версию !");
    QRead1.close();
    if (refusal.isEmpty())
        return true;
    forms_.Form_Wait->hide();
    ui().information(refusal);
    forms_.Form_Main->close();
    return false;
}

void TForm_Base::fillMenuCache()
{
    setStatement(QRead1, {
        QStringLiteral("SELECT MENU_STR.KOD_BLUDO_CALC_PROGRAM, MENU_STR.NAME, MENU_STR.CENA FROM MENU_STR"),
        QStringLiteral("JOIN SPISOK_MENU ON SPISOK_MENU.KOD = MENU_STR.KOD_MENU"),
        QStringLiteral("JOIN SMENA ON SMENA.KOD_MENU = SPISOK_MENU.KOD"),
        QStringLiteral("WHERE SMENA.STATUS < 10 ORDER BY NAME"),
    });
    QRead1.open();
    LocalTable& menu = forms_.session.TMenu;
    // The goods list's grid is shown the whole cache once, not row by row,
    // and the file gets the rows in one write.
    const DetachedView detached(forms_.session.DSMenu);
    AppendBatch batch(menu);
    for (; !QRead1.eof(); QRead1.next()) {
        menu.append();
        menu.setInteger(LocalColumn::KOD, QRead1.asInt32(QStringLiteral("KOD_BLUDO_CALC_PROGRAM")));
        menu.setText(LocalColumn::NAME, QRead1.asString(QStringLiteral("NAME")));
        menu.setDouble(LocalColumn::CENA, QRead1.asDouble(QStringLiteral("CENA")));
        menu.post();
    }
    batch.write();
    QRead1.close();
}

void TForm_Base::loadStaff()
{
    QPerson.prepare();
    QPerson.open();
    QPerson.fetchAll();
}

void TForm_Base::chooseLayout()
{
    setStatement(QRead1, {QStringLiteral("SELECT NAME_PARAM FROM MY_PARAM WHERE NAME_PARAM = :N")});
    QRead1.setString(QStringLiteral("N"), QStringLiteral("ff2"));
    QRead1.open();
    forms_.Form_Main->UseFormP2 = QRead1.eof();
    QRead1.close();
}

void TForm_Base::loadTiles()
{
    if (forms_.Form_Main->UseFormP2)
        forms_.Form_Main->LoadP2Tiles();
    else
        forms_.Form_Main->LoadMainTiles();
    forms_.Form_Main->screenInUse().PageControl1->setCurrentIndex(0);
}
