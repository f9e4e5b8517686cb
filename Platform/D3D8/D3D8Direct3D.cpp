// The Direct3D object: adapters, modes, capabilities and format checks, all
// answered from the adapter script; device creation.
#include <algorithm>
#include <cstring>

#include "D3D8/D3D8Objects.h"
#include "Win32/Win32Window.h"

namespace {

using D3D8Layer::AdapterScript;

// Holds the one script that the adapter queries and device checks in the code below read. The
// local static is built on first use, so a call made while other statics are still being
// initialised finds it ready. The reference is mutable: SetScript overwrites the whole object and
// Direct3DCreate8 appends modes to it.
D3D8Layer::Script& ScriptStorage()
{
  static D3D8Layer::Script s_oScript = D3D8Layer::DefaultScript();
  return s_oScript;
}

// Until a script is set, the first adapter also offers the display modes of
// the window layer's first display (SDL2's), once Direct3D is first made.
bool s_bScriptSet = false;
// Raised when the first successful Direct3DCreate8 merges the modes, so that later calls skip the
// enumeration. A call that fails earlier leaves it false, and the next one can still do the merge.
bool s_bDisplayModesAdded = false;

// Appends to the adapter's mode list and never reorders it, so mode indices already handed out by
// EnumAdapterModes keep their meaning.
void AddDisplayModes(AdapterScript& a_rAdapter)
{
  DEVMODEA oMode;
  memset(&oMode, 0, sizeof(oMode));
  // EnumDisplaySettings needs dmSize filled in before the call.
  oMode.dmSize = sizeof(oMode);
  // The index rises until the call returns false, which marks the end of the list. A null device
  // name selects the current display.
  for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &oMode); i++)
  {
    // The colour depth reported for the mode is not looked at: each size is offered once in 32
    // bits and once in 16 bits.
    for (D3DFORMAT eFormat : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
    {
      // The refresh rate is left out of the comparison, so the first entry for a size and format
      // wins. With the default list, 1920x1080 at 144 Hz adds nothing, since 1920x1080 at 60 Hz is
      // already there, while 2560x1440 at 144 Hz adds two entries.
      const bool bListed = std::any_of(a_rAdapter.aModes.begin(), a_rAdapter.aModes.end(), [&](const D3DDISPLAYMODE& rMode) {
        return rMode.Width == oMode.dmPelsWidth && rMode.Height == oMode.dmPelsHeight && rMode.Format == eFormat;
      });
      // A reported frequency of 0 is stored as 60, so a mode added for such a display still has a
      // definite rate.
      if (!bListed)
        a_rAdapter.aModes.push_back(
            D3DDISPLAYMODE{oMode.dmPelsWidth, oMode.dmPelsHeight, oMode.dmDisplayFrequency ? oMode.dmDisplayFrequency : 60, eFormat});
    }
  }
}

// Linear search, fine for the short format lists. T is deduced from both arguments, so the list's
// element type and the value's type must be exactly the same enum. An empty list contains nothing,
// which is how a script refuses a whole group of formats.
template <class T>
bool Contains(const std::vector<T>& a_rList, T a_eValue)
{
  return std::find(a_rList.begin(), a_rList.end(), a_eValue) != a_rList.end();
}

