// The connection settings dialog: showing Net.txt, the two validations in
// their order, writing Net.txt and ending the program after a saved change.
#include "ui/application.h"
#include "ui/environment.h"
#include "common/file_io.h"
#include "ui/interaction.h"
#include "windows/startup/tform_net.h"
#include "support/terminal_test.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The program runs without a database; each test drives Form_Net and checks Net.txt, the messages
// and the end request.
class ConnectionSettings : public TerminalTest {
protected:
    void SetUp() override { startProgramWithoutDatabase(); }

    QByteArray netTxt() { return readWholeFile(programFile(QStringLiteral("Net.txt"))); }
    void setNetTxt(const QByteArray& bytes) { writeWholeFile(programFile(QStringLiteral("Net.txt")), bytes); }

    void open()
    {
        // Hidden and shown again so the show step rereads Net.txt into the fields.
        forms->Form_Net->hide();
        forms->Form_Net->show();
    }
    void fillNetwork(const QStringList& parts, const QString& path)
    {
        // Item 1 is network mode. parts.value gives an empty text for a missing part, so fewer
        // than four parts leave the remaining fields empty.
        forms->Form_Net->RadioGroup1Items[1]->click();
        for (int i = 0; i < 4; ++i)
            forms->Form_Net->E_IP[i]->setText(parts.value(i));
        forms->Form_Net->E_Path->setText(path);
    }
    // A database file that exists, with a path long enough for local mode.
    QString existingDatabase()
    {
        // Placed inside the program folder so the path is long enough for local mode, and written
        // so that the file exists.
        const QString path = programFile(QStringLiteral("restaurant-base.fdb"));
        writeWholeFile(path, "x");
        return path;
    }
};

} // namespace

TEST_F(ConnectionSettings, ShowsNetTxtAtEveryShowing)
{
    setNetTxt("Net-IP\r\n192.168.0.10:c:\\base\\devazire.fdb\r\n");
    open();
    EXPECT_EQ(forms->Form_Net->modeIndex(), 1);
    EXPECT_EQ(forms->Form_Net->E_IP[0]->text(), QStringLiteral("192"));
    EXPECT_EQ(forms->Form_Net->E_IP[3]->text(), QStringLiteral("10"));
    EXPECT_EQ(forms->Form_Net->E_Path->text(), QStringLiteral("c:\\base\\devazire.fdb"));
    EXPECT_TRUE(forms->Form_Net->E_IP[0]->isEnabled());

    // Cancel drops the edit, and the next showing reads the file again.
    forms->Form_Net->E_Path->setText(QStringLiteral("edited and abandoned"));
    forms->Form_Net->BtnCancel->click();
    // A lowercase local first line gives mode 0; the path shown is what follows localhost:.
    setNetTxt("local\r\nlocalhost:/srv/devazire.fdb\r\n");
    open();
    EXPECT_EQ(forms->Form_Net->modeIndex(), 0);
    EXPECT_EQ(forms->Form_Net->E_Path->text(), QStringLiteral("/srv/devazire.fdb"));
    EXPECT_FALSE(forms->Form_Net->E_IP[0]->isEnabled());
    // In local mode the address fields are disabled and painted in the dialog's button colour.
    EXPECT_EQ(forms->Form_Net->E_IP[0]->palette().color(QPalette::Base), forms->Form_Net->palette().color(QPalette::Button));
}

TEST_F(ConnectionSettings, NetworkModeValidationsInTheirOrder)
{
    const QString good = QStringLiteral("c:\\Program Files\\Dolvent\\devazire.fdb");
    const QString partMessage = QStringLiteral("В поле должно быть не менее одной и не более трёх цифр");
    const QString pathMessage = QStringLiteral("Путь к базе данных указан неверно !");
    struct Case {
        QStringList parts;
        QString path;
        QString message;
        QString focus;
    };
    // Each refused case differs from an accepted address or path in one respect. For an address
    // part: empty, four digits long, or holding a letter or a space. For a path: the wrong
    // extension, a slash for the drive colon, a UNC share, another file name, no leading slash, or
    // a file straight under the root.
    const Case cases[] = {
        {{"", "1", "1", "1"}, good, partMessage, "E_IP1"},
        {{"1", "1", "1", "1234"}, good, partMessage, "E_IP4"},
        // Every length is checked before any digit.
        {{"1a", "1", "1", "1234"}, good, partMessage, "E_IP4"},
        {{"1", "1a", "1", "1"}, good, partMessage, "E_IP2"},
        {{"1", "1", "1", " 1"}, good, partMessage, "E_IP4"},
        {{"1", "1", "1", "1"}, "c:\\devazire.fd", pathMessage, "E_Path"},
        {{"1", "1", "1", "1"}, "c/\\x\\devazire.fdb", pathMessage, "E_Path"},
        {{"1", "1", "1", "1"}, "\\\\server\\devazire.fdb", pathMessage, "E_Path"},
        {{"1", "1", "1", "1"}, "c:\\base\\restaurant.fdb", pathMessage, "E_Path"},
        // A Linux server's path starts at the root and names the file as well.
        {{"1", "1", "1", "1"}, "var/lib/firebird/devazire.fdb", pathMessage, "E_Path"},
        {{"1", "1", "1", "1"}, "/var/lib/firebird/restaurant.fdb", pathMessage, "E_Path"},
        {{"1", "1", "1", "1"}, "/devazire.fdb", pathMessage, "E_Path"},
    };
    // Taken before the loop, because no refused OK may change Net.txt.
    const QByteArray before = netTxt();
    open();
    for (const Case& c : cases) {
        ui.clear();
        fillNetwork(c.parts, c.path);
        forms->Form_Net->BtnOK->click();
        EXPECT_EQ(ui.messages(), QStringList {c.message}) << c.parts.join('.').toStdString() << " " << c.path.toStdString();
        // Each refusal puts the focus in the field its case names, compared by the field's object
        // name.
        ASSERT_NE(forms->Form_Net->focusWidget(), nullptr);
        EXPECT_EQ(forms->Form_Net->focusWidget()->objectName(), c.focus) << c.path.toStdString();
        EXPECT_EQ(netTxt(), before);
        EXPECT_FALSE(programEndRequested());
    }
}

