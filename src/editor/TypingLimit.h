#pragma once

class QLineEdit;

// Limits what the user can type or paste into the edit to maxChars characters.
// A text set from code keeps all its characters (a longer text loaded from a
// file shows whole); the user may shorten it but not make it longer.
void LimitTyping(QLineEdit* edit, int maxChars);
