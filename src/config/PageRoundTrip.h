#pragma once

#include "ConfigRecord.h"

#include <QString>

#include <array>

// What the settings pages make of a record, without any window: the values a
// load puts into the pages' fields, with the rules that run while it loads
// (ranges of the number boxes, the CLIP boxes that exclude each other, codes
// cleared while SMS switching is off, the SMS access code cleared while SMS
// programming is off), and what a store then writes back. It follows the pages
// field by field, so that a program without a window sends a module what the
// window would send.
class PageRoundTrip {
public:
    // The fields as the pages stand when the window is built, before any load.
    PageRoundTrip() = default;

    // Every page's fields from the record, then the outputs page's enabling rules.
    void Load(const TConfigRecord& config);
    // The fields into the record; bytes and slots the pages do not own stay.
    void Store(TConfigRecord& config) const;

private:
    struct ClipBox {
        bool checked = false;
        bool enabled = true;
    };
    using ClipGroup = std::array<ClipBox, 8>;

    static void SetClipBox(ClipGroup& group, int index, bool checked);
    static void ApplyClipExclusion(ClipGroup& group, int index);
    void ApplyOutputRules();

    std::array<std::array<QString, 2>, 8> m_inputText;
    std::array<std::array<QString, 2>, 6> m_specialText;
    std::array<int, 8> m_reactionTime{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int, 8> m_lockTime{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<QString, 4> m_phone;
    std::array<QString, 2> m_onCode;
    std::array<QString, 2> m_offCode;
    std::array<int, 2> m_offTime{1, 1};
    QString m_pin;
    QString m_centre;
    int m_reportInterval = 1;
    int m_clipRejectTime = 1;
    int m_clipRingTime = 1;
    QString m_accessCode;
    ClipGroup m_userClip;
    ClipGroup m_unknownClip;
    std::array<bool, 6> m_flag{};
    int m_confirmWait = 10;
    int m_sendAttempts = 1;
    int m_exitDelay = 0;
    int m_entryDelay = 0;
    int m_acousticAlarmTime = 0;
    bool m_exitTimeFunction = false;
};

// The record "programuj" encodes in a window just started, after the user
// opened a settings file holding this record and changed nothing.
TConfigRecord StoredAfterOpening(const TConfigRecord& fileConfig);
