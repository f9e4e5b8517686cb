// Controls of the GDI stand-in that GDI has no equivalent for.
#pragma once

namespace GDILayer {

// Contexts, bitmaps and fonts that exist (stock objects excluded).
int GetLiveObjectCount();

// Pixels per logical inch that GetDeviceCaps reports (default 96).
void SetPixelsPerInch(int a_iPixelsPerInch);

}  // namespace GDILayer
