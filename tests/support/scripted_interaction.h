// The interaction seam for tests and for the programs that drive the real
// terminal (the load test's terminals, the benchmark): records every message
// box and dialog shown, and answers them from queues filled by the test, in
// order, then from the answers that stand for every showing.
#pragma once

#include "ui/interaction.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <vector>

struct Shown {
    enum class Kind { Information, Error, Confirmation, Modal, OpenFile };
    Kind kind;
    QString title;
    QString text;       // message text, or the object name of a modal dialog
    bool answered = false;
};

class ScriptedInteraction final : public Interaction {
public:
    using ModalAnswer = std::function<int(QDialog&)>;

    // The next confirmation is answered OK (true) or Cancel; unanswered ones get Cancel.
    void answerConfirmation(bool ok) { confirmations_.push_back(ok); }
    // The next modal dialog is handed to the answer, which may work its
    // controls, and closes with the code it returns; unanswered ones close rejected.
    void answerModal(ModalAnswer answer) { modals_.push_back(std::move(answer)); }
    // The next file dialog picks this path; unanswered ones are cancelled.
    void answerOpenFile(const QString& path) { files_.push_back(path); }

    // Answers for every showing of the dialog with this object name, or of
    // the confirmation with this title, once the queued ones are used up.
    // With keepShown the dialog stays shown after the answer (a window whose
    // modal loop is the whole working time).
    void answerEveryModal(const QString& objectName, ModalAnswer answer, bool keepShown = false)
    {
        everyModal_[objectName] = {std::move(answer), keepShown};
    }
    void answerEveryConfirmation(const QString& title, bool ok) { everyConfirmation_[title] = ok; }
    // Modal dialogs run their own modal loop, as the real ones do, blocking
    // input to every other window, and the answer works the dialog from
    // inside it; the dialog closes with the answer's code unless it has
    // closed itself.
    void runModalLoops(bool on) { modalLoops_ = on; }
    // Told of each box and dialog as it is shown, before it is answered.
    std::function<void(const Shown&)> onShown;

    const std::vector<Shown>& shown() const { return shown_; }
    // Texts of the information and error boxes, in order.
    QStringList messages() const;
    QStringList errors() const;
    // Forgets what was shown and every queued answer not yet taken; the
    // standing answers stay.
    void clear()
    {
        shown_.clear();
        confirmations_.clear();
        modals_.clear();
        files_.clear();
    }
    // For programs: throws when anything shown since the last clear went
    // unanswered, other than the messages expected accepts; then clears.
    void requireAnswered(const QString& step, const std::function<bool(const Shown&)>& expected = {});

    void information(const QString& text) override;
    void error(const QString& text) override;
    bool confirmation(const QString& title, const QString& text) override;
    int execModal(QDialog& dialog) override;
    QString openFileName(const QString& filter) override;

private:
    Shown& record(Shown shown);

    struct StandingModal {
        ModalAnswer answer;
        bool keepShown = false;
    };
    std::map<QString, StandingModal> everyModal_;
    std::map<QString, bool> everyConfirmation_;
    std::vector<Shown> shown_;
    std::deque<bool> confirmations_;
    std::deque<ModalAnswer> modals_;
    std::deque<QString> files_;
    bool modalLoops_ = false;
};