// Fills the capabilities for one device type. The structure is zeroed first, so a field not
// assigned below reports no support. HAL and REF differ only in DeviceType and two DevCaps bits.
// Applications pick their rendering paths from these values, so raise one only if the drawing code
// can honour it.
D3DCAPS8 DefaultCaps(D3DDEVTYPE a_eType)
{
  D3DCAPS8 oCaps;
  memset(&oCaps, 0, sizeof(oCaps));
  oCaps.DeviceType = a_eType;
  oCaps.Caps2 = D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_CANRENDERWINDOWED | D3DCAPS2_CANMANAGERESOURCE | D3DCAPS2_DYNAMICTEXTURES;
  oCaps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
  oCaps.CursorCaps = D3DCURSORCAPS_COLOR;
  // CreateDevice reads HWTRANSFORMANDLIGHT: a script that clears the bit makes hardware and mixed
  // vertex processing fail, leaving software processing as the one accepted kind.
  oCaps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_EXECUTEVIDEOMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                  D3DDEVCAPS_TLVERTEXVIDEOMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                  D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_TEXTURENONLOCALVIDMEM | D3DDEVCAPS_DRAWPRIMITIVES2 |
                  D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  // Without PUREDEVICE, CreateDevice refuses D3DCREATE_PUREDEVICE, so a REF device with these
  // default capabilities cannot be created as a pure device.
  if (a_eType == D3DDEVTYPE_HAL) oCaps.DevCaps |= D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_PUREDEVICE;
  // What the OpenGL back end draws: masked depth writes, the cull modes,
  // colour write masks, clip planes, pretransformed clipping, the temporary
  // register and blend operations; depth test, vertex, table, range, w and z
  // fog, mip bias, depth bias and anisotropy (no dithering).
  oCaps.PrimitiveMiscCaps = 0x00000FF2;
  oCaps.RasterCaps = 0x00337190;
  oCaps.ZCmpCaps = 0xFF;
  oCaps.SrcBlendCaps = 0x1FFF;
  oCaps.DestBlendCaps = 0x1FFF;
  oCaps.AlphaCmpCaps = 0xFF;
  oCaps.ShadeCaps = 0x000FFFFF;
  // CheckFormat consults the CUBEMAP and VOLUMEMAP bits, so clearing one in a script also refuses
  // ordinary textures of that kind. No POW2 or SQUAREONLY bit is set, which tells applications
  // that texture sizes are not restricted in those ways.
  oCaps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED | D3DPTEXTURECAPS_CUBEMAP |
                      D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_MIPVOLUMEMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
  oCaps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MINFANISOTROPIC |
                            D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                            D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
  // The cube and volume filters are copied from the 2D ones, so this has to follow the assignment
  // above; a change to the 2D filters carries over to both.
  oCaps.CubeTextureFilterCaps = oCaps.TextureFilterCaps;
  oCaps.VolumeTextureFilterCaps = oCaps.TextureFilterCaps;
  oCaps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_BORDER |
                             D3DPTADDRESSCAPS_INDEPENDENTUV | D3DPTADDRESSCAPS_MIRRORONCE;
  oCaps.VolumeTextureAddressCaps = oCaps.TextureAddressCaps;
  oCaps.LineCaps = 0x1F;
  oCaps.MaxTextureWidth = 2048;
  oCaps.MaxTextureHeight = 2048;
  oCaps.MaxVolumeExtent = 256;
  oCaps.MaxTextureRepeat = 8192;
  oCaps.MaxTextureAspectRatio = 2048;
  oCaps.MaxAnisotropy = 8;
  oCaps.MaxVertexW = 1.0e10f;
  oCaps.GuardBandLeft = -8192.0f;
  oCaps.GuardBandTop = -8192.0f;
  oCaps.GuardBandRight = 8192.0f;
  oCaps.GuardBandBottom = 8192.0f;
  oCaps.StencilCaps = 0xFF;
  // The low 16 bits of FVFCaps are a count, the number of texture coordinate sets, and not flags;
  // the flags sit above them.
  oCaps.FVFCaps = 8 | D3DFVFCAPS_DONOTSTRIPELEMENTS | D3DFVFCAPS_PSIZE;
  oCaps.TextureOpCaps = 0x03FEFFFF;  // every operation but PREMODULATE
  oCaps.MaxTextureBlendStages = 8;
  oCaps.MaxSimultaneousTextures = 8;
  oCaps.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                               D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
  oCaps.MaxActiveLights = 8;
  oCaps.MaxUserClipPlanes = 6;
  oCaps.MaxVertexBlendMatrices = 4;
  // Zero means that indexed vertex blending is not supported, although up to four matrices can be
  // blended without indices.
  oCaps.MaxVertexBlendMatrixIndex = 0;
  oCaps.MaxPointSize = 64.0f;
  oCaps.MaxPrimitiveCount = 0x000FFFFF;
  oCaps.MaxVertexIndex = 0x000FFFFF;
  oCaps.MaxStreams = 16;
  oCaps.MaxStreamStride = 255;
  oCaps.VertexShaderVersion = D3DVS_VERSION(1, 1);
  oCaps.MaxVertexShaderConst = 96;
  oCaps.PixelShaderVersion = D3DPS_VERSION(1, 4);
  oCaps.MaxPixelShaderValue = 8.0f;
  return oCaps;
}

// HAL is present on every adapter, REF only if the script says so, and any other device type, such
// as D3DDEVTYPE_SW, is refused.
bool IsAvailable(const AdapterScript& a_rAdapter, D3DDEVTYPE a_eType)
{
  return a_eType == D3DDEVTYPE_HAL || (a_eType == D3DDEVTYPE_REF && a_rAdapter.bREFAvailable);
}

// The display format that shows a back buffer of a format.
D3DFORMAT DisplayFormatFor(D3DFORMAT a_eBackBufferFormat)
{
  // A display has no alpha, so formats with alpha map to their X twins and the rest map to
  // themselves. D3DFMT_UNKNOWN therefore comes back as D3DFMT_UNKNOWN, and callers have to deal
  // with it.
  switch (a_eBackBufferFormat)
  {
  case D3DFMT_A8R8G8B8: return D3DFMT_X8R8G8B8;
  case D3DFMT_A1R5G5B5: return D3DFMT_X1R5G5B5;
  default: return a_eBackBufferFormat;
  }
}

// A format that GetInfo does not know counts as not 16-bit, so the 16-bit depth restrictions do
// not apply to it.
bool Is16Bit(D3DFORMAT a_eFormat)
{
  D3D8Format::Info oInfo;
  return D3D8Format::GetInfo(a_eFormat, &oInfo) && oInfo.uiBitsPerPixel == 16;
}

}  // namespace

