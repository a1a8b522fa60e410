// The due time as a person sets it: keys typed into the real time picker of
// the due-date dialog, its arrow keys and its spin buttons, and what reaches
// TIME_OPEN on the server.
#include "windows/order/order_fixture.h"
#include "windows/send/tform_date.h"

#include <QPushButton>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <ostream>

namespace {

// Where a touch on the hours lands: the picker's text field, which lies over
// it, at the left end.
QWidget* hours(QTimeEdit& picker)
{
    return picker.childAt(QPoint(6, picker.height() / 2));
}
QPoint hoursPoint(QTimeEdit& picker)
{
    return hours(picker)->mapFrom(&picker, QPoint(6, picker.height() / 2));
}

// One hour on from the picker's time, or back at 23 o'clock, where it stops.
int hourStep(const QTimeEdit& picker)
{
    return picker.time().hour() < 23 ? 1 : -1;
}
QTime shifted(QTime time, int hours)
{
    return QTime(time.hour() + hours, time.minute(), time.second());
}

// How the person sets the time, with the cursor in the hours; the time meant.
struct Setting {
    const char* how;
    QTime (*work)(QTimeEdit& picker);
};

void PrintTo(const Setting& setting, std::ostream* out)
{
    *out << setting.how;
}

QTime typeHours(QTimeEdit& picker)
{
    const QTime start = picker.time();
    // A double-click on the hours marks them, and typing replaces them.
    QTest::mouseDClick(hours(picker), Qt::LeftButton, {}, hoursPoint(picker));
    QTest::keyClicks(&picker, QStringLiteral("18"));
    return QTime(18, start.minute(), start.second());
}

QTime pressArrowKey(QTimeEdit& picker)
{
    const QTime start = picker.time();
    const int step = hourStep(picker);
    QTest::keyClick(&picker, step > 0 ? Qt::Key_Up : Qt::Key_Down);
    return shifted(start, step);
}

QTime pressSpinButton(QTimeEdit& picker)
{
    const QTime start = picker.time();
    const int step = hourStep(picker);
    QStyleOptionSpinBox option;
    option.initFrom(&picker);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    option.buttonSymbols = picker.buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect button = picker.style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                        step > 0 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, &picker);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, button.center());
    return shifted(start, step);
}

class DueTime : public OrderFixture, public ::testing::WithParamInterface<Setting> {
protected:
    DueTime()
    {
        database.run(QStringLiteral("INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (5, 'anna', '1')"));
        addSoupTeaAndWater();
        useMainLayout();
    }
};

} // namespace

TEST_P(DueTime, ReachesTheOrderAsSet)
{
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    touch(1);
    QTime meant;
    ui.answerModal([&](QDialog& dialog) {
        // Keys go to the window a person works in.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTimeEdit& picker = *forms->Form_Date->DateTimePicker2;
        // A click at the left end puts the cursor into the hours.
        QTest::mouseClick(hours(picker), Qt::LeftButton, {}, hoursPoint(picker));
        meant = GetParam().work(picker);
        QTest::mouseClick(forms->Form_Date->BitBtn1, Qt::LeftButton);
        return dialog.result();
    });
    ui.answerConfirmation(true);
    QTest::mouseClick(forms->Form_Main->BtnKassa, Qt::LeftButton);

    ASSERT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    const QString written = select(QStringLiteral("SELECT TIME_OPEN FROM ZAKAZ"), {"TIME_OPEN"}).value(0);
    EXPECT_EQ(written.left(8), meant.toString(QStringLiteral("HH:mm:ss")));
    // What the person reads: the time, and no zone after it.
    EXPECT_EQ(forms->Form_Date->DateTimePicker2->text(), meant.toString(QStringLiteral("HH:mm:ss")));
}

INSTANTIATE_TEST_SUITE_P(, DueTime,
                         ::testing::Values(Setting {"TypedHours", typeHours}, Setting {"ArrowKey", pressArrowKey},
                                           Setting {"SpinButton", pressSpinButton}),
                         [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.how); });
