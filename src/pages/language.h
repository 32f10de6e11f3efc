#pragma once

// The model's language flag picks every bilingual text: 0 English, any other
// value Chinese.

#include <QString>
#include <QtGlobal>

class IDEVICE;

namespace Language {

inline bool isChinese(quint8 flag) { return flag != 0; }

// The flag `device` holds (the facade's model when null); Chinese while there
// is no model at all, as the tool bar sets it when it is built.
bool chinese(IDEVICE* device = nullptr);

inline QString pick(bool chinese, const QString& zh, const QString& en) { return chinese ? zh : en; }

} // namespace Language

// Tells a page's tick when the flag moved since its texts were last set. The
// start value is one the model never holds, so the first tick sets the texts.
class CLanguageWatch
{
public:
    static constexpr quint8 kUnset = 0xFF;

    explicit CLanguageWatch(quint8 start = kUnset)
        : m_cached(start)
    {
    }

    // Reads the model's flag; true (and remembered) when it differs.
    bool changed(IDEVICE* device = nullptr);
    quint8 cached() const { return m_cached; }
    bool chinese() const { return Language::isChinese(m_cached); }

private:
    quint8 m_cached;
};
