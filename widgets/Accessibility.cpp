/*
 * Describes the self-drawn window, tab control and status bar to assistive technology through Qt's
 * accessibility interfaces. factory() picks an interface by class name; the tab control's and the
 * window's interfaces then make further ones, on demand, for parts that are drawn without a
 * widget. Those parts point back to the interface that made them, which therefore removes them
 * before it goes. Widget signals become events that pass through notify() to a settable observer
 * and to Qt, and the senders ask listened() first, so no event is built when nobody hears it.
 */
#include "widgets/Accessibility.h"

#include "widgets/ClassicStatusBar.h"
#include "widgets/ClassicTabControl.h"
#include "widgets/ClassicWindow.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHash>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace pw::accessibility {

namespace {

Observer& observer()
{
    static Observer instance;
    return instance;
}

QRect onScreen(const QWidget& widget, const QRect& rect)
{
    // Only the corner is mapped; the size carries over. An empty rectangle stays a null one, so a
    // part that is clipped away gets no place on the screen.
    return rect.isEmpty() ? QRect() : QRect(widget.mapToGlobal(rect.topLeft()), rect.size());
}

// Drops every ampersand, so "Mi&nimise" is read as "Minimise".
QString withoutMnemonic(QString text) { return text.remove(u'&'); }

// The interfaces of parts that have no object of their own (a page tab, a caption button) live in
// Qt's cache, which hands out their ids; the interface of the widget they belong to makes them
// when first asked for and removes them when they no longer stand for the same part.
class PartInterfaces {
public:
    PartInterfaces() = default;
    // A copy would hold the same ids, and both destructors would then delete the same interfaces.
    PartInterfaces(const PartInterfaces&) = delete;
    PartInterfaces& operator=(const PartInterfaces&) = delete;
    ~PartInterfaces() { clear(); }

    template <class Make>
    QAccessibleInterface* get(int key, Make make) const
    {
        // Ids are kept instead of pointers, so an interface that Qt has already deleted comes back
        // as null and not as a dangling pointer. `make` runs only for a key that is not in the
        // table.
        if (const auto found = m_ids.constFind(key); found != m_ids.constEnd())
            return QAccessible::accessibleInterface(*found);
        QAccessibleInterface* part = make();
        // Registering hands the new interface over to Qt's cache. From here on it must be removed
        // through deleteAccessibleInterface(), as clear() does, never with delete.
        m_ids.insert(key, QAccessible::registerAccessibleInterface(part));
        return part;
    }
    // The interfaces made so far.
    QList<QAccessibleInterface*> made() const
    {
        QList<QAccessibleInterface*> parts;
        // The order follows the hash, not the keys, so callers must not read places out of it.
        for (const QAccessible::Id id : std::as_const(m_ids))
            if (QAccessibleInterface* part = QAccessible::accessibleInterface(id))
                parts.append(part);
        return parts;
    }
    void clear()
    {
        for (const QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
        m_ids.clear();
    }

private:
    // Mutable because parts are made inside const queries such as child() and parent().
    mutable QHash<int, QAccessible::Id> m_ids;
};

// A part of a widget that the widget draws itself.
class Part : public QAccessibleInterface {
public:
    // Supplies the answers of a childless part; a subclass with children overrides childCount()
    // and child(), and the searches below then work for it unchanged.
    explicit Part(QWidget* owner) : m_owner(owner) {}

    bool isValid() const override { return !m_owner.isNull(); }
    QObject* object() const override { return nullptr; }
    // The window handle is null until the top-level widget has a native window.
    QWindow* window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Takes screen coordinates, as rect() returns them. The first child that contains the
        // point wins, so where a selected tab overlaps its neighbour the one with the lower index
        // is found.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface* part) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i) == part)
                return i;
        return -1;
    }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // Becomes null when the widget is destroyed, so a part that is still being asked can answer as
    // invalid; the subclasses test it before they use the widget.
    QPointer<QWidget> m_owner;
};

// ---- The tab control: a panel that holds the row of page tabs and the controls on its display
// area, as a QTabWidget holds its tab bar and its pages.

class TabControlAccessible;

class PageTabAccessible : public Part, public QAccessibleActionInterface {
public:
    PageTabAccessible(ClassicTabControl* control, const TabControlAccessible* owner, int index)
        : Part(control)
        , m_host(owner)
        , m_index(index)
    {
    }

