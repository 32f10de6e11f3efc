#include "pages/page.h"

#include "controls/slidergrip.h"
#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/editcycle.h"

void CPageRegistration::attach()
{
    watchOperatorInput();
    keepSliderGrips();
    if (g_pTop && g_pTop->device) {
        g_pTop->device->addDispWidget(&m_link);
        m_attached = true;
    }
}

CPageRegistration::~CPageRegistration()
{
    // Before the link goes: the model must never call a dead observer.
    if (m_attached && g_pTop && g_pTop->device)
        g_pTop->device->removeDispWidget(&m_link);
}
