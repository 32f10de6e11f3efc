#pragma once

class CWidgetGraph;
class FormSubVol;
class FormMike;
class FormChTool;
class FormDeviceSetup;
class FormMikeParams;
class FormSystemSetup;
class FormProg;

// Pages published by start-up. The tool bar reaches the setup and program
// pages through them; null before the main window exists and after it is gone.
extern CWidgetGraph* g_pWidgetGraph;
extern FormSubVol* g_pFormSubVol;
extern FormMike* g_pFormMike;
extern FormChTool* g_pFormChTool;
extern FormDeviceSetup* g_pFormDeviceSetup;
extern FormMikeParams* g_pFormMikeParams;
extern FormSystemSetup* g_pFormSystemSetup;
extern FormProg* g_pFormProg;