    // Turns false as soon as the control has too few tabs for this index. Once three tabs have
    // become two, the interface for index 2 is invalid while 0 and 1 still pass, though they may
    // now stand for other tabs.
    bool isValid() const override { return control() && m_index < control()->count(); }
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? control()->tabs().at(m_index) : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const ClassicTabControl& c = *control();
        // The selected tab has a rectangle of its own, so the reported place must follow the
        // selection. Clipping to the control leaves nothing of a tab that lies wholly beyond its
        // edge, and onScreen() then returns a null rectangle.
        const QRect drawn = c.currentIndex() == m_index ? c.selectedTabRect(m_index) : c.tabRect(m_index);
        return onScreen(c, drawn.intersected(c.rect()));
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const ClassicTabControl& c = *control();
        s.selectable = true;
        s.focusable = true;
        s.selected = c.currentIndex() == m_index;
        // Keyboard focus belongs to the control as a whole; the selected tab reports it on the
        // control's behalf. With no tab selected, the tab row does so instead.
        s.focused = s.selected && c.hasFocus();
        // A tab beyond the control's right edge is cut off, and not drawn at all.
        s.invisible = s.offscreen = !c.isVisible() || c.tabRect(m_index).left() >= c.width();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed because the action interface is a second base class: its address
        // differs from that of the object, and a void pointer carries no type by which to correct
        // it.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Pressing goes through the control's own setter, so events for the new selection come
        // from its currentChanged signal and are not sent here.
        if (name == pressAction() && isValid())
            control()->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The downcast holds because the constructor accepts nothing but a ClassicTabControl. Null
    // stays null.
    ClassicTabControl* control() const { return static_cast<ClassicTabControl*>(Part::m_owner.data()); }

    const TabControlAccessible* m_host;
    int m_index;
};

class TabRowAccessible : public Part {
public:
    TabRowAccessible(ClassicTabControl* control, const TabControlAccessible* owner) : Part(control), m_host(owner) {}

    QAccessibleInterface* parent() const override;
    int childCount() const override { return control() ? control()->count() : 0; }
    QAccessibleInterface* child(int index) const override;
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? ClassicTabControl::tr("Tab row") : QString();
    }
    QRect rect() const override
    {
        if (!control())
            return {};
        const ClassicTabControl& c = *control();
        // The row is the full-width strip from the control's top down to where the display area
        // begins.
        return onScreen(c, QRect(0, 0, c.width(), c.displayRect().top()));
    }
    QAccessible::Role role() const override { return QAccessible::PageTabList; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!control())
            return s;
        s.focusable = true;
        // Focus falls to the row only while no tab is selected, so the row and a tab do not both
        // claim it.
        s.focused = control()->hasFocus() && control()->currentIndex() < 0;
        s.invisible = !control()->isVisible();
        return s;
    }

private:
    ClassicTabControl* control() const { return static_cast<ClassicTabControl*>(Part::m_owner.data()); }

    const TabControlAccessible* m_host;
};

