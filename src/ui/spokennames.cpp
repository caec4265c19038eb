/*
 * Gives Qt its own accessibility interfaces for combo boxes and menu actions. speakNamesOfOurOwn
 * registers spokenInterface as a factory, which Qt calls with a class name and an object; a null
 * answer leaves the object to the other factories. A combo box keeps the widget interface with a
 * few answers changed, while a menu item, being no widget, answers everything itself from its menu
 * and its action.
 */
#include "ui/spokennames.h"

#include "ui/pushbutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace {

// A combo box as Qt speaks it elsewhere than on Linux: its name (its accessible name, else the
// label it is the buddy of), then its text as the value.
class NamedComboBox : public QAccessibleWidget
{
public:
    explicit NamedComboBox(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->currentText();
        const QString text = QAccessibleWidget::text(kind);
        // A box without a name of its own (nor a label for it) is spoken by its text, as before.
        return kind == QAccessible::Name && text.isEmpty() ? box()->currentText() : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }

    QStringList actionNames() const override
    {
        // The popup action is added in front of the widget's own; doAction handles that one name
        // and passes the others on to the base class.
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because the constructor accepts nothing but a QComboBox.
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

// One item of a menu, spoken by its caption without the access key.
class MenuItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuItem(QMenu *menu, QAction *action) : m_menu(menu), m_action(action) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The class has two bases at different addresses, so the pointer must be cast to the
        // action interface before it becomes a void pointer; a plain "this" would point at the
        // wrong base.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    // Both are QPointers and turn null when the menu or the action is deleted, which can happen
    // while this interface still exists. The methods below check them before use for that reason.
    bool isValid() const override { return m_menu && m_action; }
    QObject *object() const override { return m_action; }
    QWindow *window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_menu);
    }
    QAccessibleInterface *child(int index) const override
    {
        // A submenu is the item's only child, at index 0; childCount and indexOfChild keep to the
        // same rule.
        return index == 0 && submenu() ? QAccessible::queryAccessibleInterface(submenu()) : nullptr;
    }
    int childCount() const override { return submenu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && submenu() && child->object() == submenu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (!m_action)
            return QString();
        switch (kind) {
        case QAccessible::Name:
            return spokenCaption(m_action->text());
        case QAccessible::Accelerator: {
            // A shortcut set on the action wins over the caption's access key. Without one,
            // "&Open" gives Alt+O where the platform has mnemonics.
            const QKeySequence keys = m_action->shortcut().isEmpty()
                ? QKeySequence::mnemonic(m_action->text())
                : m_action->shortcut();
            return keys.toString(QKeySequence::NativeText);
        }
        case QAccessible::Description:
            return m_action->statusTip();
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // The geometry is relative to the menu, while accessibility rectangles are in screen
        // coordinates, so the corner is mapped and the size kept.
        const QRect area = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator
                                                   : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.disabled = !m_action->isEnabled();
        state.invisible = !m_action->isVisible() || !m_menu->isVisible();
        state.focusable = !m_action->isSeparator();
        state.focused = state.hotTracked = m_menu->activeAction() == m_action;
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        state.hasPopup = submenu() != nullptr;
        return state;
    }

    QStringList actionNames() const override
    {
        // Disabled items and separators offer no action. doAction checks names against this list,
        // so they cannot be triggered through it either.
        if (!m_action || !m_action->isEnabled() || m_action->isSeparator())
            return QStringList();
        return QStringList{submenu() ? showMenuAction() : pressAction()};
    }

    void doAction(const QString &name) override
    {
        if (!isValid() || !actionNames().contains(name))
            return;
        // An item with a submenu is made the menu's active one instead of being triggered, and the
        // menu is not hidden.
        if (submenu()) {
            m_menu->setActiveAction(m_action);
            return;
        }
        // As a click does: the menu closes, then the item acts.
        m_menu->hide();
        m_action->trigger();
    }

    QStringList keyBindingsForAction(const QString &) const override
    {
        const QString keys = text(QAccessible::Accelerator);
        return keys.isEmpty() ? QStringList() : QStringList{keys};
    }

private:
    QMenu *submenu() const { return m_action ? m_action->menu<QMenu *>() : nullptr; }

    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

QAccessibleInterface *spokenInterface(const QString &className, QObject *object)
{
    // Decided by the kind alone: Qt may ask for the interface before the name is given, and
    // keeps the first it made.
    if (className == QLatin1String("QComboBox"))
        return new NamedComboBox(static_cast<QComboBox *>(object));
    if (className == QLatin1String("QAction")) {
        auto *action = static_cast<QAction *>(object);
        // An action can belong to several objects, such as a menu and a tool bar. The first menu
        // found becomes the item's menu; an action in no menu falls through to null.
        for (QObject *user : action->associatedObjects()) {
            if (auto *menu = qobject_cast<QMenu *>(user))
                return new MenuItem(menu, action);
        }
    }
    return nullptr;
}

} // namespace

void speakNamesOfOurOwn()
{
    // The initializer of a local static runs once, so later calls do not register the factory
    // again.
    static const bool installed = [] {
        // Asked before Qt's own factories, which were installed first.
        QAccessible::installFactory(spokenInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
