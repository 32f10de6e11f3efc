#pragma once

// Observer interface of every page that follows the parameter model, and the
// refresh codes broadcast through the model. A page derives from its widget
// base first and from IDISPWIDGET second; the model keeps the address of the
// IDISPWIDGET part. Pages are never destroyed through this interface.

// Refresh codes: what changed. arg1/arg2 depend on the code (see each entry).
enum RefreshCode : int {
    REFRESH_ALL = 0,                  // 0, 0: first refresh after start-up
    REFRESH_STATUS = 2,               // 0, 0: status record / lock flags changed
    REFRESH_LOGO_PART_ACK = 18,       // part acknowledged, 0
    REFRESH_UNIT_STATE = 20,          // 0, 0
    REFRESH_STATUS_EXT = 65,          // 0, 0
    REFRESH_DEVICE_SETUP = 211,       // 0, 0: setup block arrived
    REFRESH_IR_CODES = 213,           // 0, 0: IR code table arrived
    REFRESH_RS232_CODES = 215,        // 0, 0: RS-232 code table arrived
    REFRESH_CHANNEL = 224,            // EQ channel, 0
    REFRESH_PROGRAM_IMAGE = 225,      // 0, 0: program image reloaded and valid
    REFRESH_MAX_LEVEL = 226,          // new maximum (raw), target
    REFRESH_PROGRAM_IMAGE_BAD = 227,  // image byte 318, image byte 319
    REFRESH_SHOW_PAGE = 228,          // 0 device setup, 1 program manager, 2 system setup
    REFRESH_BAND = 229,               // 0, 0
    REFRESH_HPF_FREQ = 230,           // EQ channel, 0
    REFRESH_HPF_TYPE = 231,           // EQ channel, 0
    REFRESH_LPF_FREQ = 232,           // EQ channel, 0
    REFRESH_LPF_TYPE = 233,           // EQ channel, 0
    REFRESH_SECTION_HINT = 234,       // section, 0
    REFRESH_SECTION = 235,            // section 0..5, 0
    REFRESH_CURVE = 236,              // EQ channel, band or 0; 0
    REFRESH_PROGRAM_WRITTEN = 240,    // 0, 0
    REFRESH_PROGRAM_PART = 241,       // program, part
    REFRESH_PROGRAM_INFO = 246        // program, 0
};

class IDISPWIDGET
{
public:
    // Called on the broadcasting thread: the GUI thread or a protocol worker.
    // An emit-pattern page only emits notifyRefresh(cmd, arg1, arg2) here.
    virtual void refresh(int cmd, int arg1, int arg2) = 0;
    // Called on the GUI thread every 50 ms.
    virtual void timeOut() = 0;
};
