#pragma once

// The display-size rule of the start: a screen narrower than 1280 pixels becomes
// 1280 x 768, one exactly 1920 wide becomes 1280 x 720, any other stays. The ends of
// the program switch back. Nothing is stored beyond the run.
namespace Resolutie {
void PasResolutieAan();
void WijzigResolutie(int width, int height);
// The end-of-program restore: back to the start size when start-up switched.
void HerstelResolutie();
} // namespace Resolutie
