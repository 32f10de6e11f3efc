#pragma once

// Puts a model whose language flag is 0 (English) behind the facade for as
// long as it lives; pages built meanwhile register with it.

#include "device/remotedevice.h"
#include "device/topdevice.h"

class EnglishModel
{
public:
    EnglishModel()
        : m_saved(g_pTop->device)
    {
        g_pTop->device = &m_remote;
    }
    ~EnglishModel() { g_pTop->device = m_saved; }
    EnglishModel(const EnglishModel&) = delete;
    EnglishModel& operator=(const EnglishModel&) = delete;

private:
    class Remote : public CRemoteDevice
    {
    public:
        quint8 getLanguage() override { return 0; }
    };
    Remote m_remote;
    IDEVICE* m_saved;
};
