#pragma once

#include "ConfigRecord.h"

#include <QChar>
#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class SpinEdit;
struct SettingEntry;

// The page "Podstawowe": SIM PIN, SMS centre, SMS and report settings, the
// CLIP actions, SMS programming and the additional times. Its controls carry
// the names by which the settings are loaded and stored.
class BasicPage : public QWidget {
    Q_OBJECT
public:
    explicit BasicPage(QWidget* parent = nullptr);

    // The operator list of CBcentrum; entry 0 is selected, no change runs.
    void FillOperatorList();
    // Puts the number of the picked operator into Ecsms ("inne" empties it).
    void CBcentrumChange();

    // Enter moves the focus on; every other key goes through the digits-only filter.
    void EPinKeyPress(QLineEdit* sender, QChar& key);
    // A PIN or access code must have none or four characters.
    void EPinExit(QLineEdit* sender);

    // Unchecks and disables the two partner boxes while the own box is checked,
    // enables them when it is not. Box names ignore letter case.
    void ApplyClipExclusion(const QString& prefix, const QString& own, const QString& partnerA, const QString& partnerB);

    void ChBFlags_4Click();
    void ChBFlags_5Click();

    void LoadBasicSettings(const TConfigRecord& config);
    void StoreBasicSettings(TConfigRecord& config) const;

    // The flag boxes of bits 0..3 (the outputs' settings), which another page
    // of the window holds. Until they are handed over, the load leaves those
    // bits unshown and the store keeps them as stored.
    void setOutputFlagBoxes(const std::array<QCheckBox*, 4>& boxes);

private:
    enum ClipGroup {
        UserClip,
        UnknownClip,
    };
    static constexpr int ClipBoxCount = 8;
    static constexpr int FlagCount = 6;

    QGroupBox* makeGroup(const QString& name, const QString& caption, int left, int top, int width, int height);
    SpinEdit* makeSpin(QWidget* parent, const SettingEntry& setting, int left, int top);
    QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width);
    void buildClipGroup(QWidget* parent, ClipGroup group, QList<QWidget*>& focusOrder);
    void applyClipExclusion(ClipGroup group, int own, int partnerA, int partnerB);

    QLineEdit* EPin;
    QComboBox* CBcentrum;
    QLineEdit* Ecsms;
    SpinEdit* SEInNONCSTAT18;
    SpinEdit* SEInONstat916;
    QCheckBox* ChBFlags_4;
    SpinEdit* SEtestokr;
    QCheckBox* ChBFlags_5;
    QLabel* Label28;
    QLineEdit* EPINMOD;
    SpinEdit* SEcallingTimer;
    SpinEdit* SECALL_TIMER;
    SpinEdit* SE1191;
    SpinEdit* SE1190;
    SpinEdit* SE1192;
    QCheckBox* CHB_funkcjaczaswy;
    // ChbClipVerif0..7 and ChBClipNotVerif0..7.
    QCheckBox* m_clipBox[2][ClipBoxCount] = {};
    // ChBFlags_0..5: bits 4 and 5 on this page, 0..3 handed over.
    QCheckBox* m_flagBox[FlagCount] = {};
};
