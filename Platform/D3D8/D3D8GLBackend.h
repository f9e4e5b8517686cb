// The OpenGL back end of the Direct3D 8 stand-in's device: draws each draw
// record with OpenGL (the fixed-function pipeline as generated programs,
// shader programs translated from their token streams), keeps GL copies of
// textures, buffers and render targets that follow the device's memory by
// change counters, and reads drawn pixels back when the program reads a
// render target.
#pragma once

#include <vector>

#include "D3D8/D3D8DrawBackend.h"

namespace D3D8Impl {
class Device;
}

namespace D3D8GL {

// A back end that draws into the window when it was made with OpenGL; null
// otherwise (the reason is printed once on stderr), or when the environment
// sets VORLEN_D3D8_BACKEND=record.
D3D8DrawBackend* CreateWindowBackend(D3D8Impl::Device* a_pDevice, HWND a_hWindow);
// A back end that draws off screen (an EGL context without a window; Mesa's
// software renderer makes one anywhere). Null when none can be made.
D3D8DrawBackend* CreateOffscreenBackend(D3D8Impl::Device* a_pDevice);
// What draws ("Mesa llvmpipe ..."); empty for a back end of another kind.
const char* RendererName(D3D8DrawBackend* a_pBackend);
// The last frame presented to the window, kept while the layer asks for it.
bool PresentedFrame(D3D8DrawBackend* a_pBackend, std::vector<DWORD>* a_pPixels, UINT* a_pWidth, UINT* a_pHeight);

}  // namespace D3D8GL
