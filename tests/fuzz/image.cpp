// Reads DDS, TGA and BMP images: their information, and textures, cube and
// volume textures made from them on the recording device. A file holds at
// most 128 pixels for every 2 of its bytes, so no input here may need more
// than a small multiple of its size: a request for more than 256 MiB at once
// is a fault, and stops the run.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "D3D8/D3D8Layer.h"
#include "D3D8/D3D8Memory.h"
#include "D3DX8/D3DX8.h"

namespace {

HRESULT Check(HRESULT a_hResult, const char* a_szCall)
{
  if (a_hResult == E_OUTOFMEMORY)
  {
    fprintf(stderr, "image: %s asked for more than 256 MiB at once\n", a_szCall);
    abort();
  }
  return a_hResult;
}

IDirect3DDevice8* Device()
{
  static IDirect3DDevice8* s_pDevice = [] {
    D3D8Layer::EnableCallLog(false);
    D3D8Memory::SetAllocationLimit(size_t(256) << 20);
    IDirect3D8* pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS oParameters = {};
    oParameters.BackBufferWidth = 64;
    oParameters.BackBufferHeight = 64;
    oParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    oParameters.Windowed = TRUE;
    IDirect3DDevice8* pDevice = nullptr;
    if (!pDirect3D || pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, &pDevice) != D3D_OK)
      abort();
    return pDevice;
  }();
  return s_pDevice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    IDirect3DDevice8* pDevice = Device();
    const UINT uiSize = UINT(a_uiSize);
    D3DXIMAGE_INFO oInfo;
    if (FAILED(Check(D3DXGetImageInfoFromFileInMemory(a_pData, uiSize, &oInfo), "the information"))) return;
    IDirect3DTexture8* pTexture = nullptr;
    if (SUCCEEDED(Check(D3DXCreateTextureFromFileInMemory(pDevice, a_pData, uiSize, &pTexture), "a texture"))) pTexture->Release();
    // Another size, format and a colour key: the levels are resampled and converted.
    if (SUCCEEDED(Check(D3DXCreateTextureFromFileInMemoryEx(pDevice, a_pData, uiSize, 3, 5, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED,
                                                            D3DX_FILTER_POINT, D3DX_FILTER_BOX, 0xFF000000, nullptr, nullptr, &pTexture),
                        "a resampled texture")))
      pTexture->Release();
    IDirect3DCubeTexture8* pCube = nullptr;
    if (SUCCEEDED(Check(D3DXCreateCubeTextureFromFileInMemory(pDevice, a_pData, uiSize, &pCube), "a cube texture"))) pCube->Release();
    IDirect3DVolumeTexture8* pVolume = nullptr;
    if (SUCCEEDED(Check(D3DXCreateVolumeTextureFromFileInMemory(pDevice, a_pData, uiSize, &pVolume), "a volume texture")))
      pVolume->Release();
  });
}
