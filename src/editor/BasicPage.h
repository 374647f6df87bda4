#pragma once

#include "LazyPage.h"

#include <QChar>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class SpinEdit;
struct SettingEntry;

// The page "Podstawowe": SIM PIN, SMS centre, SMS and report settings, the
// CLIP actions, SMS programming and the additional times. Its controls carry
// the names and captions of their settings in the catalog.
class BasicPage : public LazyPage {
    Q_OBJECT
public:
    explicit BasicPage(SettingsModel& model, QWidget* parent = nullptr);

    // Puts the number of the picked operator into Ecsms ("inne" empties it).
    void CBcentrumChange();

    // Enter moves the focus on; every other key goes through the digits-only filter.
    void EPinKeyPress(QLineEdit* sender, QChar& key);
    // A PIN or access code must have none or four characters.
    void EPinExit(QLineEdit* sender);

protected:
    void build() override;

private:
    QGroupBox* makeGroup(const QString& name, const QString& caption, int left, int top, int width, int height);
    SpinEdit* makeSpin(QWidget* parent, const SettingEntry& setting, int left, int top);
    QCheckBox* makeCheck(QWidget* parent, const SettingEntry& setting, int left, int top, int width);
    void buildClipGroup(QWidget* parent, const SettingEntry& actions, QList<QWidget*>& focusOrder);
    // The operator list shows the operator whose centre the settings hold ("inne" for none).
    void ShowOperatorOfCentre();

    QLineEdit* EPin = nullptr;
    QComboBox* CBcentrum = nullptr;
    QLineEdit* Ecsms = nullptr;
    QLineEdit* EPINMOD = nullptr;
};
