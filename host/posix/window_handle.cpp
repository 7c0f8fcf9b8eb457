/*
 * The window's own address is its handle, so release frees nothing.
 */
#include "host/window_handle.h"

namespace orva::host {

void* make_window_handle(PanelWindow& window) { return &window; }
void release_window_handle(PanelWindow&, void*) {}

}  // namespace orva::host
