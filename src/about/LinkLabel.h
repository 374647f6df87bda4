#pragma once

#include <QLabel>

// A label that looks and acts like a web link: blue, underlined, hand cursor.
// A click, or Space/Enter while it has the focus, emits activated().
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
