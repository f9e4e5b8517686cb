// Controls of the Direct3D 8 stand-in that Direct3D has no equivalent for:
// the adapter script the IDirect3D8 object answers from, scripted failures,
// device loss, the call log, the draw records and direct looks at memory.
#pragma once

#include <string>
#include <vector>

#include "D3D8/D3D8.h"
#include "D3D8/D3D8DrawBackend.h"

namespace D3D8Layer {

struct AdapterScript
{
  D3DADAPTER_IDENTIFIER8 oIdentifier;
  D3DDISPLAYMODE oDesktopMode;
  std::vector<D3DDISPLAYMODE> aModes;  // full-screen modes, in enumeration order
  D3DCAPS8 oHALCaps;
  bool bREFAvailable;  // the reference rasteriser is installed
  D3DCAPS8 oREFCaps;
  std::vector<D3DFORMAT> aTextureFormats;       // pass CheckDeviceFormat for textures and plain surfaces
  std::vector<D3DFORMAT> aRenderTargetFormats;  // pass with D3DUSAGE_RENDERTARGET
  std::vector<D3DFORMAT> aDepthFormats;         // pass with D3DUSAGE_DEPTHSTENCIL
  std::vector<D3DMULTISAMPLE_TYPE> aMultiSampleTypes;  // beyond D3DMULTISAMPLE_NONE
  std::vector<D3DFORMAT> aDepthRefusedFor16Bit;  // depth formats CheckDepthStencilMatch refuses with 16-bit targets
  HMONITOR hMonitor;
};

struct Script
{
  std::vector<AdapterScript> aAdapters;
  bool bDirect3DUnavailable;  // Direct3DCreate8 returns null
  UINT uiVideoMemory;         // bytes for default-pool resources, per device
  UINT uiWindowWidth;         // client size of any window, for windowed devices without a size
  UINT uiWindowHeight;
};

// One adapter: modes 640x480 to 1920x1080 in X8R8G8B8 and R5G6B5, a hardware
// device with transform and lighting (vertex shaders 1.1, pixel shaders 1.4),
// no reference rasteriser, depth formats D16, D24X8 and D24S8.
AdapterScript DefaultAdapter();
Script DefaultScript();
void SetScript(const Script& a_rScript);
const Script& GetScript();

// Back to the default script, no scripted failures, an empty call log that
// records, and the default limits (draw records kept, with their data).
// Until the first reset a process keeps no call log and no draw records,
// and copies no draw data: a program that only draws pays for none of them.
void ResetLayer();

// The next a_uiCount calls of a method fail with a_hResult. The method is
// named as in the call log ("IDirect3DDevice8::CreateTexture") or by its
// bare name ("CreateTexture"), which matches it on every interface.
void FailNext(const char* a_szMethod, HRESULT a_hResult, UINT a_uiCount = 1);
void ClearFailures();

// Device loss: the device is lost at once, or at its next Present. Then
// TestCooperativeLevel answers D3DERR_DEVICELOST a_uiLostAnswers times and
// D3DERR_DEVICENOTRESET from then on, until a Reset succeeds.
constexpr UINT kLostUntilResettable = 0xFFFFFFFFu;
void LoseDevice(IDirect3DDevice8* a_pDevice, UINT a_uiLostAnswers = 1);
void LoseDeviceOnPresent(IDirect3DDevice8* a_pDevice, UINT a_uiLostAnswers = 1);
void MakeDeviceResettable(IDirect3DDevice8* a_pDevice);
bool IsDeviceLost(IDirect3DDevice8* a_pDevice);

// The call log: every call through the interfaces, with its arguments and result.
struct Call
{
  std::string oMethod;     // "IDirect3DDevice8::SetRenderState"
  std::string oArguments;  // "27, 1"
  HRESULT hResult;
};
std::vector<Call> GetCalls();
void ClearCalls();
void EnableCallLog(bool a_bEnable);
void SetCallLogLimit(UINT a_uiLimit);  // oldest calls are dropped past the limit (default 65536)
// Calls of a method, named as for FailNext.
UINT CountCalls(const char* a_szMethod);
std::vector<Call> FindCalls(const char* a_szMethod);

// Draw records of a device (kept by its default back end).
typedef D3D8Memory::SysDeque<D3D8DrawRecord> DrawList;
const DrawList& GetDraws(IDirect3DDevice8* a_pDevice);
void ClearDraws(IDirect3DDevice8* a_pDevice);
void SetDrawLimit(UINT a_uiLimit);  // oldest records are dropped past the limit (default 4096)
// Whether draws copy the vertices and indices they read (default on).
void CaptureDrawData(bool a_bCapture);
// Replaces the device's back end (null: the recorder). The back end is not owned.
void SetDrawBackend(IDirect3DDevice8* a_pDevice, D3D8DrawBackend* a_pBackend);
// Makes the device draw with OpenGL: into its window when the window has
// OpenGL (a device made for such a window already does), else off screen.
// False when no OpenGL context can be made. The device owns the back end.
bool EnableDrawing(IDirect3DDevice8* a_pDevice);
// What draws for the device ("llvmpipe ..., OpenGL 4.5 ..."); empty while it records.
std::string GetDrawingRenderer(IDirect3DDevice8* a_pDevice);
// Whether draws are also recorded while another back end draws them (default off).
void KeepDrawRecords(bool a_bKeep);
// Whether a drawing back end keeps a copy of each frame it presents to a
// window, as the window shows it (default off), and that copy: A8R8G8B8,
// rows top first. False when no frame was kept.
void KeepPresentedFrames(bool a_bKeep);
bool GetPresentedFrame(IDirect3DDevice8* a_pDevice, std::vector<DWORD>* a_pPixels, UINT* a_pWidth, UINT* a_pHeight);
// How Clear fills memory: whole rows at once (the default), or one pixel at a
// time as the layer's first clear did, kept to measure the fill against. The
// environment variable "D3D8_CLEAR_PIXEL_BY_PIXEL" set to "1" selects the
// pixel-by-pixel fill for a whole process; ResetLayer returns to that choice.
void ClearPixelByPixel(bool a_bEnable);

// Looks at a device.
UINT GetPresentCount(IDirect3DDevice8* a_pDevice);
bool IsInScene(IDirect3DDevice8* a_pDevice);
POINT GetCursorPosition(IDirect3DDevice8* a_pDevice);
bool IsCursorVisible(IDirect3DDevice8* a_pDevice);
UINT GetLiveResourceCount(IDirect3DDevice8* a_pDevice);  // textures, buffers and surfaces made by the program
UINT GetVideoMemoryUsed(IDirect3DDevice8* a_pDevice);
DWORD GetGammaRampFlags(IDirect3DDevice8* a_pDevice);

// The memory of a surface, whatever its pool, usage or lock state; null for
// a surface of another implementation. A render target's memory first takes
// what the drawing back end drew into it. A clear of a whole surface is
// written into its memory only when the memory is next asked for (here, by a
// lock or a copy), so the pointer shows later clears after a new call only.
BYTE* GetSurfaceBits(IDirect3DSurface8* a_pSurface, UINT* a_pPitch);

}  // namespace D3D8Layer
