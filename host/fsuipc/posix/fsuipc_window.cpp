#include "host/fsuipc/fsuipc_standin.h"
#include "platform/platform.h"

namespace orva::host {
namespace {

intptr_t procedure(void* context, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return static_cast<FsuipcStandIn*>(context)->handle(message, wparam, lparam);
}

}  // namespace

void* fsuipc_create_window(FsuipcStandIn* standin) { return platform::posix_create_window("UIPCMAIN", procedure, standin); }

void fsuipc_destroy_window(void* window) { platform::posix_destroy_window(window); }

}  // namespace orva::host
