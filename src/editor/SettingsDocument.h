#pragma once

#include "SettingsModel.h"

#include <QObject>
#include <QString>

#include <cstdint>

class QUndoStack;
struct SettingEntry;

// The settings a window works on, held once: the settings model with every
// rule, the history of the user's changes as steps to undo and redo, the file
// the settings came from or went to, and whether they differ from it.
//
// Every edit of the model is a step. Typing in one field (or stepping one
// number box) is one step until the field is left (SettingsModel::endEdit);
// a box ticked and a dialog confirmed are one step each; a file opened and a
// read from the module are one step each (replace()). A step keeps only the
// bytes it changed, so the history takes little room, and at most
// StepLimit steps are kept.
class SettingsDocument : public QObject {
    Q_OBJECT

public:
    static constexpr int StepLimit = 500;

    explicit SettingsDocument(QObject* parent = nullptr);
    ~SettingsDocument() override;

    SettingsModel& model() { return m_model; }
    const SettingsModel& model() const { return m_model; }
    const SettingsPair& settings() const { return m_model.settings(); }
    QUndoStack& history() const { return *m_history; }

    // The settings replaced as one step named `stepName` ("odczyt z pliku");
    // no step when nothing changes.
    void replace(const QString& stepName, const SettingsPair& settings);

    // The file the settings were last opened from or saved to; empty before.
    const QString& filePath() const { return m_filePath; }
    // The settings were opened from the file or saved to it: they are the
    // file's from now on.
    void setFile(const QString& path);
    // The settings differ from the file's (or from the start's, before any file).
    bool modified() const;

    // The name of a step that changes one setting: its caption, followed by
    // its group and event (or the box's caption) where the caption alone does
    // not tell which ("nr centrum sms", "tel. (Użytkownik 2)").
    static QString StepName(const SettingEntry& entry, std::uint8_t mask);

signals:
    // Undo or redo took a step of one setting: the window shows it.
    void stepShown(const SettingEntry* entry, std::uint8_t mask);
    void modifiedChanged(bool modified);

private:
    class Step;
    class EditStep;

    void onEdited(const SettingEntry* entry, std::uint8_t mask, const SettingsPair& before);
    void restore(const SettingsPair& settings);

    SettingsModel m_model;
    QUndoStack* m_history;
    QString m_filePath;
    // Set while a step is being undone or redone: the model's load is no edit.
    bool m_restoring = false;
};
