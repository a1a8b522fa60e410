// The banner shown while the terminal waits on the server, and the wait
// that shows it. For its first second the wait only blocks, so an answer
// in milliseconds shows nothing that flickers; then the banner appears over
// the screen, in the look of the start-up banner, and the windows keep
// painting until the answer comes. Presses made meanwhile are dropped: the
// person cannot start anything else while the terminal waits.
#pragma once

#include "common/awaited_answer.h"
#include "ui/terminal_dialog.h"

class QLabel;

class ServerWaitBanner final : public TerminalDialog, public AnswerWait {
    Q_OBJECT

public:
    // How long a wait goes unshown.
    static constexpr std::chrono::milliseconds ShownAfter {1000};

    // Scaled by the dialog scale rule.
    explicit ServerWaitBanner(const ScreenScale& scale);

    bool waitUntil(AwaitedAnswer& answer, WaitClock::time_point deadline, WaitClock::time_point since) override;
    void waitEnded() override;

    QLabel* Label1 = nullptr;
};
