#pragma once

// COM numbers (1, 2, ...) to serial device paths.
//
// When the environment variable KDSP_PORTS is set, it is a ':'-separated
// list of device paths and gives COM1, COM2, ... in that order (empty
// entries are skipped), e.g. KDSP_PORTS=/dev/ttyUSB0:/dev/pts/7. An entry
// that is no terminal keeps its number but never opens (CSerialPort::open).
//
// Otherwise the machine's serial devices are enumerated in this stable order:
//   1. /dev/serial/by-id/*  sorted by name (stable across replugging),
//   2. /dev/ttyUSB*         in numeric order (ttyUSB2 before ttyUSB10),
//   3. /dev/ttyACM*         in numeric order,
//   4. /dev/ttyS*           in numeric order.
// A device reached under several names (a by-id link and its ttyUSB node)
// keeps only its first place in the list.
//
// Both lists are read anew on every call, so the numbers follow the devices
// present at that moment. Number 0 and numbers past the end have no device.

#include <QString>
#include <QStringList>

// Device path of COM port `comNumber`; empty when there is none.
QString portDevicePath(int comNumber);
// Number of COM ports that have a device path (the highest valid number).
int portCount();
// All device paths in COM order (index 0 is COM1).
QStringList portDevicePaths();
