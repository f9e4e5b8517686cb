// DirectX 8 error texts: the name and a description of a result code.
#pragma once

#include "D3D8/D3D8.h"

// "D3DERR_DEVICELOST" for D3DERR_DEVICELOST; "Unknown" for a code the layer does not know.
const char* DXGetErrorString8(HRESULT a_hResult);
// A sentence on the code; "n/a" for a code the layer does not know.
const char* DXGetErrorDescription8(HRESULT a_hResult);
