// Trigonometry built from + - * / only, so the Linux build and the 32-bit Windows build (both
// with SSE2 doubles) give the same bits; the C libraries' sin, cos and atan2 differ in the last
// places between platforms.
#pragma once

namespace orva::raster {

// Sine and cosine of an angle in degrees (any finite value; NaN or infinity gives 0 and 1).
void det_sin_cos_deg(double degrees, double* s, double* c);

// Direction of (x, y) in degrees, -180 < result <= 180, as atan2(y, x). (0, 0) gives 0.
double det_atan2_deg(double y, double x);

}  // namespace orva::raster
