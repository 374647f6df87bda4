#pragma once

#include "SettingsCatalog.h"
#include "SettingsPair.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

// The settings as the window edits them, without any window: the records,
// and every rule the controls of the pages follow.
//
// - A load takes a record in as the pages show it: numbers clamped into their
//   boxes' ranges, texts up to a zero byte, codes of two characters or none,
//   the CLIP boxes that exclude each other in the order the boxes are set,
//   bits 6 and 7 of the option byte cleared, the codes of an output without
//   SMS switching and the access code without SMS programming emptied.
// - Each setting is then read and written by its catalog entry, as its
//   control reads and writes it, with the rules that run when a box is
//   ticked (a partner CLIP box unticked, codes or the access code emptied).
// - Whether a control is enabled follows from the settings too.
//
// Everything the model holds is what a store writes: settings() is what is
// saved, programmed and compared.
class SettingsModel : public QObject {
    Q_OBJECT

public:
    // The settings of a window just started: the start-up values, loaded.
    explicit SettingsModel(QObject* parent = nullptr);

    const SettingsPair& settings() const { return m_pair; }
    const TConfigRecord& config() const { return m_pair.config; }
    const TUserDirectory& users() const { return m_pair.users; }

    // Replaces the settings of the record, or the names and notes, or both.
    // Bytes no control edits are kept as given.
    void loadConfig(const TConfigRecord& config);
    void loadUsers(const TUserDirectory& users);
    void load(const SettingsPair& pair);

    // Writes the settings the pages own into a record of the caller's: every
    // setting a control or a dialog edits; bytes and text slots beyond a
    // text's length that no control owns stay as they are.
    void storeConfigInto(TConfigRecord& config) const;

    // ---- One setting, as its control shows and edits it ----

    // Number: the byte. Flag: 0 or 1. Sets: the bits under the entry's mask.
    int number(const SettingEntry& entry) const;
    // One bit of a flag or set.
    bool bit(const SettingEntry& entry, std::uint8_t mask) const;
    // Text and code: the characters a field shows (a note with one line
    // break where the record holds CR LF).
    QString text(const SettingEntry& entry) const;

    // Number: clamped into the box's range. Sets: the byte a dialog wrote.
    void setNumber(const SettingEntry& entry, int value);
    // A box ticked or cleared, with the rules the box runs.
    void setBit(const SettingEntry& entry, std::uint8_t mask, bool on);
    // A field's text as a store writes it: cut to the capacity, a character
    // Windows-1250 lacks as "?", a code of other than two characters as none.
    void setText(const SettingEntry& entry, const QString& text);

    // Whether the control of the setting (or of one bit of a set) can be used now.
    bool enabled(const SettingEntry& entry, std::uint8_t mask = 0xFF) const;

    // The operator whose SMS centre the settings hold (SmsOperators.h), or "inne".
    int smsOperatorOfCentre() const;

    // The edit of a field being typed in is over (the field was left): the
    // next change of the same setting is an edit of its own.
    void endEdit() { emit editEnded(); }

signals:
    // Everything may have changed (a load).
    void reset();
    // One setting changed, by its control or by a rule.
    void changed(const SettingEntry* entry);
    // One edit of the user's is done: a setting (one bit of it, for a box)
    // written through setNumber, setBit or setText, with whatever its rules
    // changed besides; `before` holds the settings as they were. Not sent
    // for a load.
    void edited(const SettingEntry* entry, std::uint8_t mask, const SettingsPair& before);
    void editEnded();

private:
    struct ClipBox {
        bool checked = false;
        bool enabled = true;
    };
    using ClipGroup = std::array<ClipBox, 8>;

    void setClipBox(int group, int index, bool checked);
    void applyClipExclusion(int group, int index);
    void writeClipBytes();
    void applyOutputRules();

    SettingsPair m_pair;
    std::array<ClipGroup, 2> m_clip{};
};

// The record programming sends from a window just started, after the user
// opened a settings file holding this record and changed nothing.
TConfigRecord StoredAfterOpening(const TConfigRecord& fileConfig);

// Each user's number is empty, of at most two characters, or starts with "+".
bool UsersNumbersInternational(const TConfigRecord& config);