// Puts the tab row in front of the control's real child widgets and turns the control's signals
// into accessibility events.
class TabControlAccessible : public QAccessibleWidget {
public:
    explicit TabControlAccessible(ClassicTabControl* control)
        : QAccessibleWidget(control, QAccessible::Pane)
        , m_selected(control->currentIndex())
    {
        // Tabs are known by their places: when places change, the tabs' interfaces are made anew.
        // The bus hears of each tab that goes and each that comes (Qt 6.4's bridge sends a
        // reorder of the row's children in a form that the bus's clients refuse).
        const auto reordered = [this] {
            // Asked once and kept, so that the removals and the arrivals are either both announced
            // or both left out.
            const bool told = listened();
            if (told) {
                for (QAccessibleInterface* gone : m_tabs.made()) {
                    // An interface whose index is now past the end of the tabs is passed over.
                    if (gone->isValid()) {
                        QAccessibleEvent event(gone, QAccessible::ObjectDestroyed);
                        notify(event);
                    }
                }
            }
            // The order matters: the events above need the old interfaces alive, and the loop
            // below must find the table empty so that tab() makes new ones.
            m_tabs.clear();
            // The remembered index may now mean another tab, or none, so it is read afresh;
            // otherwise the next change of selection would name the wrong tab as the one left.
            m_selected = tabControl()->currentIndex();
            // When nobody listens the loop ends at once, and the tabs get interfaces only when a
            // client asks for them.
            for (int i = 0; told && i < tabControl()->count(); ++i) {
                QAccessibleEvent event(tab(i), QAccessible::ObjectCreated);
                notify(event);
            }
        };
        const auto tabEvent = [this](int index, QAccessible::Event type) {
            // tab() returns null for an index out of range, which drops the event as well.
            if (QAccessibleInterface* changed = listened() ? tab(index) : nullptr) {
                QAccessibleEvent event(changed, type);
                notify(event);
            }
        };
        // The connections are kept because their context object is the widget, which can outlive
        // this interface, while the lambdas capture the interface itself.
        m_connections = {
            QObject::connect(control, &ClassicTabControl::tabAdded, control,
                             [tabEvent](int index) { tabEvent(index, QAccessible::ObjectCreated); }),
            QObject::connect(control, &ClassicTabControl::tabRenamed, control,
                             [tabEvent](int index) { tabEvent(index, QAccessible::NameChanged); }),
            QObject::connect(control, &ClassicTabControl::tabRemoved, control, reordered),
            QObject::connect(control, &ClassicTabControl::tabMoved, control, reordered),
            QObject::connect(control, &ClassicTabControl::cleared, control, reordered),
            QObject::connect(control, &ClassicTabControl::currentChanged, control,
                             [this](int index) { selectionMoved(index); }),
        };
    }
    ~TabControlAccessible() override
    {
        // Disconnecting comes first, so that no later signal can reach the destroyed object
        // through a captured pointer. The parts go next, since they hold plain pointers to this
        // host.
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
        m_tabs.clear();
        m_row.clear();
    }

    QAccessibleInterface* row() const
    {
        // There is a single row, so the key is a constant.
        return m_row.get(0, [this] { return new TabRowAccessible(tabControl(), this); });
    }
    QAccessibleInterface* tab(int index) const
    {
        // The bound is checked before the lookup, so an index past the last tab cannot create an
        // interface or return one left in the table.
        if (index < 0 || index >= tabControl()->count())
            return nullptr;
        return m_tabs.get(index, [this, index] { return new PageTabAccessible(tabControl(), this, index); });
    }
    int tabIndex(const QAccessibleInterface* part) const
    {
        for (int i = 0; i < tabControl()->count(); ++i)
            if (tab(i) == part)
                return i;
        return -1;
    }

    int childCount() const override { return 1 + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        // The row takes place 0 and pushes the real children up by one: child 3 here is child 2 of
        // the base class. indexOfChild() adds the one back and must keep -1 as it is, or an
        // unknown part would pass for the row.
        return index == 0 ? row() : QAccessibleWidget::child(index - 1);
    }
    int indexOfChild(const QAccessibleInterface* part) const override
    {
        if (part == row())
            return 0;
        const int index = QAccessibleWidget::indexOfChild(part);
        return index < 0 ? -1 : index + 1;
    }
    QAccessibleInterface* focusChild() const override
    {
        if (!tabControl()->hasFocus())
            return QAccessibleWidget::focusChild();
        // The control itself has the focus here, so the part that stands for it is named: the
        // selected tab, or the row when the index is -1.
        QAccessibleInterface* selected = tab(tabControl()->currentIndex());
        return selected ? selected : row();
    }

private:
    ClassicTabControl* tabControl() const { return static_cast<ClassicTabControl*>(widget()); }