namespace D3D8Layer {

// Builds the adapter used until a script is set. It adds no multisample types and no depth formats
// refused for 16-bit targets, so a script that wants either has to fill those lists itself.
AdapterScript DefaultAdapter()
{
  AdapterScript oAdapter;
  // The identifier is a plain C structure that GetAdapterIdentifier copies out whole, so the bytes
  // after the two strings are cleared here rather than left undefined.
  memset(&oAdapter.oIdentifier, 0, sizeof(oAdapter.oIdentifier));
  strcpy(oAdapter.oIdentifier.Driver, "d3d8layer.dll");
  strcpy(oAdapter.oIdentifier.Description, "Direct3D 8 layer device");
  // Each half packs two 16-bit numbers, the first in the upper word. The high part is 0x0006000E,
  // and the two halves together read as version 6.14.10.3000.
  oAdapter.oIdentifier.DriverVersion.HighPart = (6 << 16) | 14;
  oAdapter.oIdentifier.DriverVersion.LowPart = (10 << 16) | 3000;
  oAdapter.oIdentifier.VendorId = 0x1AF4;
  oAdapter.oIdentifier.DeviceId = 0x0008;
  oAdapter.oIdentifier.SubSysId = 0;
  oAdapter.oIdentifier.Revision = 1;
  oAdapter.oIdentifier.DeviceIdentifier = GUID{0x3D3D0008, 0x0008, 0x0001, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08}};
  oAdapter.oIdentifier.WHQLLevel = 1;
  oAdapter.oDesktopMode = D3DDISPLAYMODE{1920, 1080, 60, D3DFMT_X8R8G8B8};
  static const UINT s_aSizes[][2] = {{640, 480},   {800, 600},  {1024, 768}, {1152, 864}, {1280, 720},  {1280, 960}, {1280, 1024},
                                     {1366, 768}, {1440, 900}, {1600, 900}, {1600, 1200}, {1680, 1050}, {1920, 1080}};
  // The format is the outer loop, so all 13 sizes in X8R8G8B8 come first, at indices 0 to 12, and
  // the R5G6B5 ones follow at 13 to 25. Every size in the table has to appear in both formats for
  // 16-bit and 32-bit full screen to offer the same choice.
  for (D3DFORMAT eFormat : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
    for (const UINT* pSize : s_aSizes) oAdapter.aModes.push_back(D3DDISPLAYMODE{pSize[0], pSize[1], 60, eFormat});
  oAdapter.oHALCaps = DefaultCaps(D3DDEVTYPE_HAL);
  // The REF capabilities are filled in even though REF is off, so a script can switch it on by
  // changing this flag alone.
  oAdapter.bREFAvailable = false;
  oAdapter.oREFCaps = DefaultCaps(D3DDEVTYPE_REF);
  oAdapter.aTextureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                              D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4, D3DFMT_A8,     D3DFMT_L8,       D3DFMT_A8L8,
                              D3DFMT_V8U8,     D3DFMT_DXT1,     D3DFMT_DXT2,   D3DFMT_DXT3,     D3DFMT_DXT4,
                              D3DFMT_DXT5};
  // Back buffers are checked against this list too, not only render target textures. X1R5G5B5 and
  // A1R5G5B5 are here but not among the default modes, so with the default desktop format they
  // fail both windowed and full screen, and serve only as off-screen targets.
  oAdapter.aRenderTargetFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
  oAdapter.aDepthFormats = {D3DFMT_D16, D3DFMT_D16_LOCKABLE, D3DFMT_D24X8, D3DFMT_D24S8};
  // A fixed non-null number, not a handle obtained from the window system.
  oAdapter.hMonitor = reinterpret_cast<HMONITOR>(uintptr_t(0x1000));
  return oAdapter;
}

Script DefaultScript()
{
  Script oScript;
  oScript.aAdapters.push_back(DefaultAdapter());
  oScript.bDirect3DUnavailable = false;
  // 128 shifted left by 20 is 134,217,728 bytes, or 128 MiB.
  oScript.uiVideoMemory = 128u << 20;
  // CheckPresentParameters uses this size for a windowed back buffer whose width or height is
  // given as 0.
  oScript.uiWindowWidth = 640;
  oScript.uiWindowHeight = 480;
  return oScript;
}

// Replaces the whole script, including any display modes merged into the old one, and stops later
// merging, so a script's mode list stays exactly as given. The assignment can free the old adapter
// list: pointers from FindAdapter must not be kept across this call.
void SetScript(const Script& a_rScript)
{
  ScriptStorage() = a_rScript;
  s_bScriptSet = true;
}
// Refers to the live storage and not to a snapshot, so a later SetScript or mode merge shows
// through a reference that was kept.
const Script& GetScript() { return ScriptStorage(); }

}  // namespace D3D8Layer

