#pragma once

#include <QObject>

class QAction;
class QWidget;

// Ctrl+Z and the redo keys in the settings pages: a text field keeps them
// while it has typing of its own to take back or give again, as Qt's fields
// do; otherwise they reach the window's "Cofnij" and "Ponów" (Qt's fields
// take the keys even with nothing of their own to undo, so right after Tab
// the window's history would be out of reach from the keyboard).
class FieldUndoKeys : public QObject {
    Q_OBJECT

public:
    FieldUndoKeys(QWidget* pages, QAction* undo, QAction* redo, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool insidePages(const QObject* object) const;

    QWidget* m_pages;
    QAction* m_undo;
    QAction* m_redo;
};
