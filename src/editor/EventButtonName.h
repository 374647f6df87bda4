#pragma once

#include <QString>

// The reaction and notification buttons carry their event in their names: the
// digit at a fixed position is the input or special-source number, the last
// character the reaction index (1 on, 2 off).
struct EventNumbers {
    int source = 0;    // input n or special source k
    int reaction = 0;  // m
};

// Character positions (1-based) of the source digit in each family's names.
constexpr int InputReactionDigit = 17;        // BB_ConfigNumerWe<n>Re<m>
constexpr int SpecialReactionDigit = 21;      // BB_ConfigNumerSpecWe<k>Re<m>
constexpr int InputNotificationDigit = 15;    // BBConfigWorkWe<n>Re<m>
constexpr int SpecialNotificationDigit = 19;  // BBConfigWorkSpecWe<k>Re<m>

// Reads the numbers from a button name. A name too short to hold the digit
// gives zeros, and a character that is not a digit gives a number outside
// every valid range; callers check the ranges before using the numbers.
EventNumbers EventNumbersFromName(const QString& name, int sourcePosition);
