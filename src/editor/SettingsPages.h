#pragma once

#include "ConfigRecord.h"

#include <QTabWidget>

class QLineEdit;
class BasicPage;
class InputsPage;
class OutputsPage;
class PhonesPage;
class SpecialInputsPage;
class TFConfigWorkWeRe;
class TFconfigNumberWeRe;

// The five settings pages in their tabs, the working copy of the settings
// while the user edits. Loads copy a record into the pages, stores copy the
// pages back. The reaction and notification buttons of the pages open the two
// dialogs, which edit the record given at construction at once.
class SettingsPages : public QTabWidget {
    Q_OBJECT

public:
    explicit SettingsPages(TConfigRecord& config, QWidget* parent = nullptr);

    BasicPage* basicPage() const { return m_basic; }
    PhonesPage* phonesPage() const { return m_phones; }
    InputsPage* inputsPage() const { return m_inputs; }
    SpecialInputsPage* specialInputsPage() const { return m_specialInputs; }
    OutputsPage* outputsPage() const { return m_outputs; }

    // The dialogs are made after the main window and handed over here; until
    // then the dialog buttons do nothing.
    void setDialogs(TFconfigNumberWeRe* reactionDialog, TFConfigWorkWeRe* notificationDialog);

    // Every page's fields, in a fixed order: SMS texts, reaction times, lock
    // times, user phones, outputs, basic settings.
    void LoadPages(const TConfigRecord& config);
    void StorePages(TConfigRecord& config) const;

    void LoadSmsTexts(const TConfigRecord& config);
    void StoreSmsTexts(TConfigRecord& config) const;
    void LoadReactionTimes(const TConfigRecord& config);
    void StoreReactionTimes(TConfigRecord& config) const;
    void LoadLockTimes(const TConfigRecord& config);
    void StoreLockTimes(TConfigRecord& config) const;
    void LoadUserPhones(const TConfigRecord& config);
    void StoreUserPhones(TConfigRecord& config) const;
    void LoadOutputs(const TConfigRecord& config);
    void StoreOutputs(TConfigRecord& config) const;
    void LoadBasicSettings(const TConfigRecord& config);
    void StoreBasicSettings(TConfigRecord& config) const;

    void LoadUserDirectory(const TUserDirectory& users);
    void StoreUserDirectory(TUserDirectory& users) const;

    // The outputs page's enabling rules, as after every load: SMS switching
    // and switch-off time of output 1, then of output 2.
    void RunOutputEnablingHandlers();

    bool UsersNumbersValid() const;

    // The dialog buttons' handlers, one per family; each takes the event's
    // numbers from the clicked button's name and looks at its container.
    void BB_ConfigNumerWe1Re1Click(QObject* sender);
    void BB_ConfigNumerSpecWe1Re1Click(QObject* sender);
    void BBConfigWorkWe1Re1Click(QObject* sender);
    void BBConfigWorkSpecWe1Re1Click(QObject* sender);

private:
    void UseFocusTakingTabs();
    void ConnectDialogButtons();
    void ShowUsersIn(TFConfigWorkWeRe* dialog) const;

    TConfigRecord& m_config;
    BasicPage* m_basic;
    PhonesPage* m_phones;
    InputsPage* m_inputs;
    SpecialInputsPage* m_specialInputs;
    OutputsPage* m_outputs;
    TFconfigNumberWeRe* m_reactionDialog = nullptr;
    TFConfigWorkWeRe* m_notificationDialog = nullptr;
    // The SMS-text edits of every event, gathered from the pages once:
    // input n at [n - 1], special source k at [k - 1], reaction index m at [m - 1].
    QLineEdit* m_inputSmsText[8][2];
    QLineEdit* m_specialSmsText[6][2];
};
