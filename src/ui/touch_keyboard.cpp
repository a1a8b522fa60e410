#include "ui/touch_keyboard.h"

#include "common/file_io.h"
#include "ui/environment.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>

namespace {

// Rows of character keys; each character is a key.
const QStringList RussianRows {QStringLiteral("йцукенгшщзхъ"), QStringLiteral("фывапролджэ"), QStringLiteral("ячсмитьбюё")};
const QStringList LatinRows {QStringLiteral("qwertyuiop"), QStringLiteral("asdfghjkl"), QStringLiteral("zxcvbnm./")};
const QStringList DigitRows {QStringLiteral("1234567890"), QStringLiteral(".,-/:;()?!"), QStringLiteral("@#№%+=_\"'")};

// The grid has this many columns; a key of a row with fewer keys spans more.
constexpr int Columns = 60;

// Heights in pixels on a screen 600 high, scaled to the screen's.
constexpr int PreferredHeight = 200;
constexpr int LeastHeight = 112;

bool takesTyping(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* box = qobject_cast<const QAbstractSpinBox*>(widget))
        return !box->isReadOnly();
    return false;
}

// Fields that take digits only: pickers, and fields that say so.
bool takesDigits(const QWidget* widget)
{
    return qobject_cast<const QAbstractSpinBox*>(widget)
        || (widget->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly)) != 0;
}

} // namespace

bool touchKeyboardWanted()
{
    return !fileExists(programFile(QStringLiteral("NoKeyboard.txt")));
}

TouchKeyboard::TouchKeyboard() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("TouchKeyboard"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(2, 2, 2, 2);
    grid_->setSpacing(2);
    buildKeys();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

TouchKeyboard::~TouchKeyboard()
{
    dismiss();
}

int TouchKeyboard::heightFor(QSize screen, int windowHeight)
{
    const int preferred = screen.height() * PreferredHeight / 600;
    const int least = screen.height() * LeastHeight / 600;
    return std::clamp(screen.height() - windowHeight, least, preferred);
}

void TouchKeyboard::focusChanged(QWidget* now)
{
    if (!now || now == this || isAncestorOf(now))
        return;
    if (takesTyping(now)) {
        serve(now);
        return;
    }
    // A press on the served window's own buttons leaves it where it stands:
    // moving it under the finger would lose the press.
    if (served_ && now->window() != served_)
        dismiss();
}

void TouchKeyboard::serve(QWidget* field)
{
    field_ = field;
    QWidget* window = field->window();
    if (served_ != window) {
        dismiss();
        served_ = window;
        servedWasAt_ = window->pos();
        window->installEventFilter(this);
        // A window standing for the served one: a modal dialog lets it have
        // the presses, and it stays above the dialog.
        winId();
        windowHandle()->setTransientParent(window->windowHandle());
    }
    if (takesDigits(field))
        setLayout(Layout::Digits);
    else if (field->inputMethodHints() & Qt::ImhPreferLatin)
        setLayout(Layout::Latin);
    else
        setLayout(Layout::Russian);
    placeFor(*window);
    show();
    raise();
}

void TouchKeyboard::dismiss()
{
    if (!served_)
        return;
    hide();
    windowHandle()->setTransientParent(nullptr);
    served_->removeEventFilter(this);
    served_->move(servedWasAt_);
    served_ = nullptr;
    field_ = nullptr;
}

void TouchKeyboard::placeFor(QWidget& window)
{
    const QSize screen = environment().screenSize;
    const int windowHeight = window.frameGeometry().height();
    const int height = heightFor(screen, windowHeight);
    const int top = screen.height() - height;
    setGeometry(0, top, screen.width(), height);
    // Captions a finger's width can read: two fifths of a row's height.
    QFont caption = font();
    caption.setPixelSize(std::max(10, height / 4 * 2 / 5));
    setFont(caption);
    if (servedWasAt_.y() + windowHeight > top)
        window.move(servedWasAt_.x(), std::max(0, top - windowHeight));
}

bool TouchKeyboard::event(QEvent* event)
{
    // A platform that makes a tapped window the active one hands the
    // activation back: the served window keeps its focus, so a tap on its
    // next field moves the focus there.
    if (event->type() == QEvent::WindowActivate && served_)
        served_->activateWindow();
    return QWidget::event(event);
}

bool TouchKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == served_ && event->type() == QEvent::Hide)
        dismiss();
    return QWidget::eventFilter(watched, event);
}

