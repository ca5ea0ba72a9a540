#pragma once

#include <QListWidget>

namespace pw {

// A single-selection, unsorted list of one-line entries of a fixed height. picked() is raised
// when the user changes or clicks the selection, by mouse or keyboard, never for changes the
// program makes.
class ListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit ListWidget(QWidget* parent = nullptr);

    void appendEntry(const QString& text);
    // Leaves no entry selected or current.
    void removeEntry(int row);
    int selectedRow() const; // -1 with none

signals:
    void picked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr int kEntryHeight = 13;
};

} // namespace pw
