#pragma once

#include <QRegularExpression>
#include <QSpinBox>
#include <QStringList>
#include <QValidator>

#include <array>

class QRegularExpressionValidator;

// Band Q index 0..39 -> bandwidth in octaves, shown to the operator as the band's Q.
constexpr int kQFactorCount = 40;
extern const std::array<double, kQFactorCount> QFactorTable;

// Compressor attack index 0..127 -> milliseconds, release index 0..127 -> seconds.
constexpr int kCompTimeCount = 128;
extern const std::array<double, kCompTimeCount> AttackTimeTable;
extern const std::array<double, kCompTimeCount> ReleaseTimeTable;

// Reverb type names, index 0..18.
extern const QStringList g_reverbTypeNames;

// How a CMultSpinBox shows its raw code; chosen by the parameter's type number.
enum SpinKind {
    SPIN_ON_OFF,
    SPIN_LEVEL_DB,
    SPIN_PHASE,
    SPIN_PERCENT,
    SPIN_HIGHPASS_50HZ,
    SPIN_LOWPASS_KHZ,
    SPIN_DELAY_10MS,
    SPIN_FILTER_COUNT,
    SPIN_REVERB_TYPE,
    SPIN_PREDELAY_10MS,
    SPIN_REVERB_TIME,
    SPIN_DELAY_HALF_MS,
    SPIN_DELAY_HALF_MS_WIDE,
    SPIN_THRESHOLD_DBU,
    SPIN_UNLISTED,
};

SpinKind spinKindOfType(int type);

// Integer spin box whose text is checked by one owned regular-expression
// validator against the whole displayed text, suffix included.
class CParamSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit CParamSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    QString pattern() const;

    // Public so that callers and tests can convert without a round trip
    // through the line edit.
    int valueFromText(const QString& text) const override = 0;
    QString textFromValue(int value) const override = 0;

protected:
    // Replaces the validator (the old one is deleted).
    void installPattern(const QString& pattern);

    // Matches the pattern against the whole text first, so that a value with its
    // unit such as "2.5s" or "120ms" is read in full: a plain search may stop at
    // the first alternative that fits, after a single digit. Falls back to a
    // search. Returns false when nothing matches.
    bool matchText(const QString& text, QRegularExpressionMatch* match) const;

    // Reading of the pattern's first group as a number: false when the value
    // must stay as it is (no match, or a lone "-"); text that is no number is 0.
    bool numberFromText(const QString& text, double* number) const;

    // Number typed by the operator, in the box's locale or in C notation; 0 if neither.
    double toNumber(const QString& text) const;

    // trunc toward zero, held within int so huge typed numbers stay defined;
    // the base class then bounds the result to the range.
    static int truncToInt(double x);

    // Compressor time boxes: the unit letters removed, the first index of the table
    // at or above the number (one past the end when none is); the value stays when
    // the pattern is not found in the text as typed.
    int compTimeIndexFromText(const QString& text, const QRegularExpression& unit,
                              const std::array<double, kCompTimeCount>& table) const;

    QRegularExpressionValidator* validator = nullptr;

private:
    QRegularExpression m_whole;
};

// One box for many parameter kinds: setType picks suffix, validator, maximum and texts.
class CMultSpinBox : public CParamSpinBox {
    Q_OBJECT
public:
    explicit CMultSpinBox(QWidget* parent = nullptr);

    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void setType(int type);

    int type = 0;

    SpinKind kind() const { return spinKindOfType(type); }
};

// Value: FrequencyTable index, shown in hertz.
class CFreqSpinBox : public CParamSpinBox {
    Q_OBJECT
public:
    explicit CFreqSpinBox(QWidget* parent = nullptr);
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};

// Value: band Q index 0..39, shown as the QFactorTable entry.
class CEQQSpinBox : public CParamSpinBox {
    Q_OBJECT
public:
    explicit CEQQSpinBox(QWidget* parent = nullptr);
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void setType(int type);

    int type = 0;
};

// Value: compressor attack index 0..127, shown in milliseconds.
class CCOMP_ATTACKSpinBox : public CParamSpinBox {
    Q_OBJECT
public:
    explicit CCOMP_ATTACKSpinBox(QWidget* parent = nullptr);
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};

// Value: compressor release index 0..127, shown in seconds.
class CCOMP_RELEASESpinBox : public CParamSpinBox {
    Q_OBJECT
public:
    explicit CCOMP_RELEASESpinBox(QWidget* parent = nullptr);
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};

// Value: one byte 0..255, shown as two upper-case hex digits.
class CHEXSpinBox : public CParamSpinBox {
    Q_OBJECT
public:
    explicit CHEXSpinBox(QWidget* parent = nullptr);
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};

// Level in half decibels above a fixed raw offset: shows (v - offset) * 0.5,
// reads 2 * dB + offset. The text must end in "dB" (the pages set the suffix).
class CGainSpinBox : public CParamSpinBox {
    Q_OBJECT
public:
    CGainSpinBox(int offset, QWidget* parent);
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    int offset() const { return m_offset; }

private:
    int m_offset;
};

class COutGainSpinBox : public CGainSpinBox {
    Q_OBJECT
public:
    explicit COutGainSpinBox(QWidget* parent = nullptr) : CGainSpinBox(80, parent) {}
};

class COKGainSpinBox : public CGainSpinBox {
    Q_OBJECT
public:
    explicit COKGainSpinBox(QWidget* parent = nullptr) : CGainSpinBox(60, parent) {}
};

class CMICGainSpinBox : public CGainSpinBox {
    Q_OBJECT
public:
    explicit CMICGainSpinBox(QWidget* parent = nullptr) : CGainSpinBox(48, parent) {}
};

class CSUBGainSpinBox : public CGainSpinBox {
    Q_OBJECT
public:
    explicit CSUBGainSpinBox(QWidget* parent = nullptr) : CGainSpinBox(40, parent) {}
};

// x of a multi-point compressor point (0..192 pixels), shown as (v - 180) * 0.5 dB.
class CMULTX : public CParamSpinBox {
    Q_OBJECT
public:
    explicit CMULTX(QWidget* parent = nullptr);
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};

// y of a multi-point compressor point (0..192 pixels, downwards), shown as (12 - v) * 0.5 dB.
class CMULTY : public CParamSpinBox {
    Q_OBJECT
public:
    explicit CMULTY(QWidget* parent = nullptr);
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};
