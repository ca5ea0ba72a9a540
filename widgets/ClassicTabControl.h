#pragma once

#include "look/TabRowLayout.h"
#include "widgets/PaletteUser.h"

#include <QStringList>
#include <QWidget>

#include <optional>

namespace pw {

// One row of tabs over a single shared display area. tabs() holds the captions in order, shown
// literally; currentIndex() is the selected tab, -1 for none. Tabs that do not fit are cut off at
// the right edge; the row never scrolls.
class ClassicTabControl : public QWidget, public PaletteUser {
    Q_OBJECT
public:
    explicit ClassicTabControl(QWidget* parent = nullptr);

    void setColors(const ClassicPalette& colors) override;

    const QStringList& tabs() const { return m_tabs; }
    int count() const { return int(m_tabs.size()); }
    void addTab(const QString& caption);
    void removeTab(int index);
    void clear();
    // Both keep the selection on the tab it was on. Indexes out of range change nothing.
    void renameTab(int index, const QString& caption);
    // The tab at `from` ends up at `to`; the tabs between shift by one towards `from`.
    void moveTab(int from, int to);

    int currentIndex() const { return m_current; }
    // Only the selected tab changes; nothing else in the window reacts.
    void setCurrentIndex(int index);

    // Where the tabs and the display area lie now, in control coordinates: what the control draws.
    TabRowLayout rowLayout() const;

    // Geometry in control coordinates.
    int tabWidth(int index) const;
    QRect tabRect(int index) const;         // as drawn when not selected
    QRect selectedTabRect(int index) const; // as drawn when selected
    QRect captionRect(int index) const;     // where its caption is drawn in its present state
    QRect focusRect() const;                // inside the selected tab; empty with none
    QRect displayRect() const;
    int tabAt(QPoint pos) const;

signals:
    // For controls that show the same tabs, such as a list of their names. They are raised before
    // the control asks to be repainted: a list on the display area that clears after that request
    // keeps its old rows on an X server's screen.
    void tabAdded(int index);
    void tabRemoved(int index);
    void tabRenamed(int index);
    void tabMoved(int from, int to);
    void cleared();
    // The selection moved to the tab, -1 for none.
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int tabLeft(int index) const;
    // The tabs from the index on changed: their measured lefts and the kept layout go.
    void forgetLayoutFrom(int index);

    QStringList m_tabs;
    int m_current = -1;
    ClassicPalette m_colors = ClassicPalette::standard();
    mutable QList<int> m_lefts; // where the first tabs begin, as far as measured
    mutable std::optional<TabRowLayout> m_layout;
};

} // namespace pw
