#pragma once

#include <QWidget>

class QScrollArea;
class SettingsModel;

// A settings page whose controls are made when the page is first shown, or
// when something first asks for one of them. Until then the model holds the
// page's settings and the page is an empty widget.
class LazyPage : public QWidget {
    Q_OBJECT

public:
    LazyPage(SettingsModel& model, const QString& name, QWidget* parent = nullptr);

    // Makes the controls now, unless they are made already.
    void ensureBuilt();

protected:
    // Makes the controls and ties each to its setting in the model.
    virtual void build() = 0;
    void showEvent(QShowEvent* event) override;

    // The widget that holds the page's controls when the page is smaller than
    // they need: it fills the page and scrolls within it then, and otherwise
    // looks as the page itself would. Made on the first call, inside build().
    QWidget* body();

    SettingsModel& m_model;

private:
    bool m_built = false;
    QScrollArea* m_area = nullptr;
    QWidget* m_body = nullptr;
};

// Makes the area show the control that takes the focus inside it, however the
// focus comes there (keys, a click, a control revealed from elsewhere).
void ScrollToFocus(QScrollArea* area);
