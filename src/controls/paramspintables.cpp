/*
 * Defines constant tables of display values that are read by a parameter code used as the index,
 * and a list of reverb type names. It also defines spinKindOfType, which maps a parameter type
 * number to the SpinKind of box that shows it. Nothing here changes after start-up.
 */
#include "controls/paramspinbox.h"

// Entries rise with the index, so a larger code always reads as a larger value. The smallest is
// 0.011 at index 0 and the largest is 3.595 at index 39.
const std::array<double, kQFactorCount> QFactorTable = {
    0.011, 0.015, 0.022, 0.031, 0.037, 0.044, 0.052, 0.062, 0.074, 0.089,
    0.106, 0.126, 0.152, 0.182, 0.196, 0.211, 0.228, 0.246, 0.266, 0.288,
    0.312, 0.339, 0.37,  0.404, 0.442, 0.486, 0.537, 0.596, 0.666, 0.751,
    0.857, 0.991, 1.168, 1.414, 1.577, 1.78,  2.04,  2.387, 2.87,  3.595,
};

// The values climb in three spans of steps. From 0.1 to 1.0 (index 60) they step by 0.01 or 0.02,
// to 10.0 (index 100) by about 0.22, and to 100.0 (index 127) by about 3.3. The table is indexed
// by the same code as ReleaseTimeTable.
const std::array<double, kCompTimeCount> AttackTimeTable = {
    0.1,  0.12, 0.13, 0.14, 0.16, 0.18, 0.19, 0.2,  0.22, 0.24, 0.25, 0.26, 0.28, 0.3,  0.31, 0.32,
    0.34, 0.36, 0.37, 0.38, 0.4,  0.42, 0.43, 0.44, 0.46, 0.48, 0.49, 0.5,  0.52, 0.54, 0.55, 0.56,
    0.58, 0.6,  0.61, 0.62, 0.64, 0.66, 0.67, 0.68, 0.7,  0.72, 0.73, 0.74, 0.76, 0.78, 0.79, 0.8,
    0.82, 0.84, 0.85, 0.86, 0.88, 0.9,  0.91, 0.92, 0.94, 0.96, 0.97, 0.98, 1.0,  1.23, 1.45, 1.68,
    1.9,  2.12, 2.35, 2.58, 2.8,  3.02, 3.25, 3.48, 3.7,  3.92, 4.15, 4.38, 4.6,  4.82, 5.05, 5.28,
    5.5,  5.72, 5.95, 6.18, 6.4,  6.62, 6.85, 7.08, 7.3,  7.52, 7.75, 7.98, 8.2,  8.43, 8.65, 8.88,
    9.1,  9.32, 9.55, 9.78, 10.0, 13.0, 16.0, 20.0, 23.0, 26.0, 30.0, 33.0, 36.0, 40.0, 43.0, 46.0,
    50.0, 53.0, 56.0, 60.0, 63.0, 66.0, 70.0, 73.0, 76.0, 80.0, 83.0, 86.0, 90.0, 93.0, 96.0, 100.0,
};

// Each of the first 61 entries is a tenth of the attack entry at the same index (0.12 becomes
// 0.012). After that it rises to 1.0 at index 100 and to 5.0 at index 127.
const std::array<double, kCompTimeCount> ReleaseTimeTable = {
    0.01,  0.012, 0.013, 0.014, 0.016, 0.018, 0.019, 0.02,  0.022, 0.024, 0.025, 0.026, 0.028, 0.03,  0.031, 0.032,
    0.034, 0.036, 0.037, 0.038, 0.04,  0.042, 0.043, 0.044, 0.046, 0.048, 0.049, 0.05,  0.052, 0.054, 0.055, 0.056,
    0.058, 0.06,  0.061, 0.062, 0.064, 0.066, 0.067, 0.068, 0.07,  0.072, 0.073, 0.074, 0.076, 0.078, 0.079, 0.08,
    0.082, 0.084, 0.085, 0.086, 0.088, 0.09,  0.091, 0.092, 0.094, 0.096, 0.097, 0.098, 0.1,   0.12,  0.14,  0.16,
    0.19,  0.21,  0.23,  0.25,  0.28,  0.3,   0.32,  0.34,  0.37,  0.39,  0.41,  0.43,  0.46,  0.48,  0.5,   0.52,
    0.55,  0.57,  0.59,  0.61,  0.64,  0.66,  0.68,  0.7,   0.73,  0.75,  0.77,  0.79,  0.82,  0.84,  0.86,  0.88,
    0.91,  0.93,  0.95,  0.97,  1.0,   1.1,   1.3,   1.4,   1.6,   1.7,   1.8,   2.0,   2.1,   2.3,   2.4,   2.6,
    2.7,   2.9,   3.0,   3.2,   3.3,   3.5,   3.6,   3.8,   3.9,   4.1,   4.2,   4.4,   4.5,   4.7,   4.8,   5.0,
};

// Index 7 carries a blank before the B, as the unit's own list does.
const QStringList g_reverbTypeNames = {
    QStringLiteral("关"),
    QStringLiteral("小房间A"),
    QStringLiteral("小房间B"),
    QStringLiteral("小房间C"),
    QStringLiteral("房间A"),
    QStringLiteral("房间B"),
    QStringLiteral("小厅A"),
    QStringLiteral("小厅 B"),
    QStringLiteral("大厅A"),
    QStringLiteral("大厅B"),
    QStringLiteral("Short Plate"),
    QStringLiteral("Vocal Plate"),
    QStringLiteral("Church A"),
    QStringLiteral("Church B"),
    QStringLiteral("Cathedral"),
    QStringLiteral("Gated Reverb A"),
    QStringLiteral("Gated Reverb B"),
    QStringLiteral("Gated Plate A"),
    QStringLiteral("Gated Plate B"),
};

// Several type numbers share one kind, and a number is listed at most once. Anything not listed
// falls through to SPIN_UNLISTED rather than failing, so a caller must handle that kind.
SpinKind spinKindOfType(int type)
{
    switch (type) {
    case 0: case 40:
        return SPIN_ON_OFF;
    case 1: case 54: case 57: case 58: case 59: case 60: case 61: case 87:
        return SPIN_LEVEL_DB;
    case 2: case 55: case 88:
        return SPIN_PHASE;
    case 41: case 42: case 45: case 47: case 48: case 49: case 50: case 51: case 52: case 53:
    case 62: case 84: case 85: case 86:
        return SPIN_PERCENT;
    case 43: case 83:
        return SPIN_HIGHPASS_50HZ;
    case 44:
        return SPIN_LOWPASS_KHZ;
    case 46:
        return SPIN_DELAY_10MS;
    case 56:
        return SPIN_FILTER_COUNT;
    case 80:
        return SPIN_REVERB_TYPE;
    case 81:
        return SPIN_PREDELAY_10MS;
    case 82:
        return SPIN_REVERB_TIME;
    case 89:
        return SPIN_DELAY_HALF_MS;
    case 90:
        return SPIN_DELAY_HALF_MS_WIDE;
    case 160:
        return SPIN_THRESHOLD_DBU;
    default:
        return SPIN_UNLISTED;
    }
}
