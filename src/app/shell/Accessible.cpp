/*
 * Registers a Qt accessibility factory that builds interfaces for some of the program's widgets.
 * PageBar gets a scroll-bar interface whose Value text is the page name and whose numbers mirror
 * the bar's. The picture widgets named in IsPicture get the Graphic role. Every other class gets
 * nullptr, which leaves it to Qt's default handling.
 */
#include "shell/Accessible.hpp"

#include <QAccessibleWidget>

#include "shell/PageBar.hpp"

namespace kelt {
namespace {

class PageBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit PageBarAccessible(PageBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    // Only the value interface is served by this object itself; every other type goes to the
    // widget base.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? Bar()->PageName() : QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Bar()->value(); }
    void setCurrentValue(const QVariant& value) override { Bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return Bar()->singleStep(); }

private:
    PageBar* Bar() const { return static_cast<PageBar*>(widget()); }
};

// Widgets that show a picture the program draws.
bool IsPicture(const QString& className) {
    // The names compared are namespace-qualified class names, so a class renamed or moved to
    // another namespace no longer matches.
    return className == QLatin1String("kelt::AreaMapBox") || className == QLatin1String("kelt::PreviewGrid") ||
           className == QLatin1String("kelt::DoorMark") || className == QLatin1String("kelt::MarkerFigure");
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Non-widget objects are refused before any cast to QWidget.
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("kelt::PageBar")) return new PageBarAccessible(static_cast<PageBar*>(object));
    if (IsPicture(className)) return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

void InstallAccessibleFactory() { QAccessible::installFactory(&Factory); }

}  // namespace kelt
