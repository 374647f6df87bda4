#pragma once

#include <QWidget>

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

    SettingsModel& m_model;

private:
    bool m_built = false;
};