    void selectionMoved(int index)
    {
        // The new index is stored before the test for listeners. If it were skipped while nobody
        // listens, the first event afterwards would take the selection from a tab that had lost it
        // long before. A change from 0 to 2 sends SelectionRemove for tab 0, then SelectionAdd for
        // tab 2; a change from -1 to 2 sends only the latter.
        const int before = std::exchange(m_selected, index);
        if (!listened())
            return;
        if (QAccessibleInterface* left = tab(before)) {
            QAccessibleEvent event(left, QAccessible::SelectionRemove);
            notify(event);
        }
        if (QAccessibleInterface* selected = tab(index)) {
            QAccessibleEvent event(selected, QAccessible::SelectionAdd);
            notify(event);
            // A focused control does not change its widget focus when the tab changes, so the move
            // from tab to tab has to be announced separately.
            if (tabControl()->hasFocus()) {
                QAccessibleEvent focus(selected, QAccessible::Focus);
                notify(focus);
            }
        }
    }

    PartInterfaces m_row;
    PartInterfaces m_tabs;
    int m_selected;
    QList<QMetaObject::Connection> m_connections;
};

// Defined down here because the body needs the complete TabControlAccessible.
QAccessibleInterface* PageTabAccessible::parent() const { return m_host->row(); }

// The parts are made in const methods and so hold a const pointer to their host, but Qt's
// interface asks for a mutable one.
QAccessibleInterface* TabRowAccessible::parent() const { return const_cast<TabControlAccessible*>(m_host); }

QAccessibleInterface* TabRowAccessible::child(int index) const { return m_host->tab(index); }

// ---- The status bar: its message is its name and its text; its tooltip, with every warning, is
// its description.

class StatusBarAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit StatusBarAccessible(ClassicStatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value: return bar()->text();
        case QAccessible::Description: return bar()->toolTip();
        default: return QAccessibleWidget::text(t);
        }
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Read-only text without a cursor or a selection.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = bar()->text();
        // Offsets are forced into the text, and a negative end means its end. For "Ready", (2, -1)
        // gives "ady"; for (4, 2) the end is raised to 4 and the result is empty.
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(bar()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString all = bar()->text();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics(bar()->font());
        const QRect area = bar()->textRect();
        // The left edge is found by measuring the text before the character, which counts on the
        // message starting at the left of textRect(). A character past the right edge is clipped
        // to nothing and gets a null rectangle.
        const int left = area.left() + metrics.horizontalAdvance(all.left(offset));
        const QRect glyph(left, area.top(), metrics.horizontalAdvance(all.at(offset)), area.height());
        return onScreen(*bar(), glyph.intersected(area));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        // Tries the characters in turn, comparing in screen coordinates; a point beside the text,
        // or on a part that is cut off, gives -1.
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(point))
                return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    ClassicStatusBar* bar() const { return static_cast<ClassicStatusBar*>(widget()); }
};

// ---- The window: its title bar, with the system menu behind the icon and the caption buttons,
// comes before the controls.

class WindowAccessible;

// The order is part of the contract: the values 0 to 3 serve as the title bar's child indices and
// as keys in the window's table. TitleBarAccessible::childCount() repeats their number, and
// WindowAccessible::button() takes Close as the last.
enum class TitleBarPart { SystemMenu, Minimise, Maximise, Close };

class CaptionButtonAccessible : public Part, public QAccessibleActionInterface {
public:
    CaptionButtonAccessible(ClassicWindow* window, const WindowAccessible* owner, TitleBarPart part)
        : Part(window)
        , m_host(owner)
        , m_part(part)
    {
    }

