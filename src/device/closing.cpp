/*
 * Keeps the closing flag in one atomic, shared by every thread.
 */
#include "device/closing.h"

#include <atomic>

namespace {
std::atomic<bool> g_closing{false};
} // namespace

void setClosing(bool closing) { g_closing.store(closing); }
bool isClosing() { return g_closing.load(); }
