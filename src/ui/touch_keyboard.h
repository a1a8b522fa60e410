// The on-screen keyboard of a touch-only PC. When a field that takes typing
// gets the focus (a one-line or multi-line edit, a date or time picker), the
// keyboard docks along the bottom of the screen as a window of the field's
// own window, so that a modal dialog does not block it; that window moves
// up to stand clear of it, and goes back where it stood when the keyboard
// goes: when the window hides, or the focus moves to another window's
// control that takes no typing. It opens on Russian letters; on digits for
// pickers and fields hinted Qt::ImhDigitsOnly, on Latin letters for those
// hinted Qt::ImhPreferLatin. Its keys type into the focused field as a
// hardware keyboard would, and Enter does what Enter does there.
#pragma once

#include <QPointer>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

class QGridLayout;
class QPushButton;

class TouchKeyboard final : public QWidget {
    Q_OBJECT

public:
    enum class Layout { Russian, Latin, Digits };

    TouchKeyboard();
    ~TouchKeyboard() override;

    // The keyboard's height for a window of this height on the screen: a
    // third of the screen, less when the window would not fit above it.
    static int heightFor(QSize screen, int windowHeight);

    Layout layout() const { return layout_; }
    // The window the keyboard serves; none while it is hidden.
    QWidget* servedWindow() const { return served_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* now);
    void serve(QWidget* field);
    void dismiss();
    void placeFor(QWidget& window);
    void setLayout(Layout layout);
    void buildKeys();
    void press(const QString& key);
    void type(int key, const QString& text);

    Layout layout_ = Layout::Russian;
    // The letters' layout the digits key goes back to.
    Layout letters_ = Layout::Russian;
    bool shifted_ = false;
    QPointer<QWidget> served_;
    // The field the keys type into: some platforms make the keyboard's own
    // window the active one when it is tapped, and take the focus with it.
    QPointer<QWidget> field_;
    QPoint servedWasAt_;
    QGridLayout* grid_ = nullptr;
    std::vector<QPushButton*> keys_;
};

// The keys' captions that are not characters, as the person reads them.
namespace KeyCaption {
inline const QString Shift = QStringLiteral("⇧");
inline const QString Backspace = QStringLiteral("⌫");
inline const QString Enter = QStringLiteral("Ввод");
inline const QString Space = QStringLiteral("пробел");
inline const QString ToLatin = QStringLiteral("English");
inline const QString ToRussian = QStringLiteral("русский");
inline const QString ToDigits = QStringLiteral("123");
inline const QString ToLetters = QStringLiteral("АБВ");
} // namespace KeyCaption

// Whether the program shows the keyboard: on unless the program folder holds
// the file NoKeyboard.txt, for a PC with a hardware keyboard.
bool touchKeyboardWanted();