void TouchKeyboard::setLayout(Layout layout)
{
    if (layout == layout_ && !keys_.empty())
        return;
    layout_ = layout;
    if (layout != Layout::Digits)
        letters_ = layout;
    buildKeys();
}

void TouchKeyboard::buildKeys()
{
    // The key pressed may be among them: it goes once its press is over.
    for (QPushButton* key : keys_) {
        grid_->removeWidget(key);
        key->hide();
        key->deleteLater();
    }
    keys_.clear();
    const QStringList& rows = layout_ == Layout::Russian ? RussianRows : layout_ == Layout::Latin ? LatinRows : DigitRows;
    const auto addKey = [this](const QString& caption, int row, int column, int span) {
        auto* key = new QPushButton(caption, this);
        key->setFocusPolicy(Qt::NoFocus);
        key->setObjectName(QStringLiteral("Key ") + caption);
        key->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        connect(key, &QPushButton::clicked, this, [this, caption] { press(caption); });
        grid_->addWidget(key, row, column, 1, span);
        keys_.push_back(key);
    };
    for (int r = 0; r < rows.size(); ++r) {
        const QString& row = rows[r];
        const int span = Columns / 12;
        const int indent = (Columns - span * int(row.size())) / 2;
        for (int i = 0; i < row.size(); ++i) {
            const QString character = shifted_ ? row.mid(i, 1).toUpper() : row.mid(i, 1);
            addKey(character, r, indent + i * span, span);
        }
    }
    const int bottom = int(rows.size());
    const QString& other = layout_ == Layout::Russian ? KeyCaption::ToLatin : KeyCaption::ToRussian;
    addKey(KeyCaption::Shift, bottom, 0, 6);
    addKey(layout_ == Layout::Digits ? KeyCaption::ToLetters : KeyCaption::ToDigits, bottom, 6, 6);
    addKey(layout_ == Layout::Digits ? (letters_ == Layout::Russian ? KeyCaption::ToLatin : KeyCaption::ToRussian) : other,
           bottom, 12, 9);
    addKey(KeyCaption::Space, bottom, 21, 18);
    addKey(KeyCaption::Backspace, bottom, 39, 9);
    addKey(KeyCaption::Enter, bottom, 48, 12);
    for (int column = 0; column < Columns; ++column)
        grid_->setColumnStretch(column, 1);
}

void TouchKeyboard::press(const QString& key)
{
    if (key == KeyCaption::Shift) {
        shifted_ = !shifted_;
        buildKeys();
    } else if (key == KeyCaption::ToLatin) {
        setLayout(Layout::Latin);
    } else if (key == KeyCaption::ToRussian) {
        setLayout(Layout::Russian);
    } else if (key == KeyCaption::ToDigits) {
        setLayout(Layout::Digits);
    } else if (key == KeyCaption::ToLetters) {
        setLayout(letters_);
    } else if (key == KeyCaption::Backspace) {
        type(Qt::Key_Backspace, QString());
    } else if (key == KeyCaption::Enter) {
        type(Qt::Key_Return, QStringLiteral("\r"));
    } else if (key == KeyCaption::Space) {
        type(Qt::Key_Space, QStringLiteral(" "));
    } else {
        type(Qt::Key_unknown, key);
        if (shifted_) {
            shifted_ = false;
            buildKeys();
        }
    }
}

void TouchKeyboard::type(int key, const QString& text)
{
    if (!field_)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field_, &press);
    // The press may have closed the field's dialog (Enter on a login).
    if (!field_)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field_, &release);
}