TEST_F(ConnectionSettings, SavedNetworkSettingsEndTheProgram)
{
    open();
    // Parts are checked only for one to three digits, so 999 and 010 pass and are saved as typed;
    // the path keeps its letter case.
    fillNetwork({"999", "010", "0", "7"}, QStringLiteral("d:\\Base\\DevAzire.FDB"));
    forms->Form_Net->BtnOK->click();
    // Network mode is saved as a Net-IP line, then address:path, each line ended by CR LF.
    EXPECT_EQ(netTxt(), "Net-IP\r\n999.010.0.7:d:\\Base\\DevAzire.FDB\r\n");
    EXPECT_EQ(forms->Form_Net->result(), QDialog::Accepted);
    EXPECT_EQ(ui.messages(), QStringList {QStringLiteral("Для того чтоб изменения вступили в силу, необходимо перезапустить программу !")});
    EXPECT_TRUE(programEndRequested());
}

TEST_F(ConnectionSettings, ALinuxServersPathIsSavedAsTyped)
{
    open();
    // Slashes, the dotted folder name and the letter case are all written as typed after the
    // address.
    fillNetwork({"192", "168", "1", "10"}, QStringLiteral("/var/lib/firebird/3.0/data/DevAzire.fdb"));
    forms->Form_Net->BtnOK->click();
    EXPECT_EQ(netTxt(), "Net-IP\r\n192.168.1.10:/var/lib/firebird/3.0/data/DevAzire.fdb\r\n");
    EXPECT_TRUE(programEndRequested());
}

TEST_F(ConnectionSettings, LocalModeNeedsALongEnoughPathToAnExistingFile)
{
    open();
    forms->Form_Net->RadioGroup1Items[0]->click();
    // The address is ignored in local mode.
    forms->Form_Net->E_IP[0]->setText(QStringLiteral("x"));

    forms->Form_Net->E_Path->setText(QStringLiteral("/tmp/short.fdb"));
    // A short path is refused with the path-required message, while the longer path to a missing
    // file gets the not-found message.
    forms->Form_Net->BtnOK->click();
    forms->Form_Net->E_Path->setText(programFile(QStringLiteral("no-such-file.fdb")));
    forms->Form_Net->BtnOK->click();
    EXPECT_EQ(ui.messages(), QStringList({QStringLiteral("Укажите путь к базе данных !!!"), QStringLiteral("По указанному пути файл не найден !!!")}));
    EXPECT_FALSE(programEndRequested());

    ui.clear();
    const QString database = existingDatabase();
    forms->Form_Net->E_Path->setText(database);
    forms->Form_Net->BtnOK->click();
    // Local mode saves a Local line, then localhost: in front of the path.
    EXPECT_EQ(netTxt(), "Local\r\nlocalhost:" + database.toLocal8Bit() + "\r\n");
    EXPECT_TRUE(programEndRequested());
}

TEST_F(ConnectionSettings, DefaultsFollowedByCancelLeaveNetTxtUnchanged)
{
    setNetTxt("Net-IP\r\n10.0.0.1:c:\\base\\devazire.fdb\r\n");
    open();
    // Btn_Default fills local mode and the default path into the fields only; Net.txt changes only
    // on OK.
    forms->Form_Net->Btn_Default->click();
    EXPECT_EQ(forms->Form_Net->modeIndex(), 0);
    EXPECT_EQ(forms->Form_Net->E_Path->text(), QStringLiteral("c:\\Program Files\\Dolvent\\devazire.fdb"));
    forms->Form_Net->BtnCancel->click();
    EXPECT_EQ(forms->Form_Net->result(), QDialog::Rejected);
    EXPECT_EQ(netTxt(), "Net-IP\r\n10.0.0.1:c:\\base\\devazire.fdb\r\n");
    EXPECT_FALSE(programEndRequested());
}

