#pragma once

#include "EventSets.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

// The modal dialog in which the reaction set of one event is edited: what the
// module does when an input, the tamper input or the blocking input switches
// on or off. One instance is made at start-up and reused for every event.
class TFconfigNumberWeRe : public QDialog {
    Q_OBJECT

public:
    explicit TFconfigNumberWeRe(QWidget* parent = nullptr);

    // Window captions of the two families of events.
    static QString InputCaption(int n, int m);
    // Empty for a source that has no reaction buttons (only 3 and 5 have).
    static QString SpecialCaption(int k, int m);

    // Shows the boxes that the kind of event offers, with their captions.
    void ShowOptionsFor(ReactionEventKind kind);
    // Ticks the boxes from the set, bit 7 down to bit 0; the boxes' rules run
    // as the ticks change.
    void LoadReactionSet(TReactionSet set);
    // The set the ticked boxes stand for, hidden and disabled boxes included.
    TReactionSet ComposedReactionSet() const;
    // Loads the set, shows the dialog modally and, when it is closed with OK,
    // writes the new set back. Returns whether OK closed it.
    bool EditReactionSet(TReactionSet& set);

    QCheckBox* ChBNoActiv;
    QCheckBox* ChBONwy1IN;
    QCheckBox* ChBOFFwy1In;
    QCheckBox* ChBonWy2In;
    QCheckBox* ChBOFFWY2iN;
    QCheckBox* ChBTimeRaport;
    QCheckBox* ChBTimeOFFWy1;
    QCheckBox* ChBTimeOFFWy2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void ChBNoActivClick();
    void OutputBoxClick(QCheckBox* box, QCheckBox* partner);

    // While set, the output boxes' rule does nothing.
    bool m_suppressOutputRule = false;
};
