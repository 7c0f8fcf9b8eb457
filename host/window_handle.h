// The handle the host passes with code 14 when a window's gauges are connected to it.
#pragma once

#include "host/instance.h"

namespace orva::host {

// posix: the address of the host's window record (nothing reads through it). Windows: a real
// hidden top-level window, so the module can give it to the keyboard device.
void* make_window_handle(PanelWindow& window);
void release_window_handle(PanelWindow& window, void* handle);

}  // namespace orva::host