    QAccessibleInterface* parent() const override;
    int childCount() const override { return m_part == TitleBarPart::SystemMenu && classicWindow() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        // The menu is an object of its own, so Qt supplies its interface and nothing is stored
        // here.
        return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(classicWindow()->systemMenu())
                                               : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !classicWindow())
            return {};
        switch (m_part) {
        case TitleBarPart::SystemMenu: return ClassicWindow::tr("System menu");
        case TitleBarPart::Minimise: return withoutMnemonic(ClassicWindow::tr("Mi&nimise"));
        case TitleBarPart::Maximise:
            // The name follows the window's state on each query, as the same button restores a
            // maximised window.
            return withoutMnemonic(classicWindow()->isMaximized() ? ClassicWindow::tr("&Restore")
                                                                  : ClassicWindow::tr("Ma&ximise"));
        case TitleBarPart::Close: return withoutMnemonic(ClassicWindow::tr("&Close"));
        }
        return {};
    }
    QRect rect() const override
    {
        if (!classicWindow())
            return {};
        const FrameGeometry g = classicWindow()->frame();
        switch (m_part) {
        case TitleBarPart::SystemMenu: return onScreen(*classicWindow(), g.iconRect());
        case TitleBarPart::Minimise: return onScreen(*classicWindow(), g.minimizeButton());
        case TitleBarPart::Maximise: return onScreen(*classicWindow(), g.maximizeButton());
        case TitleBarPart::Close: return onScreen(*classicWindow(), g.closeButton());
        }
        return {};
    }
    QAccessible::Role role() const override
    {
        return m_part == TitleBarPart::SystemMenu ? QAccessible::ButtonMenu : QAccessible::PushButton;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !classicWindow() || !classicWindow()->isVisible();
        s.hasPopup = m_part == TitleBarPart::SystemMenu;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        if (m_part == TitleBarPart::SystemMenu)
            return {showMenuAction(), pressAction()};
        return {pressAction()};
    }
    void doAction(const QString& name) override
    {
        // Only the actions listed for this part are carried out, so a request to show a menu does
        // nothing on the Close button.
        if (!classicWindow() || !actionNames().contains(name))
            return;
        // For the system menu both listed actions, showing the menu and pressing, end in the same
        // call.
        switch (m_part) {
        case TitleBarPart::SystemMenu: classicWindow()->showSystemMenu(true); break;
        case TitleBarPart::Minimise: classicWindow()->activateButton(FrameGeometry::Part::MinimizeButton); break;
        case TitleBarPart::Maximise: classicWindow()->activateButton(FrameGeometry::Part::MaximizeButton); break;
        case TitleBarPart::Close: classicWindow()->activateButton(FrameGeometry::Part::CloseButton); break;
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (m_part == TitleBarPart::SystemMenu && name == showMenuAction())
            return {QKeySequence(Qt::ALT | Qt::Key_Space).toString(QKeySequence::NativeText)};
        return {};
    }

private:
    ClassicWindow* classicWindow() const { return static_cast<ClassicWindow*>(Part::m_owner.data()); }

    const WindowAccessible* m_host;
    TitleBarPart m_part;
};

class TitleBarAccessible : public Part {
public:
    TitleBarAccessible(ClassicWindow* window, const WindowAccessible* owner) : Part(window), m_host(owner) {}

    QAccessibleInterface* parent() const override;
    int childCount() const override { return classicWindow() ? 4 : 0; }
    QAccessibleInterface* child(int index) const override;
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && classicWindow() ? classicWindow()->caption() : QString();
    }
    QRect rect() const override
    {
        return classicWindow() ? onScreen(*classicWindow(), classicWindow()->frame().captionBar()) : QRect();
    }
    // A panel: Qt gives a title bar the role of a text field on the desktop's accessibility bus.
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !classicWindow() || !classicWindow()->isVisible();
        return s;
    }

