#include "ui/design.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTabBar>

namespace {

// The application's style with the designed tab padding, which the style's
// own is about twice, and hot tracking.
class DesignTabStyle : public QProxyStyle {
public:
    DesignTabStyle(int padding, QObject* owner)
        : QProxyStyle(QApplication::style()->name())
        , padding_(padding)
    {
        setParent(owner);
    }

    int padding() const { return padding_; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 2 * padding_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // Drawn over the tab's shape and under its caption.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_TabBarTabShape && option->state.testFlag(State_MouseOver) && !option->state.testFlag(State_Selected)) {
            QColor light = option->palette.color(QPalette::Highlight);
            light.setAlpha(64);
            painter->fillRect(option->rect.adjusted(2, 2, -2, -1), light);
        }
    }

private:
    int padding_;
};

} // namespace

QFont designFont(const QString& family, int pixelSize, bool bold, bool italic)
{
    // MS Sans Serif has no metric twin in fontconfig, so the fallback would be
    // a wider face; Arial, close to its metrics, resolves to Liberation Sans.
    QFont font(family == QLatin1String("MS Sans Serif") ? QStringLiteral("Arial") : family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont windowDefaultFont()
{
    return designFont(QStringLiteral("MS Sans Serif"), 11);
}

void setDesignTabs(QTabBar& bar, int padding)
{
    // A new style rather than a changed one: setting it makes the bar lay its tabs out again.
    QStyle* old = bar.style();
    bar.setStyle(new DesignTabStyle(padding, &bar));
    if (dynamic_cast<DesignTabStyle*>(old))
        delete old;
    bar.setAttribute(Qt::WA_Hover);
}

std::optional<int> designTabPadding(const QTabBar& bar)
{
    if (const auto* style = dynamic_cast<const DesignTabStyle*>(bar.style()))
        return style->padding();
    return std::nullopt;
}
