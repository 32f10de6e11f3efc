/*
 * Reads a language flag from the given model, or from the facade's model when none is given.
 * Language::chinese turns the flag into a yes or no, and CLanguageWatch::changed reports whether
 * the flag moved since its last call.
 */
#include "pages/language.h"

#include "device/idevice.h"
#include "device/topdevice.h"

namespace {

IDEVICE* modelOr(IDEVICE* device)
{
    if (device)
        return device;
    return g_pTop ? g_pTop->device : nullptr;
}

} // namespace

bool Language::chinese(IDEVICE* device)
{
    IDEVICE* model = modelOr(device);
    // With no model at all the answer is Chinese.
    return !model || isChinese(model->getLanguage());
}

bool CLanguageWatch::changed(IDEVICE* device)
{
    IDEVICE* model = modelOr(device);
    // The cache is left untouched, so the first tick after a model appears still reports a change.
    if (!model)
        return false;
    const quint8 flag = model->getLanguage();
    if (flag == m_cached)
        return false;
    m_cached = flag;
    return true;
}
