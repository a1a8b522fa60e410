/*
 * Creates every window in a fixed order, running each creation step under runReportingErrors;
 * scaled dialogs take the screen scale the main window measured, and Form_Base's step waits for
 * start().
 */
#include "windows/forms.h"

#include "windows/startup/tform_base.h"
#include "windows/history/tform_period.h"
#include "windows/history/tform_status.h"
#include "windows/order/tform_klava.h"
#include "windows/order/tform_main.h"
#include "windows/order/tform_p2.h"
#include "windows/order/tform_spisok.h"
#include "windows/send/tform_date.h"
#include "windows/send/tform_info.h"
#include "ui/application.h"
#include "windows/startup/tform_net.h"
#include "windows/startup/tform_util.h"
#include "windows/startup/tform_vhod.h"
#include "windows/startup/tform_wait.h"

namespace {

// A failure in a creation step is shown and ends only that step.
template <typename Form, typename... Args>
void createForm(std::unique_ptr<Form>& instance, Args&&... args)
{
    // The pointer is set before FormCreate runs, so a step reaching this window through Forms
    // finds it; a failing step leaves the window created.
    instance = std::make_unique<Form>(std::forward<Args>(args)...);
    runReportingErrors([&instance] { instance->FormCreate(); });
}

// A dialog scaled by what the main window measured.
template <typename Form>
void createScaledForm(std::unique_ptr<Form>& instance, const ScreenScale& scale)
{
    instance = std::make_unique<Form>();
    runReportingErrors([&instance, &scale] { instance->FormCreate(scale); });
}

} // namespace

Forms::Forms()
{
    createForm(Form_Main, *this, session);
    createForm(Form_Vhod, *this);
    createForm(Form_Net, *this);
    Form_Util = std::make_unique<TForm_Util>();
    // A reference into Form_Main, valid while the Forms lives.
    const ScreenScale& scale = Form_Main->screenScale;
    createScaledForm(Form_Wait, scale);
    createScaledForm(Form_Klava, scale);
    createForm(Form_Spisok, *this, session.DSMenu);
    createScaledForm(Form_Date, scale);
    createScaledForm(Form_Info, scale);
    createScaledForm(Form_Period, scale);
    createForm(Form_Status);
    createForm(Form_P2, *this, session.DSKassa);
    Form_Base = std::make_unique<TForm_Base>(*this);
}

// Defined here, where every window type is complete, as the unique_ptr members need.
Forms::~Forms() = default;

void Forms::start()
{
    runReportingErrors([this] { Form_Base->FormCreate(); });
}

DataModule& Forms::data() const
{
    // Form_Base is created last in the constructor, so this holds once construction is done.
    return *Form_Base;
}
