#pragma once

// Told when the model's busy value starts or stops holding mouse input off
// (busyHoldsInput, device/idevice.h), on the thread that set the value: the
// pages set it on the GUI thread. Holders keep a plain, non-owning pointer and
// never destroy a watch through it.
class IBusyWatch
{
public:
    virtual void busyChanged(bool holdsInput) = 0;
};