namespace D3D8Impl {

// Returns null for an index past the end, which callers turn into D3DERR_INVALIDCALL, or into a
// zero count or null monitor. The pointer reaches into the script's vector and lasts only until
// the adapter list changes.
const AdapterScript* FindAdapter(UINT a_uiAdapter)
{
  const D3D8Layer::Script& rScript = ScriptStorage();
  return a_uiAdapter < rScript.aAdapters.size() ? &rScript.aAdapters[a_uiAdapter] : nullptr;
}

// A format can be displayed if the desktop uses it or at least one listed mode has it. For the
// default adapter that means X8R8G8B8 and R5G6B5; A8R8G8B8 is not a display format, though it can
// be a back buffer.
bool IsDisplayFormat(const AdapterScript& a_rAdapter, D3DFORMAT a_eFormat)
{
  if (a_eFormat == a_rAdapter.oDesktopMode.Format) return true;
  for (const D3DDISPLAYMODE& rMode : a_rAdapter.aModes)
    if (rMode.Format == a_eFormat) return true;
  return false;
}

// Decides by the first rule that fits: buffers, then depth, then render target, then plain
// textures. The order matters, as each usage has its own list: D16 passes as a depth surface but
// fails as a texture. Usage bits other than depth and render target do not affect the answer.
HRESULT CheckFormat(const AdapterScript& a_rAdapter, DWORD a_uiUsage, D3DRESOURCETYPE a_eType, D3DFORMAT a_eFormat)
{
  // Buffers accept only their own formats, and the usage flags are not consulted for them.
  if (a_eType == D3DRTYPE_VERTEXBUFFER) return a_eFormat == D3DFMT_VERTEXDATA ? D3D_OK : D3DERR_NOTAVAILABLE;
  if (a_eType == D3DRTYPE_INDEXBUFFER)
    return (a_eFormat == D3DFMT_INDEX16 || a_eFormat == D3DFMT_INDEX32) ? D3D_OK : D3DERR_NOTAVAILABLE;
  if (a_uiUsage & D3DUSAGE_DEPTHSTENCIL)
  {
    // Direct3D 8 has no depth textures.
    if (a_eType != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
    return Contains(a_rAdapter.aDepthFormats, a_eFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  if (a_uiUsage & D3DUSAGE_RENDERTARGET)
  {
    // Volumes cannot be render targets in Direct3D 8, so they are refused whatever the format.
    if (a_eType == D3DRTYPE_VOLUMETEXTURE || a_eType == D3DRTYPE_VOLUME) return D3DERR_NOTAVAILABLE;
    return Contains(a_rAdapter.aRenderTargetFormats, a_eFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  // A capability bit cleared in the script overrides the format list: without VOLUMEMAP, no format
  // is available for volumes, even one listed in aTextureFormats.
  if ((a_eType == D3DRTYPE_VOLUMETEXTURE || a_eType == D3DRTYPE_VOLUME) &&
      !(a_rAdapter.oHALCaps.TextureCaps & D3DPTEXTURECAPS_VOLUMEMAP))
    return D3DERR_NOTAVAILABLE;
  if (a_eType == D3DRTYPE_CUBETEXTURE && !(a_rAdapter.oHALCaps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP))
    return D3DERR_NOTAVAILABLE;
  return Contains(a_rAdapter.aTextureFormats, a_eFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

ULONG Direct3D::AddRef()
{
  ULONG uiRefs = ++m_uiRefs;
  if (LogEnabled()) LogCall("IDirect3D8::AddRef", S_OK, "%u", uiRefs);
  return uiRefs;
}

ULONG Direct3D::Release()
{
  if (m_uiRefs == 0) return 0;
  // The new count is kept in a local because the object, and m_uiRefs with it, may be gone by the
  // time the function returns.
  ULONG uiRefs = --m_uiRefs;
  if (LogEnabled()) LogCall("IDirect3D8::Release", S_OK, "%u", uiRefs);
  if (uiRefs == 0) delete this;
  return uiRefs;
}

// Returns a count and not an HRESULT, so there is no way to report a failure and TakeFailure is
// not asked. GetAdapterModeCount works the same way.
UINT Direct3D::GetAdapterCount()
{
  UINT uiCount = UINT(ScriptStorage().aAdapters.size());
  if (LogEnabled()) LogCall("IDirect3D8::GetAdapterCount", S_OK, "-> %u", uiCount);
  return uiCount;
}

// Like the other methods here that return an HRESULT, it asks TakeFailure first; a nonzero result
// is returned before the arguments are examined, and the output is left untouched.
HRESULT Direct3D::GetAdapterIdentifier(UINT a_uiAdapter, DWORD a_uiFlags, D3DADAPTER_IDENTIFIER8* a_pIdentifier)
{
  const char* szMethod = "IDirect3D8::GetAdapterIdentifier";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%u, 0x%x", a_uiAdapter, a_uiFlags);
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (!pAdapter || !a_pIdentifier) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, 0x%x", a_uiAdapter, a_uiFlags);
  *a_pIdentifier = pAdapter->oIdentifier;
  // The flag changes only the caller's copy; the script keeps its level for the next query.
  if (a_uiFlags & D3DENUM_NO_WHQL_LEVEL) a_pIdentifier->WHQLLevel = 0;
  D3D8_RETURN(szMethod, D3D_OK, "%u, 0x%x", a_uiAdapter, a_uiFlags);
}

// An unknown adapter has 0 modes, so a loop over the modes simply does not run.
UINT Direct3D::GetAdapterModeCount(UINT a_uiAdapter)
{
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  UINT uiCount = pAdapter ? UINT(pAdapter->aModes.size()) : 0;
  if (LogEnabled()) LogCall("IDirect3D8::GetAdapterModeCount", S_OK, "%u -> %u", a_uiAdapter, uiCount);
  return uiCount;
}

// Valid indices run from 0 to GetAdapterModeCount minus 1. All formats share one list, so callers
// have to look at the Format of each mode they get.
HRESULT Direct3D::EnumAdapterModes(UINT a_uiAdapter, UINT a_uiMode, D3DDISPLAYMODE* a_pMode)
{
  const char* szMethod = "IDirect3D8::EnumAdapterModes";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%u, %u", a_uiAdapter, a_uiMode);
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (!pAdapter || !a_pMode || a_uiMode >= pAdapter->aModes.size())
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %u", a_uiAdapter, a_uiMode);
  *a_pMode = pAdapter->aModes[a_uiMode];
  D3D8_RETURN(szMethod, D3D_OK, "%u, %u", a_uiAdapter, a_uiMode);
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT a_uiAdapter, D3DDISPLAYMODE* a_pMode)
{
  const char* szMethod = "IDirect3D8::GetAdapterDisplayMode";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%u", a_uiAdapter);
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (!pAdapter || !a_pMode) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiAdapter);
  *a_pMode = pAdapter->oDesktopMode;
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiAdapter);
}

// Separates two kinds of refusal: an adapter that does not exist is an invalid call, while a
// device type or format pair that cannot be used is merely not available.
HRESULT Direct3D::CheckDeviceType(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DFORMAT a_eDisplayFormat, D3DFORMAT a_eBackBufferFormat,
                                  BOOL a_bWindowed)
{
  const char* szMethod = "IDirect3D8::CheckDeviceType";
// Bundles the log format with its arguments so that every exit passes the same set. The methods
// below each define their own ARGS, so the #undef at the end is needed.
#define ARGS "%u, %d, %d, %d, %d", a_uiAdapter, int(a_eType), int(a_eDisplayFormat), int(a_eBackBufferFormat), int(a_bWindowed)
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (!pAdapter) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  if (!IsAvailable(*pAdapter, a_eType)) D3D8_RETURN(szMethod, D3DERR_NOTAVAILABLE, ARGS);
  // A window shares the desktop, so its display format has to be the current one; full screen may
  // use any format that the adapter can switch to. R5G6B5 on the default adapter therefore passes
  // full screen and fails windowed.
  bool bDisplay = a_bWindowed ? a_eDisplayFormat == pAdapter->oDesktopMode.Format : IsDisplayFormat(*pAdapter, a_eDisplayFormat);
  // The back buffer may differ from the display only by its alpha: A8R8G8B8 goes with X8R8G8B8,
  // but R5G6B5 does not. UNKNOWN is refused explicitly, here, though CheckPresentParameters
  // accepts it for windows.
  bool bBackBuffer = a_eBackBufferFormat != D3DFMT_UNKNOWN && DisplayFormatFor(a_eBackBufferFormat) == a_eDisplayFormat &&
                     Contains(pAdapter->aRenderTargetFormats, a_eBackBufferFormat);
  D3D8_RETURN(szMethod, (bDisplay && bBackBuffer) ? D3D_OK : D3DERR_NOTAVAILABLE, ARGS);
#undef ARGS
}

HRESULT Direct3D::CheckDeviceFormat(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DFORMAT a_eAdapterFormat, DWORD a_uiUsage,
                                    D3DRESOURCETYPE a_eResourceType, D3DFORMAT a_eFormat)
{
  const char* szMethod = "IDirect3D8::CheckDeviceFormat";
#define ARGS "%u, %d, %d, 0x%x, %d, %d", a_uiAdapter, int(a_eType), int(a_eAdapterFormat), a_uiUsage, int(a_eResourceType), \
             int(a_eFormat)
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (!pAdapter) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  if (!IsAvailable(*pAdapter, a_eType)) D3D8_RETURN(szMethod, D3DERR_NOTAVAILABLE, ARGS);
  // A display format that the adapter cannot show rules out every resource format, before
  // CheckFormat is asked.
  if (!IsDisplayFormat(*pAdapter, a_eAdapterFormat)) D3D8_RETURN(szMethod, D3DERR_NOTAVAILABLE, ARGS);
  D3D8_RETURN(szMethod, CheckFormat(*pAdapter, a_uiUsage, a_eResourceType, a_eFormat), ARGS);
#undef ARGS
}

HRESULT Direct3D::CheckDeviceMultiSampleType(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DFORMAT a_eFormat, BOOL a_bWindowed,
                                             D3DMULTISAMPLE_TYPE a_eMultiSample)
{
  const char* szMethod = "IDirect3D8::CheckDeviceMultiSampleType";
#define ARGS "%u, %d, %d, %d, %d", a_uiAdapter, int(a_eType), int(a_eFormat), int(a_bWindowed), int(a_eMultiSample)
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (!pAdapter) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  if (!IsAvailable(*pAdapter, a_eType)) D3D8_RETURN(szMethod, D3DERR_NOTAVAILABLE, ARGS);
  // No multisampling is always supported and need not be listed. The surface format and the
  // windowed flag are logged but do not affect the answer.
  bool bSupported = a_eMultiSample == D3DMULTISAMPLE_NONE || Contains(pAdapter->aMultiSampleTypes, a_eMultiSample);
  D3D8_RETURN(szMethod, bSupported ? D3D_OK : D3DERR_NOTAVAILABLE, ARGS);
#undef ARGS
}

HRESULT Direct3D::CheckDepthStencilMatch(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DFORMAT a_eAdapterFormat,
                                         D3DFORMAT a_eTargetFormat, D3DFORMAT a_eDepthFormat)
{
  const char* szMethod = "IDirect3D8::CheckDepthStencilMatch";
#define ARGS "%u, %d, %d, %d, %d", a_uiAdapter, int(a_eType), int(a_eAdapterFormat), int(a_eTargetFormat), int(a_eDepthFormat)
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (!pAdapter) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  if (!IsAvailable(*pAdapter, a_eType)) D3D8_RETURN(szMethod, D3DERR_NOTAVAILABLE, ARGS);
  // Both formats must be usable on their own before the pair is judged. The last term lets a
  // script refuse certain depth formats for 16-bit targets only: with D24S8 in
  // aDepthRefusedFor16Bit, R5G6B5 fails and X8R8G8B8 still matches.
  bool bMatch = IsDisplayFormat(*pAdapter, a_eAdapterFormat) && Contains(pAdapter->aDepthFormats, a_eDepthFormat) &&
                Contains(pAdapter->aRenderTargetFormats, a_eTargetFormat) &&
                !(Is16Bit(a_eTargetFormat) && Contains(pAdapter->aDepthRefusedFor16Bit, a_eDepthFormat));
  D3D8_RETURN(szMethod, bMatch ? D3D_OK : D3DERR_NOTAVAILABLE, ARGS);
#undef ARGS
}

HRESULT Direct3D::GetDeviceCaps(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DCAPS8* a_pCaps)
{
  const char* szMethod = "IDirect3D8::GetDeviceCaps";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%u, %d", a_uiAdapter, int(a_eType));
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (!pAdapter || !a_pCaps) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %d", a_uiAdapter, int(a_eType));
  if (!IsAvailable(*pAdapter, a_eType))
  {
    // An unavailable device type clears the caller's structure, so code that ignores the result
    // sees no capabilities rather than stale ones.
    memset(a_pCaps, 0, sizeof(*a_pCaps));
    D3D8_RETURN(szMethod, D3DERR_NOTAVAILABLE, "%u, %d", a_uiAdapter, int(a_eType));
  }
  *a_pCaps = a_eType == D3DDEVTYPE_HAL ? pAdapter->oHALCaps : pAdapter->oREFCaps;
  // These two fields come from the request and not from the script, so one set of capabilities can
  // be reused for several adapters: a copy holding ordinal 0 is reported as 1 for adapter 1.
  a_pCaps->DeviceType = a_eType;
  a_pCaps->AdapterOrdinal = a_uiAdapter;
  D3D8_RETURN(szMethod, D3D_OK, "%u, %d", a_uiAdapter, int(a_eType));
}

HMONITOR Direct3D::GetAdapterMonitor(UINT a_uiAdapter)
{
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (LogEnabled()) LogCall("IDirect3D8::GetAdapterMonitor", S_OK, "%u", a_uiAdapter);
  return pAdapter ? pAdapter->hMonitor : nullptr;
}

// Validates the parameters and fills in defaults in place. It may already have changed some fields
// when it fails, so a caller that must keep the original passes a copy, as CreateDevice does.
HRESULT Direct3D::CheckPresentParameters(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DPRESENT_PARAMETERS& a_rParameters)
{
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (!pAdapter) return D3DERR_INVALIDCALL;
  D3DPRESENT_PARAMETERS& rPP = a_rParameters;
  // Zero back buffers means one. The default goes in before the range and swap effect tests, so a
  // copy swap effect with a count of 0 passes.
  if (rPP.BackBufferCount == 0) rPP.BackBufferCount = 1;
  if (rPP.BackBufferCount > 3) return D3DERR_INVALIDCALL;
  // The first valid swap effect is not zero, so a structure that was only zeroed is refused here.
  if (rPP.SwapEffect < D3DSWAPEFFECT_DISCARD || rPP.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) return D3DERR_INVALIDCALL;
  if ((rPP.SwapEffect == D3DSWAPEFFECT_COPY || rPP.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC) && rPP.BackBufferCount != 1)
    return D3DERR_INVALIDCALL;
  if (rPP.MultiSampleType != D3DMULTISAMPLE_NONE)
  {
    // Multisampling needs a type listed by the adapter, the DISCARD swap effect and a back buffer
    // that is not lockable.
    if (!Contains(pAdapter->aMultiSampleTypes, rPP.MultiSampleType) || rPP.SwapEffect != D3DSWAPEFFECT_DISCARD)
      return D3DERR_INVALIDCALL;
    if (rPP.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) return D3DERR_INVALIDCALL;
  }

  D3DFORMAT eDisplayFormat;
  if (rPP.Windowed)
  {
    const D3D8Layer::Script& rScript = ScriptStorage();
    // Width and height are defaulted separately, from the script and not from the real window: 0
    // by 300 becomes 640 by 300 with the default script.
    if (rPP.BackBufferWidth == 0) rPP.BackBufferWidth = rScript.uiWindowWidth;
    if (rPP.BackBufferHeight == 0) rPP.BackBufferHeight = rScript.uiWindowHeight;
    if (rPP.BackBufferFormat == D3DFMT_UNKNOWN) rPP.BackBufferFormat = pAdapter->oDesktopMode.Format;
    // Refresh rate and presentation interval belong to full screen, so a window has to leave both
    // at their defaults.
    if (rPP.FullScreen_RefreshRateInHz != 0 || rPP.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT)
      return D3DERR_INVALIDCALL;
    eDisplayFormat = pAdapter->oDesktopMode.Format;
  }
  else
  {
    if (rPP.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC) return D3DERR_INVALIDCALL;
    eDisplayFormat = DisplayFormatFor(rPP.BackBufferFormat);
    bool bMode = false;
    // Full screen gets no defaults: size and display format must match a listed mode exactly, so a
    // zero size or an unknown format normally finds none. A refresh rate of 0 accepts any.
    // A8R8G8B8 at 1024x768 is looked up as X8R8G8B8 and is found on the default adapter.
    for (const D3DDISPLAYMODE& rMode : pAdapter->aModes)
      if (rMode.Width == rPP.BackBufferWidth && rMode.Height == rPP.BackBufferHeight && rMode.Format == eDisplayFormat &&
          (rPP.FullScreen_RefreshRateInHz == 0 || rPP.FullScreen_RefreshRateInHz == rMode.RefreshRate))
        bMode = true;
    if (!bMode) return D3DERR_INVALIDCALL;
  }
  // Still needed after the defaults, because a script may itself give a window size of 0.
  if (rPP.BackBufferWidth == 0 || rPP.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
  if (rPP.BackBufferWidth > 16384 || rPP.BackBufferHeight > 16384) return D3DERR_INVALIDCALL;
  bool bDisplay = rPP.Windowed ? eDisplayFormat == pAdapter->oDesktopMode.Format : IsDisplayFormat(*pAdapter, eDisplayFormat);
  // This is what stops a 16-bit window on a 32-bit desktop: R5G6B5 maps to itself and so differs
  // from X8R8G8B8. An unavailable device type is an invalid call here, whereas CreateDevice tests
  // it beforehand and reports it as not available.
  if (!bDisplay || !IsAvailable(*pAdapter, a_eType) || DisplayFormatFor(rPP.BackBufferFormat) != eDisplayFormat ||
      !Contains(pAdapter->aRenderTargetFormats, rPP.BackBufferFormat))
    return D3DERR_INVALIDCALL;
  if (rPP.EnableAutoDepthStencil)
  {
    // The automatic depth buffer follows the same rules as CheckDeviceFormat and
    // CheckDepthStencilMatch, so a pair refused there is refused here too. With
    // EnableAutoDepthStencil off, its format is ignored.
    if (CheckFormat(*pAdapter, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, rPP.AutoDepthStencilFormat) != D3D_OK)
      return D3DERR_INVALIDCALL;
    if (Is16Bit(rPP.BackBufferFormat) && Contains(pAdapter->aDepthRefusedFor16Bit, rPP.AutoDepthStencilFormat))
      return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

// Runs its checks from the general to the specific: arguments, device type, behaviour flags, then
// presentation parameters. A device is constructed only once all of them pass.
HRESULT Direct3D::CreateDevice(UINT a_uiAdapter, D3DDEVTYPE a_eType, HWND a_hFocusWindow, DWORD a_uiBehaviour,
                               D3DPRESENT_PARAMETERS* a_pParameters, IDirect3DDevice8** a_ppDevice)
{
  const char* szMethod = "IDirect3D8::CreateDevice";
#define ARGS "%u, %d, %p, 0x%x", a_uiAdapter, int(a_eType), static_cast<void*>(a_hFocusWindow), a_uiBehaviour
  // Cleared before anything can fail, so the caller holds null and not an old pointer after any
  // error.
  if (a_ppDevice) *a_ppDevice = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  const AdapterScript* pAdapter = FindAdapter(a_uiAdapter);
  if (!pAdapter || !a_pParameters || !a_ppDevice) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  if (!IsAvailable(*pAdapter, a_eType)) D3D8_RETURN(szMethod, D3DERR_NOTAVAILABLE, ARGS);

  const D3DCAPS8& rCaps = a_eType == D3DDEVTYPE_HAL ? pAdapter->oHALCaps : pAdapter->oREFCaps;
  DWORD uiProcessing =
      a_uiBehaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
  // Exactly one of the three flags must be set. Software and hardware together give a value equal
  // to none of them and are refused, as is a value with none set.
  bool bOneKind = uiProcessing == D3DCREATE_SOFTWARE_VERTEXPROCESSING || uiProcessing == D3DCREATE_HARDWARE_VERTEXPROCESSING ||
                  uiProcessing == D3DCREATE_MIXED_VERTEXPROCESSING;
  if (!bOneKind) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  if (uiProcessing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && !(rCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  // A pure device needs hardware vertex processing as well as the capability bit; mixed processing
  // is not enough.
  if ((a_uiBehaviour & D3DCREATE_PUREDEVICE) &&
      (uiProcessing != D3DCREATE_HARDWARE_VERTEXPROCESSING || !(rCaps.DevCaps & D3DDEVCAPS_PUREDEVICE)))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);

  // The checks work on a copy, and the caller's structure receives the completed values only after
  // the device has been initialised. After a failure it still holds what the caller passed in.
  D3DPRESENT_PARAMETERS oParameters = *a_pParameters;
  HRESULT hResult = CheckPresentParameters(a_uiAdapter, a_eType, oParameters);
  if (FAILED(hResult)) D3D8_RETURN(szMethod, hResult, ARGS);

  Device* pDevice = new Device(this, a_uiAdapter, a_eType, a_hFocusWindow, a_uiBehaviour);
  if (!pDevice) D3D8_RETURN(szMethod, E_OUTOFMEMORY, ARGS);
  hResult = pDevice->Initialise(oParameters);
  if (FAILED(hResult))
  {
    // The device was constructed but never handed out, so it is given up here through its own
    // reference count.
    pDevice->Release();
    D3D8_RETURN(szMethod, hResult, ARGS);
  }
  // Runs only after Initialise has succeeded, and before the caller can see the device.
  pDevice->ChooseBackend();
  *a_pParameters = oParameters;
  *a_ppDevice = pDevice;
  D3D8_RETURN(szMethod, D3D_OK, ARGS);
#undef ARGS
}

}  // namespace D3D8Impl

// Returns null for a wrong SDK version, a failure from TakeFailure or a script that makes Direct3D
// unavailable. TakeFailure is asked first, even if the version turns out to be wrong.
IDirect3D8* Direct3DCreate8(UINT a_uiSDKVersion)
{
  const char* szMethod = "Direct3DCreate8";
  HRESULT hFail = D3D8Impl::TakeFailure(szMethod);
  if (a_uiSDKVersion != D3D_SDK_VERSION || hFail != S_OK || ScriptStorage().bDirect3DUnavailable)
  {
    // The caller sees only null, so the log carries the reason: the code from TakeFailure if there
    // was one, otherwise E_FAIL.
    if (D3D8Impl::LogEnabled()) D3D8Impl::LogCall(szMethod, hFail ? hFail : E_FAIL, "%u -> null", a_uiSDKVersion);
    return nullptr;
  }
  // Modes are merged before the object exists, so its first mode count already includes them. A
  // script set by SetScript is left alone, and an empty adapter list has no first adapter to
  // extend.
  if (!s_bScriptSet && !s_bDisplayModesAdded && !ScriptStorage().aAdapters.empty())
  {
    s_bDisplayModesAdded = true;
    AddDisplayModes(ScriptStorage().aAdapters[0]);
  }
  D3D8Impl::Direct3D* pDirect3D = new D3D8Impl::Direct3D();
  if (D3D8Impl::LogEnabled()) D3D8Impl::LogCall(szMethod, pDirect3D ? S_OK : E_OUTOFMEMORY, "%u", a_uiSDKVersion);
  return pDirect3D;
}
