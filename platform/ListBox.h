#pragma once

#include <QListWidget>

namespace pw {

// A single-selection, unsorted list box. clicked() is raised when the user changes or clicks
// the selection, by mouse or keyboard, never for changes the program makes.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    void setItemHeight(int height);
    void addItem(const QString& text);
    void deleteItem(int index);
    int selectedIndex() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_itemHeight = 13;
};

} // namespace pw
