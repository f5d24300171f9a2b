// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/AccessibleControls.h"

#include "ui/about/ClickableLabel.h"
#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/TextProgressBar.h"

#include <QAccessibleWidget>

#include <cmath>

namespace {

// Supplies Qt's accessibility layer with interfaces for the program's own controls. install()
// registers a factory, which Qt asks when it first needs an interface for an object; the factory
// tests the property named here, then the widget's type, and returns null for everything else so
// that Qt uses its own. The interfaces store no values: each query reads the live widget. Qt keeps
// an interface once made, so markDecorative has to run before the widget is first queried.
const char* const DecorativeProperty = "favolinoDecorative";

// A widget with a value between a minimum and a maximum that only the program sets.
class ValueAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    ValueAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // Qt finds the value interface only through this call. The cast has to come before the
    // conversion to void*, because the second base class lies at a different address from the
    // object itself.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return valueText();
        return QAccessibleWidget::text(kind);
    }
    // Requests from assistive technology to change the value are ignored.
    void setCurrentValue(const QVariant&) override {}
    QVariant minimumStepSize() const override { return 1; }
    QVariant minimumValue() const override { return 0; }

protected:
    virtual QString valueText() const = 0;
};

class SeekBarAccessible : public ValueAccessible
{
public:
    explicit SeekBarAccessible(SeekBar* bar) : ValueAccessible(bar, QAccessible::Slider) {}

    QVariant currentValue() const override { return bar()->sentence(); }
    QVariant maximumValue() const override { return bar()->lastSentence(); }

protected:
    // At sentence 3 with 12 as the last, this reads "frase 3 di 12".
    QString valueText() const override
    {
        return QStringLiteral("frase %1 di %2").arg(bar()->sentence()).arg(bar()->lastSentence());
    }

private:
    // The cast is sound because the constructor accepts nothing but a SeekBar.
    SeekBar* bar() const { return static_cast<SeekBar*>(widget()); }
};

class TextProgressAccessible : public ValueAccessible
{
public:
    explicit TextProgressAccessible(TextProgressBar* bar)
        : ValueAccessible(bar, QAccessible::ProgressBar)
    {}

    QVariant currentValue() const override { return percent(); }
    QVariant maximumValue() const override { return 100; }

protected:
    QString valueText() const override { return QStringLiteral("%1%").arg(percent()); }

private:
    // 100.0 keeps the division in floating point, so a third of FullAmount gives 33 and not 0. The
    // result is held between 0 and 100 even if the amount lies outside its range.
    int percent() const
    {
        const auto* bar = static_cast<TextProgressBar*>(widget());
        return qBound(0, qRound(100.0 * bar->amount() / TextProgressBar::FullAmount), 100);
    }
};

// A link of the About window: pressed by a screen reader as by a click.
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(ClickableLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QStringList actionNames() const override { return {pressAction()}; }

    // The name is the accessible name if one is set, then the label's text, then its tooltip.
    // Picture links have no text, so the printer icon is announced as "Stampa la guida".
    QString text(QAccessible::Text kind) const override
    {
        const auto* label = static_cast<ClickableLabel*>(widget());
        if (kind == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text().isEmpty() ? label->toolTip() : label->text();
        return QAccessibleWidget::text(kind);
    }
    // Goes through activate(), so the same clicked handlers run as for the mouse. Other action
    // names are ignored.
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<ClickableLabel*>(widget())->activate();
    }
};

class DecorativeAccessible : public QAccessibleWidget
{
public:
    explicit DecorativeAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic)
    {}

    // The widget stays visible on screen; only the state reported to assistive technology says
    // invisible.
    QAccessible::State state() const override
    {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        return hidden;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

// The decorative mark is tested first, so it wins over the widget's type. Qt takes ownership of
// the returned interface.
QAccessibleInterface* favolinoControls(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (widget->property(DecorativeProperty).toBool())
        return new DecorativeAccessible(widget);
    if (auto* bar = qobject_cast<SeekBar*>(object))
        return new SeekBarAccessible(bar);
    if (auto* progress = qobject_cast<TextProgressBar*>(object))
        return new TextProgressAccessible(progress);
    if (auto* link = qobject_cast<ClickableLabel*>(object))
        return new LinkAccessible(link);
    return nullptr;
}

} // namespace

namespace AccessibleControls {

// The static local is initialised on the first call only, so every About window may call this
// without registering the factory again.
void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(favolinoControls);
        return true;
    }();
    Q_UNUSED(installed);
}

void markDecorative(QWidget* widget)
{
    widget->setProperty(DecorativeProperty, true);
    widget->setAccessibleName(QString());
}

} // namespace AccessibleControls