private:
    ClassicWindow* classicWindow() const { return static_cast<ClassicWindow*>(Part::m_owner.data()); }

    const WindowAccessible* m_host;
};

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(ClassicWindow* window) : QAccessibleWidget(window, QAccessible::Window)
    {
        // The widget is the context object, so the destructor must disconnect this before the
        // captured interface is gone.
        m_captionChanged = QObject::connect(window, &ClassicWindow::captionChanged, window, [this] {
            if (!listened())
                return;
            QAccessibleEvent event(titleBar(), QAccessible::NameChanged);
            notify(event);
        });
    }
    ~WindowAccessible() override
    {
        QObject::disconnect(m_captionChanged);
        m_parts.clear();
    }

    QAccessibleInterface* titleBar() const
    {
        // The title bar shares the table with its buttons; -1 lies outside their keys 0 to 3.
        return m_parts.get(-1, [this] { return new TitleBarAccessible(classicWindow(), this); });
    }
    QAccessibleInterface* button(int index) const
    {
        if (index < 0 || index > int(TitleBarPart::Close))
            return nullptr;
        return m_parts.get(index, [this, index] {
            return new CaptionButtonAccessible(classicWindow(), this, TitleBarPart(index));
        });
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? classicWindow()->caption() : QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1 + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        // Place 0 is the title bar, so the real children move up by one, and indexOfChild() undoes
        // the shift.
        return index == 0 ? titleBar() : QAccessibleWidget::child(index - 1);
    }
    int indexOfChild(const QAccessibleInterface* part) const override
    {
        if (part == titleBar())
            return 0;
        const int index = QAccessibleWidget::indexOfChild(part);
        return index < 0 ? -1 : index + 1;
    }

private:
    ClassicWindow* classicWindow() const { return static_cast<ClassicWindow*>(widget()); }

    PartInterfaces m_parts;
    QMetaObject::Connection m_captionChanged;
};

QAccessibleInterface* TitleBarAccessible::parent() const { return const_cast<WindowAccessible*>(m_host); }

QAccessibleInterface* TitleBarAccessible::child(int index) const { return m_host->button(index); }

QAccessibleInterface* CaptionButtonAccessible::parent() const { return m_host->titleBar(); }

QAccessibleInterface* factory(const QString& key, QObject* object)
{
    // Qt asks with the object's own class name first and then with those of its base classes until
    // an interface is returned. A class derived from one of these is therefore served when its
    // base's name comes up, and the static casts hold.
    if (key == QLatin1String(ClassicTabControl::staticMetaObject.className()))
        return new TabControlAccessible(static_cast<ClassicTabControl*>(object));
    if (key == QLatin1String(ClassicStatusBar::staticMetaObject.className()))
        return new StatusBarAccessible(static_cast<ClassicStatusBar*>(object));
    if (key == QLatin1String(ClassicWindow::staticMetaObject.className()))
        return new WindowAccessible(static_cast<ClassicWindow*>(object));
    // A window of the program's own that is a dialog (the help window) is one to the reader too.
    if (key == QLatin1String("QWidget")) {
        auto* widget = static_cast<QWidget*>(object);
        // The name "QWidget" is reached by every widget that found no match before, so the tests
        // narrow it to top-level dialogs of a derived class; a bare QWidget is left to Qt.
        if (widget->isWindow() && widget->windowType() == Qt::Dialog
            && widget->metaObject() != &QWidget::staticMetaObject)
            return new QAccessibleWidget(widget, QAccessible::Dialog);
    }
    return nullptr;
}

} // namespace

void install()
{
    static bool installed = false;
    // The exchange returns the old value: false on the first call, which installs the factory, and
    // true on later ones, which leave without adding it again.
    if (std::exchange(installed, true))
        return;
    QAccessible::installFactory(&factory);
}

// An observer counts as a listener, so events are built for it even while no accessibility client
// is active.
bool listened() { return QAccessible::isActive() || observer(); }

void notify(QAccessibleEvent& event)
{
    // The observer is called first and directly. The senders here keep their events on the stack,
    // so it must not hold on to the reference after it returns.
    if (observer())
        observer()(event);
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&event);
}

// Replaces the previous observer; an empty function ends the observing.
void setObserver(Observer o) { observer() = std::move(o); }

} // namespace pw::accessibility
