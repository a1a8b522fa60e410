/*
 * Builds the program's dialogs: title-bar flags, fixed designed size, optional scaling to the
 * screen, and centring once on first show.
 */
#include "ui/terminal_dialog.h"

#include "ui/environment.h"
#include "ui/scaling.h"

TerminalDialog::TerminalDialog(const QString& title, TitleButtons buttons)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons == TitleButtons::CloseOnly)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    // Window systems caption a window whose title is empty with the
    // program's name; a blank title stays blank.
    setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
}

void TerminalDialog::setDesignedSize(int width, int height)
{
    setFixedSize(width, height);
}

// Call after setDesignedSize: scaleWindow sees equal minimum and maximum sizes and fixes the
// scaled size.
void TerminalDialog::applyDialogScaleRule(const ScreenScale& scale)
{
    if (!scale.ScaleToScreen)
        return;
    scaleWindow(*this, dialogFactor(environment().screenSize, scale.WideScreen));
}

void TerminalDialog::showEvent(QShowEvent* event)
{
    // Centred before the base handler runs; placed_ keeps later shows where they were.
    placeOnFirstShow(*this, placed_);
    QDialog::showEvent(event);
}

void placeOnFirstShow(QWidget& window, bool& placed)
{
    if (placed)
        return;
    window.move(centredOnScreen(environment().screenSize, window.size()));
    placed = true;
}
