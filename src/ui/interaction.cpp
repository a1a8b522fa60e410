/*
 * Shows messages, confirmations, modal dialogs and the file picker with Qt widgets, each run as
 * its own modal loop through exec. The file picker turns a filter string of alternating
 * description and mask parts into Qt's name filters through qtNameFilters.
 */
#include "ui/interaction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
// Message boxes carry the application's name as their title, like the
// information boxes the staff know.
QString boxTitle() { return QApplication::applicationName(); }
} // namespace

void WidgetInteraction::information(const QString& text)
{
    QMessageBox box(QMessageBox::Information, boxTitle(), text, QMessageBox::Ok);
    box.exec();
}

void WidgetInteraction::error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, boxTitle(), text, QMessageBox::Ok);
    box.exec();
}

bool WidgetInteraction::confirmation(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

int WidgetInteraction::execModal(QDialog& dialog)
{
    return dialog.exec();
}

// Parts go in pairs: 'Text|*.txt;*.log|All|*.*' gives 'Text (*.txt *.log)' and 'All (*.*)', and a
// last part without its mask is dropped.
QStringList qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList masks = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        filters << QStringLiteral("%1 (%2)").arg(parts[i], masks.join(u' '));
    }
    return filters;
}

QString WidgetInteraction::openFileName(const QString& filter)
{
    QFileDialog dialog;
    // Qt's own dialog, in the terminal's language and fonts, on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(qtNameFilters(filter));
    // A cancelled dialog yields an empty string; value(0) also gives an empty one when nothing was
    // selected.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