TEST_F(ConnectionSettings, APathNetTxtCannotHoldIsRefusedInTheField)
{
    const QString path = programFile(QStringLiteral("база \U0001F355 кафе.fdb"));
    writeWholeFile(path, "x");
    const QByteArray before = netTxt();
    open();
    forms->Form_Net->RadioGroup1Items[0]->click();
    forms->Form_Net->E_Path->setText(path);
    // Net.txt is written in code page 1251, which cannot hold this character. OK therefore
    // refuses, naming the field and the character, and the dialog stays open with Net.txt
    // untouched.
    forms->Form_Net->BtnOK->click();
    EXPECT_EQ(ui.messages(), QStringList {QStringLiteral("Поле «Путь к базе данных»: символ «\U0001F355» нельзя сохранить в кодировке 1251. "
                                                         "Уберите его и повторите.")});
    EXPECT_EQ(netTxt(), before);
    EXPECT_TRUE(forms->Form_Net->isVisible());
    EXPECT_FALSE(programEndRequested());
}

TEST_F(ConnectionSettings, PathPickedWithTheFileDialog)
{
    open();
    // Only one answer is queued: the first click gets it, and the second finds none and counts as
    // cancelled.
    ui.answerOpenFile(QStringLiteral("/srv/base/devazire.fdb"));
    forms->Form_Net->SpeedButton1->click();
    // The filter is passed in its description|mask form, which is recorded as the shown entry's
    // text.
    EXPECT_EQ(ui.shown().back().text, QStringLiteral("База данных FireBird|*.fdb"));
    EXPECT_EQ(forms->Form_Net->E_Path->text(), QStringLiteral("/srv/base/devazire.fdb"));
    forms->Form_Net->SpeedButton1->click(); // cancelled: the path stays
    EXPECT_EQ(forms->Form_Net->E_Path->text(), QStringLiteral("/srv/base/devazire.fdb"));
}

TEST_F(ConnectionSettings, QtsOwnFileDialogOffersTheDatabasesOfARealFolder)
{
    QTemporaryDir folder;
    writeWholeFile(folder.filePath(QStringLiteral("a.fdb")), "x");
    writeWholeFile(folder.filePath(QStringLiteral("b.txt")), "x");
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    // The real dialog, not the test's answers.
    WidgetInteraction widgets;
    // Switches to the real widget interaction while keeping the program folder and screen size.
    setEnvironment(Environment {programDir(), environment().screenSize, &widgets});
    open();

    QStringList listed;
    QString openButton;
    // Polls every 20 ms for a visible file dialog, as a person would look at the screen, and stops
    // once it finds one.
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, forms->Form_Net.get(), [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QFileDialog*>(window); shown && shown->isVisible())
                dialog = shown;
        if (!dialog)
            return;
        person.stop();
        // As a person goes to the folder; the dialog reads it in the background.
        dialog->setDirectory(folder.path());
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        const auto entries = [&] { return view->model()->rowCount(view->rootIndex()); };
        // The folder is read in the background, so this waits up to five seconds for a.fdb and sub
        // to appear; the *.fdb filter leaves b.txt out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return entries() >= 2; }, 5000));
        for (int row = 0; row < entries(); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
        openButton = buttons->button(QDialogButtonBox::Open)->text();
        // The name typed, and Enter.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(name, QStringLiteral("a.fdb"));
        QTest::keyClick(name, Qt::Key_Return);
        // Enter on a listed .fdb accepts it. If the dialog is still up, Cancel closes it so the
        // loop can still end.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog did not take a.fdb";
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        }
    });
    person.start(20);
    // Inside the application's loop, as a touch comes: a program end asked
    // for by an earlier step keeps every loop from running until it runs again.
    QTimer::singleShot(0, forms->Form_Net.get(), [this] {
        forms->Form_Net->SpeedButton1->click();
        // Reached only after the file dialog's own loop has returned, so exec ends after all of
        // the click's work.
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    setScreen(environment().screenSize); // the test's answers again

    listed.sort();
    // Folders are listed beside the matching file; b.txt is not.
    EXPECT_EQ(listed, QStringList({"a.fdb", "sub"}));
    EXPECT_EQ(forms->Form_Net->E_Path->text(), folder.filePath(QStringLiteral("a.fdb")));
    // Qt's own texts are Russian too.
    EXPECT_EQ(openButton.remove(u'&'), QStringLiteral("Открыть"));
}

TEST(FileDialogFilter, TurnsDescriptionAndMasksIntoQtsNameFilters)
{
    const struct {
        const char* filter;
        QStringList qt;
    } cases[] = {
        {"База данных FireBird|*.fdb", {"База данных FireBird (*.fdb)"}},
        {"Базы|*.fdb;*.gdb|Все файлы|*.*", {"Базы (*.fdb *.gdb)", "Все файлы (*.*)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtNameFilters(QString::fromUtf8(c.filter)), c.qt) << c.filter;
}

class ConnectionSettingsOnWideScreen : public TerminalTest {};

TEST_F(ConnectionSettingsOnWideScreen, NeverScaled)
{
    setScreen({1920, 1080});
    startProgramWithoutDatabase();
    // On a wide screen the settings dialog keeps 425 by 481, unlike the scaled login and order
    // windows.
    EXPECT_EQ(forms->Form_Net->size(), QSize(425, 481));
}
