/*
 * Defines the page pointers declared in globals.h; they stay null until start-up publishes them.
 */
#include "shell/globals.h"

CWidgetGraph* g_pWidgetGraph = nullptr;
FormSubVol* g_pFormSubVol = nullptr;
FormMike* g_pFormMike = nullptr;
FormChTool* g_pFormChTool = nullptr;
FormDeviceSetup* g_pFormDeviceSetup = nullptr;
FormMikeParams* g_pFormMikeParams = nullptr;
FormSystemSetup* g_pFormSystemSetup = nullptr;
FormProg* g_pFormProg = nullptr;
