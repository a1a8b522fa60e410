/*
 * Records each message box, confirmation, modal dialog and file dialog the terminal shows, and
 * answers it from the test's queue first, then from a standing answer keyed by title or object
 * name, else by cancelling or rejecting it. record() tells onShown of each showing before its
 * answered flag is set. requireAnswered() reports the unanswered showings and clears the records.
 */
#include "support/scripted_interaction.h"

#include "common/terminal_error.h"

#include <QDialog>
#include <QTimer>

QStringList ScriptedInteraction::messages() const
{
    QStringList texts;
    for (const Shown& s : shown_)
        if (s.kind == Shown::Kind::Information || s.kind == Shown::Kind::Error)
            texts << s.text;
    return texts;
}

QStringList ScriptedInteraction::errors() const
{
    QStringList texts;
    for (const Shown& s : shown_)
        if (s.kind == Shown::Kind::Error)
            texts << s.text;
    return texts;
}

void ScriptedInteraction::requireAnswered(const QString& step, const std::function<bool(const Shown&)>& expected)
{
    QStringList unexpected;
    for (const Shown& s : shown_)
        if (!s.answered && !(expected && expected(s)))
            unexpected << (s.title.isEmpty() ? s.text : s.title + QStringLiteral(": ") + s.text);
    // Clearing comes before the throw, so the next step starts fresh even when this one fails;
    // queued answers not yet taken are dropped too.
    clear();
    if (!unexpected.isEmpty())
        throw TerminalError(QStringLiteral("%1: the terminal showed\n  %2").arg(step, unexpected.join(QStringLiteral("\n  "))));
}

Shown& ScriptedInteraction::record(Shown shown)
{
    if (onShown)
        onShown(shown);
    // The reference points into the vector and stays valid only until the next record() call.
    return shown_.emplace_back(std::move(shown));
}

void ScriptedInteraction::information(const QString& text)
{
    record({Shown::Kind::Information, QString(), text});
}

void ScriptedInteraction::error(const QString& text)
{
    record({Shown::Kind::Error, QString(), text});
}

bool ScriptedInteraction::confirmation(const QString& title, const QString& text)
{
    Shown& shown = record({Shown::Kind::Confirmation, title, text});
    // Queued answers are used first; the standing answer for the title is consulted only once the
    // queue is empty.
    if (!confirmations_.empty()) {
        shown.answered = true;
        const bool ok = confirmations_.front();
        confirmations_.pop_front();
        return ok;
    }
    const auto standing = everyConfirmation_.find(title);
    shown.answered = standing != everyConfirmation_.end();
    // With no standing answer the confirmation stays unanswered and returns false, as Cancel does.
    return shown.answered && standing->second;
}

int ScriptedInteraction::execModal(QDialog& dialog)
{
    // Indexed, not referenced: the answer may show more, which moves the records.
    const std::size_t index = shown_.size();
    record({Shown::Kind::Modal, dialog.windowTitle(), dialog.objectName()});
    ModalAnswer answer;
    bool keepShown = false;
    if (!modals_.empty()) {
        answer = std::move(modals_.front());
        modals_.pop_front();
    } else if (const auto standing = everyModal_.find(dialog.objectName()); standing != everyModal_.end()) {
        answer = standing->second.answer;
        keepShown = standing->second.keepShown;
    } else {
        // With no answer the dialog is never shown; the call returns Rejected and the record stays
        // unanswered.
        return QDialog::Rejected;
    }
    shown_[index].answered = true;
    // Each showing starts from Rejected, so a result left by an earlier showing does not carry
    // over.
    dialog.setResult(QDialog::Rejected);
    if (modalLoops_) {
        // The zero-delay timer runs the answer once exec() has entered the dialog's own loop.
        QTimer::singleShot(0, &dialog, [&dialog, answer] {
            const int result = answer(dialog);
            // If the answer has already closed the dialog, the code the dialog closed with stands.
            if (dialog.isVisible())
                dialog.done(result);
        });
        return dialog.exec();
    }
    // Without modal loops the answer runs at once on the shown dialog, and its return value is the
    // result.
    dialog.show();
    const int result = answer(dialog);
    if (!keepShown)
        dialog.hide();
    return result;
}

QString ScriptedInteraction::openFileName(const QString& filter)
{
    Shown& shown = record({Shown::Kind::OpenFile, QString(), filter});
    // There are no standing answers for file dialogs: an empty queue returns an empty path, as a
    // cancel does.
    if (files_.empty())
        return QString();
    shown.answered = true;
    const QString path = files_.front();
    files_.pop_front();
    return path;
}
