// The device of the Direct3D 8 stand-in: creation, presentation and loss,
// resources, and every state with its Direct3D 8 default; state blocks and
// shaders. Drawing, clearing and copying are in D3D8DeviceDraw.cpp.
#include <algorithm>
#include <cstring>

#include "D3D8/D3D8GLBackend.h"
#include "D3D8/D3D8Objects.h"
#include "D3D8/D3D8ShaderCode.h"

namespace D3D8Impl {

namespace {

// Render states are stored as DWORDs, so a float state keeps its bit pattern: 1.0f becomes
// 0x3F800000. memcpy reads the bits without breaking the aliasing rules.
inline DWORD FloatBits(float a_fValue)
{
  DWORD uiBits;
  memcpy(&uiBits, &a_fValue, 4);
  return uiBits;
}

// One row of the table below, which serves twice: SetDefaultState writes its values, and
// BuildTables takes its keys as the list of render states the device accepts. A state without a
// row is refused by SetRenderState and GetRenderState.
struct StateDefault
{
  D3DRENDERSTATETYPE eState;
  DWORD uiValue;
};

// Every render state with its default; ZENABLE and SOFTWAREVERTEXPROCESSING
// depend on the device and are set apart.
const StateDefault s_aRenderStateDefaults[] = {
  {D3DRS_ZENABLE, D3DZB_FALSE},
  {D3DRS_FILLMODE, D3DFILL_SOLID},
  {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
  {D3DRS_LINEPATTERN, 0},
  {D3DRS_ZWRITEENABLE, TRUE},
  {D3DRS_ALPHATESTENABLE, FALSE},
  {D3DRS_LASTPIXEL, TRUE},
  {D3DRS_SRCBLEND, D3DBLEND_ONE},
  {D3DRS_DESTBLEND, D3DBLEND_ZERO},
  {D3DRS_CULLMODE, D3DCULL_CCW},
  {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
  {D3DRS_ALPHAREF, 0},
  {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
  {D3DRS_DITHERENABLE, FALSE},
  {D3DRS_ALPHABLENDENABLE, FALSE},
  {D3DRS_FOGENABLE, FALSE},
  {D3DRS_SPECULARENABLE, FALSE},
  {D3DRS_ZVISIBLE, 0},
  {D3DRS_FOGCOLOR, 0},
  {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
  {D3DRS_FOGSTART, 0x00000000},  // 0.0f
  {D3DRS_FOGEND, 0x3F800000},    // 1.0f
  {D3DRS_FOGDENSITY, 0x3F800000},
  {D3DRS_EDGEANTIALIAS, FALSE},
  {D3DRS_ZBIAS, 0},
  {D3DRS_RANGEFOGENABLE, FALSE},
  {D3DRS_STENCILENABLE, FALSE},
  {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
  {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
  {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
  {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
  {D3DRS_STENCILREF, 0},
  {D3DRS_STENCILMASK, 0xFFFFFFFF},
  {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF},
  {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
  {D3DRS_WRAP0, 0},
  {D3DRS_WRAP1, 0},
  {D3DRS_WRAP2, 0},
  {D3DRS_WRAP3, 0},
  {D3DRS_WRAP4, 0},
  {D3DRS_WRAP5, 0},
  {D3DRS_WRAP6, 0},
  {D3DRS_WRAP7, 0},
  {D3DRS_CLIPPING, TRUE},
  {D3DRS_LIGHTING, TRUE},
  {D3DRS_AMBIENT, 0},
  {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
  {D3DRS_COLORVERTEX, TRUE},
  {D3DRS_LOCALVIEWER, TRUE},
  {D3DRS_NORMALIZENORMALS, FALSE},
  {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
  {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
  {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
  {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
  {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
  {D3DRS_CLIPPLANEENABLE, 0},
  {D3DRS_SOFTWAREVERTEXPROCESSING, FALSE},
  {D3DRS_POINTSIZE, 0x3F800000},      // 1.0f
  {D3DRS_POINTSIZE_MIN, 0x3F800000},  // 1.0f
  {D3DRS_POINTSPRITEENABLE, FALSE},
  {D3DRS_POINTSCALEENABLE, FALSE},
  {D3DRS_POINTSCALE_A, 0x3F800000},  // 1.0f
  {D3DRS_POINTSCALE_B, 0},
  {D3DRS_POINTSCALE_C, 0},
  {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
  {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF},
  {D3DRS_PATCHEDGESTYLE, D3DPATCHEDGE_DISCRETE},
  {D3DRS_PATCHSEGMENTS, 0x3F800000},  // 1.0f
  {D3DRS_DEBUGMONITORTOKEN, 0},
  {D3DRS_POINTSIZE_MAX, 0x42800000},  // 64.0f
  {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
  {D3DRS_COLORWRITEENABLE, 0x0000000F},
  {D3DRS_TWEENFACTOR, 0},
  {D3DRS_BLENDOP, D3DBLENDOP_ADD},
  {D3DRS_POSITIONORDER, D3DORDER_CUBIC},
  {D3DRS_NORMALORDER, D3DORDER_LINEAR},
};

// The render states a D3DSBT_PIXELSTATE block holds. Some, such as SHADEMODE and FOGSTART, are in
// the vertex list as well, so both kinds of block save and restore them.
const D3DRENDERSTATETYPE s_aPixelRenderStates[] = {
  D3DRS_ZENABLE,        D3DRS_FILLMODE,     D3DRS_SHADEMODE,        D3DRS_LINEPATTERN,      D3DRS_ZWRITEENABLE,
  D3DRS_ALPHATESTENABLE, D3DRS_LASTPIXEL,   D3DRS_SRCBLEND,         D3DRS_DESTBLEND,        D3DRS_ZFUNC,
  D3DRS_ALPHAREF,       D3DRS_ALPHAFUNC,    D3DRS_DITHERENABLE,     D3DRS_FOGSTART,         D3DRS_FOGEND,
  D3DRS_FOGDENSITY,     D3DRS_ALPHABLENDENABLE, D3DRS_EDGEANTIALIAS, D3DRS_ZBIAS,           D3DRS_STENCILENABLE,
  D3DRS_STENCILFAIL,    D3DRS_STENCILZFAIL, D3DRS_STENCILPASS,      D3DRS_STENCILFUNC,      D3DRS_STENCILREF,
  D3DRS_STENCILMASK,    D3DRS_STENCILWRITEMASK, D3DRS_TEXTUREFACTOR, D3DRS_WRAP0,           D3DRS_WRAP1,
  D3DRS_WRAP2,          D3DRS_WRAP3,        D3DRS_WRAP4,            D3DRS_WRAP5,            D3DRS_WRAP6,
  D3DRS_WRAP7,          D3DRS_COLORWRITEENABLE, D3DRS_BLENDOP,
};

// The render states a D3DSBT_VERTEXSTATE block holds. A D3DSBT_ALL block uses neither list;
// MaskAll gives it every state of the validity table.
const D3DRENDERSTATETYPE s_aVertexRenderStates[] = {
  D3DRS_SHADEMODE,         D3DRS_SPECULARENABLE,      D3DRS_CULLMODE,               D3DRS_FOGENABLE,
  D3DRS_FOGCOLOR,          D3DRS_FOGTABLEMODE,        D3DRS_FOGSTART,               D3DRS_FOGEND,
  D3DRS_FOGDENSITY,        D3DRS_RANGEFOGENABLE,      D3DRS_AMBIENT,                D3DRS_COLORVERTEX,
  D3DRS_FOGVERTEXMODE,     D3DRS_CLIPPING,            D3DRS_LIGHTING,               D3DRS_NORMALIZENORMALS,
  D3DRS_LOCALVIEWER,       D3DRS_EMISSIVEMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE, D3DRS_DIFFUSEMATERIALSOURCE,
  D3DRS_SPECULARMATERIALSOURCE, D3DRS_VERTEXBLEND,    D3DRS_CLIPPLANEENABLE,        D3DRS_SOFTWAREVERTEXPROCESSING,
  D3DRS_POINTSIZE,         D3DRS_POINTSIZE_MIN,       D3DRS_POINTSPRITEENABLE,      D3DRS_POINTSCALEENABLE,
  D3DRS_POINTSCALE_A,      D3DRS_POINTSCALE_B,        D3DRS_POINTSCALE_C,           D3DRS_MULTISAMPLEANTIALIAS,
  D3DRS_MULTISAMPLEMASK,   D3DRS_PATCHEDGESTYLE,      D3DRS_PATCHSEGMENTS,          D3DRS_POINTSIZE_MAX,
  D3DRS_INDEXEDVERTEXBLENDENABLE, D3DRS_TWEENFACTOR,
};

// Indexed by the number of the state. It is all false until BuildTables has run, so a reader must
// call that first.
bool s_abValidRenderState[kRenderStateSlots];
bool s_bTablesBuilt = false;

// Does its work on the first call and returns at the flag afterwards, so each user of the table
// can call it without knowing who came before.
void BuildTables()
{
  if (s_bTablesBuilt) return;
  for (const StateDefault& rDefault : s_aRenderStateDefaults) s_abValidRenderState[rDefault.eState] = true;
  s_bTablesBuilt = true;
}

// The range is tested before the table is indexed. The cast to DWORD turns a negative number into
// a large one, which fails the same test.
bool IsRenderState(D3DRENDERSTATETYPE a_eState)
{
  BuildTables();
  return DWORD(a_eState) < kRenderStateSlots && s_abValidRenderState[a_eState];
}

// The types run from COLOROP to RESULTARG with a gap at 12, which names no stage state in Direct3D
// 8. The set and get calls index aTextureStageStates with both arguments, so they must pass this
// test first.
bool IsTextureStageState(DWORD a_uiStage, D3DTEXTURESTAGESTATETYPE a_eType)
{
  return a_uiStage < kMaxTextureStages && a_eType >= D3DTSS_COLOROP && a_eType <= D3DTSS_RESULTARG && a_eType != 12;
}

// Texture stage states a vertex state block holds; every other one is a pixel state.
bool IsVertexTextureStageState(DWORD a_uiType) { return a_uiType == D3DTSS_TEXCOORDINDEX || a_uiType == D3DTSS_TEXTURETRANSFORMFLAGS; }

const D3DMATRIX& Identity()
{
  static const D3DMATRIX s_oIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
  return s_oIdentity;
}

// A white directional light shining along +Z. TouchLight gives it to a light that is enabled
// before it was ever set.
D3DLIGHT8 DefaultLight()
{
  D3DLIGHT8 oLight;
  memset(&oLight, 0, sizeof(oLight));
  oLight.Type = D3DLIGHT_DIRECTIONAL;
  oLight.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
  oLight.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
  return oLight;
}

// One call answers both the size question and the copy. Without a buffer it reports the bytes
// needed and succeeds; with too small a buffer it reports them and fails with D3DERR_MOREDATA. A
// shader of 20 tokens needs 80 bytes, so a given size of 64 fails and is set to 80.
HRESULT CopyTokens(const SysVector<DWORD>& a_rTokens, void* a_pData, DWORD* a_pSize)
{
  if (!a_pSize) return D3DERR_INVALIDCALL;
  DWORD uiBytes = DWORD(a_rTokens.size() * sizeof(DWORD));
  if (!a_pData)
  {
    *a_pSize = uiBytes;
    return D3D_OK;
  }
  if (*a_pSize < uiBytes)
  {
    *a_pSize = uiBytes;
    return D3DERR_MOREDATA;
  }
  // An empty vector may return a null data pointer, which memcpy must not be given even for 0
  // bytes.
  if (uiBytes) memcpy(a_pData, a_rTokens.data(), uiBytes);
  *a_pSize = uiBytes;
  return D3D_OK;
}

// Log arguments for a matrix: its diagonal and its translation row. A null matrix logs zeros, so a
// call refused for a null pointer can use the same format. The argument is evaluated many times
// and must have no side effects.
#define MATRIX_ARGS(m) \
  (m) ? (m)->_11 : 0.0f, (m) ? (m)->_22 : 0.0f, (m) ? (m)->_33 : 0.0f, (m) ? (m)->_41 : 0.0f, (m) ? (m)->_42 : 0.0f, (m) ? (m)->_43 : 0.0f

}  // namespace

// ---------------------------------------------------------------------------
// State helpers

int TransformSlot(D3DTRANSFORMSTATETYPE a_eState)
{
  // Packs the sparse transform numbers into one array: view 0, projection 1, the eight texture
  // matrices 2 to 9 and the 256 world matrices 10 to 265. D3DTS_TEXTURE0 + 2 gives slot 4, and
  // world matrix 256 + 3 gives slot 13. Any other number gives -1, which a caller must refuse
  // before indexing.
  DWORD uiState = DWORD(a_eState);
  if (uiState == D3DTS_VIEW) return 0;
  if (uiState == D3DTS_PROJECTION) return 1;
  if (uiState >= D3DTS_TEXTURE0 && uiState <= D3DTS_TEXTURE7) return 2 + int(uiState - D3DTS_TEXTURE0);
  if (uiState >= 256 && uiState < 512) return 10 + int(uiState - 256);
  return -1;
}

// Lights are a list searched by index, because a program may number them with any DWORD. Null
// means the light was neither set nor enabled yet. The pointer holds only until aLights grows or
// is cleared.
LightSlot* DeviceState::FindLight(DWORD a_uiIndex)
{
  for (LightSlot& rSlot : aLights)
    if (rSlot.uiIndex == a_uiIndex) return &rSlot;
  return nullptr;
}

// Adds a missing light as a disabled default one, so SetLight and LightEnable may come in either
// order. The reference holds only until the next light is added.
LightSlot& DeviceState::TouchLight(DWORD a_uiIndex)
{
  if (LightSlot* pSlot = FindLight(a_uiIndex)) return *pSlot;
  aLights.push_back(LightSlot{a_uiIndex, DefaultLight(), FALSE});
  return aLights.back();
}

// Takes the new internal reference before it drops the old one, and the slot already holds the new
// pointer when the old texture is released. The slot must hold null or a bound texture on entry,
// never unset memory. Passing null unbinds.
void BindTexture(IDirect3DBaseTexture8*& a_rSlot, IDirect3DBaseTexture8* a_pTexture)
{
  if (a_rSlot == a_pTexture) return;
  if (DeviceChild* pNew = ChildOf(a_pTexture)) pNew->InternalAddRef();
  DeviceChild* pOld = ChildOf(a_rSlot);
  a_rSlot = a_pTexture;
  if (pOld) pOld->InternalRelease();
}

// There is no early return for an unchanged buffer, because the stride may still differ. Taking
// the new reference first keeps a buffer that is bound again from dropping to no references in
// between.
void BindStream(StreamSlot& a_rSlot, VertexBuffer* a_pBuffer, UINT a_uiStride)
{
  if (a_pBuffer) a_pBuffer->InternalAddRef();
  VertexBuffer* pOld = a_rSlot.pBuffer;
  a_rSlot.pBuffer = a_pBuffer;
  a_rSlot.uiStride = a_uiStride;
  if (pOld) pOld->InternalRelease();
}

// Same order as BindStream: with the same buffer on both sides the count goes up and then down,
// never to zero on the way. The base vertex index is not handled here; callers store it
// themselves.
void BindIndices(IndexBuffer*& a_rSlot, IndexBuffer* a_pBuffer)
{
  if (a_pBuffer) a_pBuffer->InternalAddRef();
  IndexBuffer* pOld = a_rSlot;
  a_rSlot = a_pBuffer;
  if (pOld) pOld->InternalRelease();
}

// Starts with no mask set, so a new block selects nothing. The resource pointers must be null
// before the first Bind call on this block, because those functions release whatever the slot
// held.
StateBlock::StateBlock()
{
  memset(oValues.aRenderStates, 0, sizeof(oValues.aRenderStates));
  memset(oValues.aTextureStageStates, 0, sizeof(oValues.aTextureStageStates));
  memset(oValues.apTextures, 0, sizeof(oValues.apTextures));
  memset(oValues.aTransforms, 0, sizeof(oValues.aTransforms));
  memset(&oValues.oViewport, 0, sizeof(oValues.oViewport));
  memset(&oValues.oMaterial, 0, sizeof(oValues.oMaterial));
  memset(oValues.aClipPlanes, 0, sizeof(oValues.aClipPlanes));
  oValues.uiVertexShader = 0;
  oValues.uiPixelShader = 0;
  memset(oValues.aVertexShaderConstants, 0, sizeof(oValues.aVertexShaderConstants));
  memset(oValues.aPixelShaderConstants, 0, sizeof(oValues.aPixelShaderConstants));
  memset(oValues.aStreams, 0, sizeof(oValues.aStreams));
  oValues.pIndices = nullptr;
  oValues.uiBaseVertexIndex = 0;
  memset(aRenderStates, 0, sizeof(aRenderStates));
  memset(aTextureStageStates, 0, sizeof(aTextureStageStates));
  memset(aTextures, 0, sizeof(aTextures));
  memset(aTransforms, 0, sizeof(aTransforms));
  bViewport = bMaterial = false;
  memset(aClipPlanes, 0, sizeof(aClipPlanes));
  bVertexShader = bPixelShader = false;
  memset(aVertexShaderConstants, 0, sizeof(aVertexShaderConstants));
  memset(aPixelShaderConstants, 0, sizeof(aPixelShaderConstants));
  memset(aStreams, 0, sizeof(aStreams));
  bIndices = false;
}

// Binding null to every slot gives back the references the block took by capture or recording. The
// device's own bindings hold separate references and are not affected.
StateBlock::~StateBlock()
{
  for (IDirect3DBaseTexture8*& rTexture : oValues.apTextures) BindTexture(rTexture, nullptr);
  for (StreamSlot& rStream : oValues.aStreams) BindStream(rStream, nullptr, 0);
  BindIndices(oValues.pIndices, nullptr);
}

// Returns the one mask entry of this light and adds it with both flags off if needed. Setting a
// light and then enabling it during a recording therefore ends in a single entry with both flags
// on.
StateBlock::LightMask& StateBlock::MaskLight(DWORD a_uiIndex)
{
  for (LightMask& rMask : aLightMasks)
    if (rMask.uiIndex == a_uiIndex) return rMask;
  aLightMasks.push_back(LightMask{a_uiIndex, false, false});
  return aLightMasks.back();
}

// The caller receives a counted reference and must release it.
HRESULT GetDeviceInterface(Device* a_pDevice, IDirect3DDevice8** a_ppDevice)
{
  if (!a_ppDevice) return D3DERR_INVALIDCALL;
  a_pDevice->Hold();
  *a_ppDevice = a_pDevice;
  return D3D_OK;
}

// Gives null for a null pointer and, through the dynamic_cast, for an interface that some other
// class implements.
Device* DeviceOf(IDirect3DDevice8* a_pDevice) { return a_pDevice ? dynamic_cast<Device*>(a_pDevice) : nullptr; }

// ---------------------------------------------------------------------------
// Creation and destruction

Device::Device(Direct3D* a_pDirect3D, UINT a_uiAdapter, D3DDEVTYPE a_eType, HWND a_hFocusWindow, DWORD a_uiBehaviour)
  : m_pDirect3D(a_pDirect3D), m_uiAdapter(a_uiAdapter), m_eDeviceType(a_eType), m_hFocusWindow(a_hFocusWindow),
    m_uiBehaviour(a_uiBehaviour), m_pBackend(&m_oRecorder)
{
  // Keeps the Direct3D object alive as long as the device; the last line of the destructor gives
  // this reference back.
  m_pDirect3D->Hold();
  // The adapter must exist, because the result of the search is dereferenced without a test.
  m_oAdapter = *FindAdapter(a_uiAdapter);
  m_oCaps = a_eType == D3DDEVTYPE_HAL ? m_oAdapter.oHALCaps : m_oAdapter.oREFCaps;
  m_oCaps.DeviceType = a_eType;
  m_oCaps.AdapterOrdinal = a_uiAdapter;
  memset(&m_oParameters, 0, sizeof(m_oParameters));
  // SetDefaultState later puts null into these slots through the Bind functions, which release the
  // old pointer. They must therefore be null before Initialise runs.
  memset(&m_oState.apTextures, 0, sizeof(m_oState.apTextures));
  memset(&m_oState.aStreams, 0, sizeof(m_oState.aStreams));
  m_oState.pIndices = nullptr;
  // A straight ramp. The factor 257 spreads 0 to 255 over the full 16 bits: 128 gives 32896 and
  // 255 gives 65535.
  for (UINT i = 0; i < 256; ++i) m_oGammaRamp.red[i] = m_oGammaRamp.green[i] = m_oGammaRamp.blue[i] = WORD(i * 257);
}

// Reset runs this too, first with the new parameters and again with the old ones if those fail.
// The surfaces must come before SetDefaultState, because the default viewport takes its size from
// the render target.
HRESULT Device::Initialise(const D3DPRESENT_PARAMETERS& a_rParameters)
{
  m_oParameters = a_rParameters;
  const D3D8Layer::AdapterScript* pAdapter = Adapter();
  // A window shows the desktop's format. Full screen, the display takes the back buffer's format
  // with its alpha bits unused, so A8R8G8B8 gives X8R8G8B8 and A1R5G5B5 gives X1R5G5B5; other
  // formats stay as they are.
  m_eDisplayFormat = a_rParameters.Windowed ? pAdapter->oDesktopMode.Format
                     : a_rParameters.BackBufferFormat == D3DFMT_A8R8G8B8 ? D3DFMT_X8R8G8B8
                     : a_rParameters.BackBufferFormat == D3DFMT_A1R5G5B5 ? D3DFMT_X1R5G5B5
                                                                          : a_rParameters.BackBufferFormat;
  HRESULT hResult = CreateImplicitSurfaces(a_rParameters);
  if (FAILED(hResult)) return hResult;
  SetDefaultState();
  return D3D_OK;
}

Device::~Device()
{
  // The recording, the bindings and the state blocks give up their resource references first,
  // while the back end and the Direct3D object still exist.
  delete m_pRecording;
  m_pRecording = nullptr;
  ClearBindings();
  for (StateBlock* pBlock : m_apStateBlocks) delete pBlock;
  for (VertexShaderRecord* pShader : m_apVertexShaders) delete pShader;
  for (PixelShaderRecord* pShader : m_apPixelShaders) delete pShader;
  ReleaseImplicitSurfaces();
  // Last: every resource has told the back end it went.
  m_pBackend = &m_oRecorder;
  // m_pBackend already points at the recorder here, so a call made through it during this delete
  // does not reach the object being destroyed.
  delete m_pOwnedBackend;
  m_pDirect3D->Drop();
}

// Keeps a back end that is already owned. The device window is preferred and the focus window is
// used when the parameters name none. If no back end can be made, m_pBackend stays on the recorder
// and the device goes on without drawing to a window.
void Device::ChooseBackend()
{
  if (m_pOwnedBackend) return;
  HWND hWindow = m_oParameters.hDeviceWindow ? m_oParameters.hDeviceWindow : m_hFocusWindow;
  m_pOwnedBackend = D3D8GL::CreateWindowBackend(this, hWindow);
  if (m_pOwnedBackend) m_pBackend = m_pOwnedBackend;
}

// Makes an offscreen back end only when none is owned, so a window's back end chosen earlier is
// kept. False means none could be made and the recorder stays in use.
bool Device::EnableDrawing()
{
  if (!m_pOwnedBackend) m_pOwnedBackend = D3D8GL::CreateOffscreenBackend(this);
  if (m_pOwnedBackend) m_pBackend = m_pOwnedBackend;
  return m_pOwnedBackend != nullptr;
}

ULONG Device::AddRef()
{
  ULONG uiRefs = Hold();
  if (LogEnabled()) LogCall("IDirect3DDevice8::AddRef", S_OK, "%u", uiRefs);
  return uiRefs;
}

ULONG Device::Release()
{
  // Logged before the drop, because the last Drop deletes the device and its members cannot be
  // read afterwards. The logged number is the count the drop will leave.
  if (LogEnabled()) LogCall("IDirect3DDevice8::Release", S_OK, "%u", m_uiRefs ? m_uiRefs - 1 : 0);
  return Drop();
}

// A count that is already 0 stays 0 instead of wrapping round. When this returns 0 for the last
// reference the device is gone, so callers must not touch a member after it.
ULONG Device::Drop()
{
  if (m_uiRefs == 0) return 0;
  ULONG uiRefs = --m_uiRefs;
  if (uiRefs == 0) delete this;
  return uiRefs;
}

// Makes the back buffers and, if asked for, the depth buffer, and on the first failure deletes
// those made so far. BackBufferCount must be at least 1, because back buffer 0 becomes the render
// target.
HRESULT Device::CreateImplicitSurfaces(const D3DPRESENT_PARAMETERS& a_rParameters)
{
  for (UINT i = 0; i < a_rParameters.BackBufferCount; ++i)
  {
    Surface* pSurface = nullptr;
    HRESULT hResult = Surface::Create(this, DeviceChild::OWN_DEVICE, a_rParameters.BackBufferWidth, a_rParameters.BackBufferHeight,
                                      a_rParameters.BackBufferFormat, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                      a_rParameters.MultiSampleType,
                                      (a_rParameters.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0, &pSurface);
    if (FAILED(hResult))
    {
      ReleaseImplicitSurfaces();
      return hResult;
    }
    m_apBackBuffers.push_back(pSurface);
  }
  if (a_rParameters.EnableAutoDepthStencil)
  {
    // The depth buffer takes the size and the multisample type of the back buffers, so that it can
    // be used together with them. Only the D16_LOCKABLE format makes it lockable.
    HRESULT hResult = Surface::Create(this, DeviceChild::OWN_DEVICE, a_rParameters.BackBufferWidth, a_rParameters.BackBufferHeight,
                                      a_rParameters.AutoDepthStencilFormat, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT,
                                      a_rParameters.MultiSampleType, a_rParameters.AutoDepthStencilFormat == D3DFMT_D16_LOCKABLE,
                                      &m_pAutoDepthStencil);
    if (FAILED(hResult))
    {
      ReleaseImplicitSurfaces();
      return hResult;
    }
  }
  // Set only after every surface exists, so a failed creation does not leave the render target
  // pointing at a deleted one.
  m_pRenderTarget = m_apBackBuffers[0];
  m_pDepthStencil = m_pAutoDepthStencil;
  return D3D_OK;
}

// Does not touch m_pRenderTarget and m_pDepthStencil, which may point at these surfaces. The
// destructor and Reset therefore call ClearBindings first.
void Device::ReleaseImplicitSurfaces()
{
  for (Surface* pSurface : m_apBackBuffers) delete pSurface;
  m_apBackBuffers.clear();
  delete m_pAutoDepthStencil;
  m_pAutoDepthStencil = nullptr;
}

// Drops every internal reference the device state holds on textures, buffers and render surfaces.
// Other states such as matrices and lights stay, and Reset relies on SetDefaultState for those.
void Device::ClearBindings()
{
  for (IDirect3DBaseTexture8*& rTexture : m_oState.apTextures) BindTexture(rTexture, nullptr);
  for (StreamSlot& rStream : m_oState.aStreams) BindStream(rStream, nullptr, 0);
  BindIndices(m_oState.pIndices, nullptr);
  if (m_pRenderTarget) m_pRenderTarget->InternalRelease();
  if (m_pDepthStencil) m_pDepthStencil->InternalRelease();
  m_pRenderTarget = nullptr;
  m_pDepthStencil = nullptr;
}

// Covers the whole render target with the full depth range. Without a target the viewport becomes
// empty.
void Device::ResetViewportToTarget()
{
  m_oState.oViewport.X = 0;
  m_oState.oViewport.Y = 0;
  m_oState.oViewport.Width = m_pRenderTarget ? m_pRenderTarget->GetImage().uiWidth : 0;
  m_oState.oViewport.Height = m_pRenderTarget ? m_pRenderTarget->GetImage().uiHeight : 0;
  m_oState.oViewport.MinZ = 0.0f;
  m_oState.oViewport.MaxZ = 1.0f;
}

// Writes m_oState itself and not the block being recorded. Initialise calls it once the surfaces
// exist.
void Device::SetDefaultState()
{
  BuildTables();
  DeviceState& rState = m_oState;
  memset(rState.aRenderStates, 0, sizeof(rState.aRenderStates));
  for (const StateDefault& rDefault : s_aRenderStateDefaults) rState.aRenderStates[rDefault.eState] = rDefault.uiValue;
  // These three depend on the device and must follow the table's loop, which would overwrite them:
  // depth testing is on only with an automatic depth buffer, vertex processing follows the
  // creation flags, and the largest point size comes from the caps as float bits.
  rState.aRenderStates[D3DRS_ZENABLE] = m_oParameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  rState.aRenderStates[D3DRS_SOFTWAREVERTEXPROCESSING] = (m_uiBehaviour & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? TRUE : FALSE;
  rState.aRenderStates[D3DRS_POINTSIZE_MAX] = FloatBits(m_oCaps.MaxPointSize);

  memset(rState.aTextureStageStates, 0, sizeof(rState.aTextureStageStates));
  for (DWORD uiStage = 0; uiStage < kMaxTextureStages; ++uiStage)
  {
    DWORD* pStage = rState.aTextureStageStates[uiStage];
    // Only stage 0 works by default. It multiplies the texture with the current colour and passes
    // on the texture's alpha, while the disabled stage 1 ends the chain.
    pStage[D3DTSS_COLOROP] = uiStage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    pStage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    pStage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    pStage[D3DTSS_ALPHAOP] = uiStage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    pStage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    pStage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage reads the texture coordinate set of its own number.
    pStage[D3DTSS_TEXCOORDINDEX] = uiStage;
    pStage[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    pStage[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    pStage[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    pStage[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    pStage[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    pStage[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    pStage[D3DTSS_MAXANISOTROPY] = 1;
    pStage[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    pStage[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    pStage[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    pStage[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }
  // The texture, stream and index slots are emptied through the Bind functions, because clearing
  // the memory would lose the references they hold.
  for (IDirect3DBaseTexture8*& rTexture : rState.apTextures) BindTexture(rTexture, nullptr);
  for (D3DMATRIX& rMatrix : rState.aTransforms) rMatrix = Identity();
  memset(&rState.oMaterial, 0, sizeof(rState.oMaterial));
  rState.aLights.clear();
  memset(rState.aClipPlanes, 0, sizeof(rState.aClipPlanes));
  rState.uiVertexShader = 0;
  rState.uiPixelShader = 0;
  memset(rState.aVertexShaderConstants, 0, sizeof(rState.aVertexShaderConstants));
  memset(rState.aPixelShaderConstants, 0, sizeof(rState.aPixelShaderConstants));
  for (StreamSlot& rStream : rState.aStreams) BindStream(rStream, nullptr, 0);
  BindIndices(rState.pIndices, nullptr);
  rState.uiBaseVertexIndex = 0;
  ResetViewportToTarget();
}

// Puts the child at the head of a doubly linked list whose links live in the children, so it needs
// no memory. The child must not be in a list already, since its old links are overwritten.
void Device::AddChild(DeviceChild* a_pChild)
{
  a_pChild->m_pPrevChild = nullptr;
  a_pChild->m_pNextChild = m_pFirstChild;
  if (m_pFirstChild) m_pFirstChild->m_pPrevChild = a_pChild;
  m_pFirstChild = a_pChild;
}

// A child without a previous link is either the head or not in the list, and the test against
// m_pFirstChild tells the two apart. The links are cleared at the end, so removing the same child
// again changes nothing.
void Device::RemoveChild(DeviceChild* a_pChild)
{
  if (a_pChild->m_pPrevChild)
    a_pChild->m_pPrevChild->m_pNextChild = a_pChild->m_pNextChild;
  else if (m_pFirstChild == a_pChild)
    m_pFirstChild = a_pChild->m_pNextChild;
  if (a_pChild->m_pNextChild) a_pChild->m_pNextChild->m_pPrevChild = a_pChild->m_pPrevChild;
  a_pChild->m_pNextChild = a_pChild->m_pPrevChild = nullptr;
}

// Compares by subtraction so that a large request cannot wrap. With a budget of 100 and 80 used, a
// request for 30 fails because 80 > 70, and one for 20 still fits. The first test keeps the
// subtraction itself from going below zero. A refused request leaves the count as it was.
bool Device::TakeVideoMemory(UINT a_uiBytes)
{
  UINT uiBudget = D3D8Layer::GetScript().uiVideoMemory;
  if (a_uiBytes > uiBudget || m_uiVideoMemoryUsed > uiBudget - a_uiBytes) return false;
  m_uiVideoMemoryUsed += a_uiBytes;
  return true;
}

// Stops at 0 if more is given back than was taken, since the unsigned count would otherwise wrap
// to a huge value and make every later TakeVideoMemory fail.
void Device::GiveVideoMemory(UINT a_uiBytes) { m_uiVideoMemoryUsed -= a_uiBytes < m_uiVideoMemoryUsed ? a_uiBytes : m_uiVideoMemoryUsed; }

UINT Device::LiveResources() const
{
  UINT uiCount = 0;
  for (DeviceChild* pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextChild) ++uiCount;
  return uiCount;
}

// ---------------------------------------------------------------------------
// Device, presentation and loss

void Device::Lose(UINT a_uiLostAnswers)
{
  // From now on Present fails until a Reset succeeds. The number says how many calls of
  // TestCooperativeLevel still answer lost; kLostUntilResettable keeps that answer until
  // MakeResettable is called.
  m_eLostState = STATE_LOST;
  m_uiLostAnswers = a_uiLostAnswers;
}

// Only prepares the loss. The next Present that is outside a scene carries it out, and a
// successful Reset before that cancels it.
void Device::LoseOnPresent(UINT a_uiLostAnswers)
{
  m_bLoseOnPresent = true;
  m_uiLostAnswersOnPresent = a_uiLostAnswers;
}

// Ends the lost stage at once, whatever number of answers is left. A device that is not lost stays
// as it is.
void Device::MakeResettable()
{
  if (m_eLostState == STATE_LOST) m_eLostState = STATE_NOTRESET;
}

// Asking moves the device on. After Lose(2) two calls answer D3DERR_DEVICELOST, and the third
// switches to STATE_NOTRESET and answers D3DERR_DEVICENOTRESET, which tells the program that it
// may call Reset. From there only Reset leads back to D3D_OK.
HRESULT Device::TestCooperativeLevel()
{
  const char* szMethod = "IDirect3DDevice8::TestCooperativeLevel";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "");
  if (m_eLostState == STATE_LOST)
  {
    // This value is tested before the countdown, so it is not used up by being asked.
    if (m_uiLostAnswers == D3D8Layer::kLostUntilResettable) D3D8_RETURN(szMethod, D3DERR_DEVICELOST, "");
    if (m_uiLostAnswers > 0)
    {
      --m_uiLostAnswers;
      D3D8_RETURN(szMethod, D3DERR_DEVICELOST, "");
    }
    m_eLostState = STATE_NOTRESET;
  }
  D3D8_RETURN(szMethod, m_eLostState == STATE_NOTRESET ? D3DERR_DEVICENOTRESET : D3D_OK, "");
}

UINT Device::GetAvailableTextureMem()
{
  UINT uiBudget = D3D8Layer::GetScript().uiVideoMemory;
  // If the budget is below what is in use, the answer is 0 and not a wrapped number. The mask
  // below then rounds down: 5500000 free bytes are reported as 5242880, which is 5 x 1048576.
  UINT uiFree = uiBudget > m_uiVideoMemoryUsed ? uiBudget - m_uiVideoMemoryUsed : 0;
  uiFree &= ~0xFFFFFu;  // whole megabytes
  if (LogEnabled()) LogCall("IDirect3DDevice8::GetAvailableTextureMem", S_OK, "-> %u", uiFree);
  return uiFree;
}

HRESULT Device::ResourceManagerDiscardBytes(DWORD a_uiBytes)
{
  D3D8_RETURN("IDirect3DDevice8::ResourceManagerDiscardBytes", D3D_OK, "%u", a_uiBytes);
}

HRESULT Device::GetDirect3D(IDirect3D8** a_ppDirect3D)
{
  const char* szMethod = "IDirect3DDevice8::GetDirect3D";
  if (!a_ppDirect3D) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  // The caller gets a reference of its own and must release it.
  m_pDirect3D->Hold();
  *a_ppDirect3D = m_pDirect3D;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* a_pCaps)
{
  const char* szMethod = "IDirect3DDevice8::GetDeviceCaps";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "");
  if (!a_pCaps) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  *a_pCaps = m_oCaps;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* a_pMode)
{
  const char* szMethod = "IDirect3DDevice8::GetDisplayMode";
  if (!a_pMode) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  // A window reports the adapter's desktop mode. Full screen the mode is put together from the
  // present parameters, and a refresh rate of 0, which stands for the default, is reported as 60.
  if (m_oParameters.Windowed)
    *a_pMode = Adapter()->oDesktopMode;
  else
  {
    a_pMode->Width = m_oParameters.BackBufferWidth;
    a_pMode->Height = m_oParameters.BackBufferHeight;
    a_pMode->RefreshRate = m_oParameters.FullScreen_RefreshRateInHz ? m_oParameters.FullScreen_RefreshRateInHz : 60;
    a_pMode->Format = m_eDisplayFormat;
  }
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* a_pParameters)
{
  const char* szMethod = "IDirect3DDevice8::GetCreationParameters";
  if (!a_pParameters) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  a_pParameters->AdapterOrdinal = m_uiAdapter;
  a_pParameters->DeviceType = m_eDeviceType;
  a_pParameters->hFocusWindow = m_hFocusWindow;
  a_pParameters->BehaviorFlags = m_uiBehaviour;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::SetCursorProperties(UINT a_uiHotSpotX, UINT a_uiHotSpotY, IDirect3DSurface8* a_pBitmap)
{
  const char* szMethod = "IDirect3DDevice8::SetCursorProperties";
  Surface* pSurface = SurfaceOf(a_pBitmap);
  // The bitmap must be an A8R8G8B8 surface of this same device, and the hot spot must lie inside
  // it: a bitmap 32 wide allows 0 to 31. Only the hot spot is stored; no reference to the bitmap
  // is kept.
  if (!pSurface || pSurface->GetOwner() != this || pSurface->m_eFormat != D3DFMT_A8R8G8B8 ||
      a_uiHotSpotX >= pSurface->GetImage().uiWidth || a_uiHotSpotY >= pSurface->GetImage().uiHeight)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %u", a_uiHotSpotX, a_uiHotSpotY);
  m_uiCursorHotSpotX = a_uiHotSpotX;
  m_uiCursorHotSpotY = a_uiHotSpotY;
  D3D8_RETURN(szMethod, D3D_OK, "%u, %u", a_uiHotSpotX, a_uiHotSpotY);
}

void Device::SetCursorPosition(UINT a_uiX, UINT a_uiY, DWORD a_uiFlags)
{
  m_oCursor = POINT{LONG(a_uiX), LONG(a_uiY)};
  if (LogEnabled()) LogCall("IDirect3DDevice8::SetCursorPosition", S_OK, "%u, %u, 0x%x", a_uiX, a_uiY, a_uiFlags);
}

// Returns the visibility from before the call, so a program can put it back later. Any value other
// than 0 shows the cursor.
BOOL Device::ShowCursor(BOOL a_bShow)
{
  BOOL bOld = m_bCursorVisible ? TRUE : FALSE;
  m_bCursorVisible = a_bShow != FALSE;
  if (LogEnabled()) LogCall("IDirect3DDevice8::ShowCursor", S_OK, "%d -> %d", int(a_bShow), int(bOld));
  return bOld;
}

// Runs in three parts. The early checks leave the surfaces and bindings alone, the middle part
// drops the bindings and looks for resources still held, and the last part swaps the surfaces.
// Failures other than a lost device or a null argument end in STATE_NOTRESET, and Present refuses
// to work until a later Reset succeeds.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* a_pParameters)
{
  const char* szMethod = "IDirect3DDevice8::Reset";
  if (HRESULT hFail = TakeFailure(szMethod))
  {
    m_eLostState = STATE_NOTRESET;
    D3D8_RETURN(szMethod, hFail, "");
  }
  // A lost device cannot be reset yet. The program has to wait until TestCooperativeLevel answers
  // D3DERR_DEVICENOTRESET.
  if (m_eLostState == STATE_LOST) D3D8_RETURN(szMethod, D3DERR_DEVICELOST, "");
  if (!a_pParameters) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  // The check works on a copy, and the caller's structure is written only after success, so a
  // refused Reset leaves it as it was.
  D3DPRESENT_PARAMETERS oParameters = *a_pParameters;
  if (FAILED(m_pDirect3D->CheckPresentParameters(m_uiAdapter, m_eDeviceType, oParameters)))
  {
    m_eLostState = STATE_NOTRESET;
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%ux%u", a_pParameters->BackBufferWidth, a_pParameters->BackBufferHeight);
  }

  // All state goes; default-pool resources of the program and references to
  // the implicit buffers must have been released first.
  m_bInScene = false;
  // From here on the recording and the bindings are gone even if the Reset is refused further
  // down.
  delete m_pRecording;
  m_pRecording = nullptr;
  ClearBindings();
  // Looked for after ClearBindings, so that the device's own bindings are not what makes it
  // refuse. The child list shows default-pool resources, and PublicRefs shows whether the program
  // still holds one of the implicit surfaces.
  bool bHeld = false;
  for (DeviceChild* pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextChild)
    if (pChild->m_ePool == D3DPOOL_DEFAULT) bHeld = true;
  for (Surface* pSurface : m_apBackBuffers)
    if (pSurface->PublicRefs()) bHeld = true;
  if (m_pAutoDepthStencil && m_pAutoDepthStencil->PublicRefs()) bHeld = true;
  if (bHeld)
  {
    m_eLostState = STATE_NOTRESET;
    // ClearBindings set both pointers to null, but the implicit surfaces still exist on this path,
    // so they become the targets again.
    m_pRenderTarget = m_apBackBuffers.empty() ? nullptr : m_apBackBuffers[0];
    m_pDepthStencil = m_pAutoDepthStencil;
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%ux%u (default-pool resources alive)", oParameters.BackBufferWidth,
                oParameters.BackBufferHeight);
  }

  ReleaseImplicitSurfaces();
  // Saved now, because Initialise overwrites m_oParameters before it can fail.
  D3DPRESENT_PARAMETERS oOld = m_oParameters;
  HRESULT hResult = Initialise(oParameters);
  if (FAILED(hResult))
  {
    // Back to the old buffers so that the device stays whole.
    Initialise(oOld);
    m_eLostState = STATE_NOTRESET;
    D3D8_RETURN(szMethod, hResult, "%ux%u", oParameters.BackBufferWidth, oParameters.BackBufferHeight);
  }
  m_eLostState = STATE_OPERATIONAL;
  // A loss prepared by LoseOnPresent does not outlive a successful Reset.
  m_bLoseOnPresent = false;
  *a_pParameters = oParameters;
  // Told last, when the new surfaces, parameters and default state are in place for the back end
  // to read.
  m_pBackend->Reset(this);
  D3D8_RETURN(szMethod, D3D_OK, "%ux%u", oParameters.BackBufferWidth, oParameters.BackBufferHeight);
}

HRESULT Device::Present(const RECT* a_pSourceRect, const RECT* a_pDestRect, HWND a_hDestWindow, const RGNDATA* a_pDirtyRegion)
{
  const char* szMethod = "IDirect3DDevice8::Present";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "");
  // The scene must have been ended. This comes before the prepared loss, so a refused call does
  // not use it up.
  if (m_bInScene) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  // The loss takes effect within this same call: Lose changes the state, and the next test answers
  // D3DERR_DEVICELOST without counting or showing the frame.
  if (m_bLoseOnPresent)
  {
    m_bLoseOnPresent = false;
    Lose(m_uiLostAnswersOnPresent);
  }
  if (m_eLostState != STATE_OPERATIONAL) D3D8_RETURN(szMethod, D3DERR_DEVICELOST, "");
  ++m_uiPresents;
  m_pBackend->Present(this);
  D3D8_RETURN(szMethod, D3D_OK, "%u", m_uiPresents);
}

HRESULT Device::GetBackBuffer(UINT a_uiBackBuffer, D3DBACKBUFFER_TYPE a_eType, IDirect3DSurface8** a_ppBackBuffer)
{
  const char* szMethod = "IDirect3DDevice8::GetBackBuffer";
  // Nulled before the first possible failure, so a caller that ignores the result does not go on
  // with an old pointer.
  if (a_ppBackBuffer) *a_ppBackBuffer = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%u, %d", a_uiBackBuffer, int(a_eType));
  if (!a_ppBackBuffer || a_uiBackBuffer >= m_apBackBuffers.size())
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %d", a_uiBackBuffer, int(a_eType));
  // The reference belongs to the caller. Until it is released, PublicRefs makes Reset refuse.
  m_apBackBuffers[a_uiBackBuffer]->AddRef();
  *a_ppBackBuffer = m_apBackBuffers[a_uiBackBuffer];
  D3D8_RETURN(szMethod, D3D_OK, "%u, %d", a_uiBackBuffer, int(a_eType));
}

void Device::SetGammaRamp(DWORD a_uiFlags, const D3DGAMMARAMP* a_pRamp)
{
  // A null ramp changes neither the ramp nor the flags, but the call is still logged, with zeros
  // for the ramp's ends.
  if (a_pRamp)
  {
    m_oGammaRamp = *a_pRamp;
    m_uiGammaFlags = a_uiFlags;
  }
  if (LogEnabled())
    LogCall("IDirect3DDevice8::SetGammaRamp", S_OK, "0x%x, %u..%u", a_uiFlags, a_pRamp ? a_pRamp->red[0] : 0,
            a_pRamp ? a_pRamp->red[255] : 0);
}

void Device::GetGammaRamp(D3DGAMMARAMP* a_pRamp)
{
  if (a_pRamp) *a_pRamp = m_oGammaRamp;
  if (LogEnabled()) LogCall("IDirect3DDevice8::GetGammaRamp", S_OK, "");
}

// ---------------------------------------------------------------------------
// Resources

HRESULT Device::CreateTexture(UINT a_uiWidth, UINT a_uiHeight, UINT a_uiLevels, DWORD a_uiUsage, D3DFORMAT a_eFormat,
                              D3DPOOL a_ePool, IDirect3DTexture8** a_ppTexture)
{
  // The create methods share one order: refuse a null out pointer, set the result to null, take a
  // failure meant for this method, and only then build. With a valid out pointer a call that fails
  // early therefore leaves null. ARGS lets all returns log the same arguments and is undefined at
  // the end because each method has its own.
  const char* szMethod = "IDirect3DDevice8::CreateTexture";
#define ARGS "%u, %u, %u, 0x%x, %s, %d", a_uiWidth, a_uiHeight, a_uiLevels, a_uiUsage, D3D8Format::Name(a_eFormat), int(a_ePool)
  if (!a_ppTexture) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  *a_ppTexture = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  // Create fills a pointer of the class type, while the caller expects one of the interface type.
  // The local variable is needed because the conversion happens on assignment, not through the
  // double pointer.
  Texture* pTexture = nullptr;
  HRESULT hResult = Texture::Create(this, a_uiWidth, a_uiHeight, a_uiLevels, a_uiUsage, a_eFormat, a_ePool, &pTexture);
  *a_ppTexture = pTexture;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::CreateVolumeTexture(UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth, UINT a_uiLevels, DWORD a_uiUsage,
                                    D3DFORMAT a_eFormat, D3DPOOL a_ePool, IDirect3DVolumeTexture8** a_ppTexture)
{
  const char* szMethod = "IDirect3DDevice8::CreateVolumeTexture";
#define ARGS "%u, %u, %u, %u, 0x%x, %s, %d", a_uiWidth, a_uiHeight, a_uiDepth, a_uiLevels, a_uiUsage, D3D8Format::Name(a_eFormat), \
             int(a_ePool)
  if (!a_ppTexture) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  *a_ppTexture = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  VolumeTexture* pTexture = nullptr;
  HRESULT hResult =
      VolumeTexture::Create(this, a_uiWidth, a_uiHeight, a_uiDepth, a_uiLevels, a_uiUsage, a_eFormat, a_ePool, &pTexture);
  *a_ppTexture = pTexture;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::CreateCubeTexture(UINT a_uiEdge, UINT a_uiLevels, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool,
                                  IDirect3DCubeTexture8** a_ppTexture)
{
  const char* szMethod = "IDirect3DDevice8::CreateCubeTexture";
#define ARGS "%u, %u, 0x%x, %s, %d", a_uiEdge, a_uiLevels, a_uiUsage, D3D8Format::Name(a_eFormat), int(a_ePool)
  if (!a_ppTexture) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  *a_ppTexture = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  CubeTexture* pTexture = nullptr;
  HRESULT hResult = CubeTexture::Create(this, a_uiEdge, a_uiLevels, a_uiUsage, a_eFormat, a_ePool, &pTexture);
  *a_ppTexture = pTexture;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::CreateVertexBuffer(UINT a_uiLength, DWORD a_uiUsage, DWORD a_uiFVF, D3DPOOL a_ePool,
                                   IDirect3DVertexBuffer8** a_ppBuffer)
{
  const char* szMethod = "IDirect3DDevice8::CreateVertexBuffer";
#define ARGS "%u, 0x%x, 0x%x, %d", a_uiLength, a_uiUsage, a_uiFVF, int(a_ePool)
  if (!a_ppBuffer) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  *a_ppBuffer = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  // Length, usage and pool are not checked here; that is left to VertexBuffer::Create, whose
  // result is passed on.
  VertexBuffer* pBuffer = nullptr;
  HRESULT hResult = VertexBuffer::Create(this, a_uiLength, a_uiUsage, a_uiFVF, a_ePool, &pBuffer);
  *a_ppBuffer = pBuffer;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::CreateIndexBuffer(UINT a_uiLength, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool,
                                  IDirect3DIndexBuffer8** a_ppBuffer)
{
  const char* szMethod = "IDirect3DDevice8::CreateIndexBuffer";
#define ARGS "%u, 0x%x, %s, %d", a_uiLength, a_uiUsage, D3D8Format::Name(a_eFormat), int(a_ePool)
  if (!a_ppBuffer) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  *a_ppBuffer = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  // As with vertex buffers, the arguments go to IndexBuffer::Create unchecked and its result
  // decides the answer.
  IndexBuffer* pBuffer = nullptr;
  HRESULT hResult = IndexBuffer::Create(this, a_uiLength, a_uiUsage, a_eFormat, a_ePool, &pBuffer);
  *a_ppBuffer = pBuffer;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::CreateRenderTarget(UINT a_uiWidth, UINT a_uiHeight, D3DFORMAT a_eFormat, D3DMULTISAMPLE_TYPE a_eMultiSample,
                                   BOOL a_bLockable, IDirect3DSurface8** a_ppSurface)
{
  const char* szMethod = "IDirect3DDevice8::CreateRenderTarget";
#define ARGS "%u, %u, %s, %d, %d", a_uiWidth, a_uiHeight, D3D8Format::Name(a_eFormat), int(a_eMultiSample), int(a_bLockable)
  if (!a_ppSurface) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  *a_ppSurface = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  const D3D8Layer::AdapterScript* pAdapter = Adapter();
  // No multisampling is accepted on every adapter; any other type must be in the adapter's list.
  bool bMultiSample = a_eMultiSample == D3DMULTISAMPLE_NONE ||
                      std::find(pAdapter->aMultiSampleTypes.begin(), pAdapter->aMultiSampleTypes.end(), a_eMultiSample) !=
                          pAdapter->aMultiSampleTypes.end();
  // A lockable target cannot be multisampled. The format test asks the adapter whether it can
  // render to this format, and every answer other than D3D_OK refuses the call.
  if (a_uiWidth == 0 || a_uiHeight == 0 || !bMultiSample || (a_bLockable && a_eMultiSample != D3DMULTISAMPLE_NONE) ||
      CheckFormat(*pAdapter, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, a_eFormat) != D3D_OK)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  Surface* pSurface = nullptr;
  // OWN_PROGRAM marks a surface the program holds, in contrast to the OWN_DEVICE surfaces the
  // device makes and deletes itself.
  HRESULT hResult = Surface::Create(this, DeviceChild::OWN_PROGRAM, a_uiWidth, a_uiHeight, a_eFormat, D3DUSAGE_RENDERTARGET,
                                    D3DPOOL_DEFAULT, a_eMultiSample, a_bLockable != FALSE, &pSurface);
  *a_ppSurface = pSurface;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::CreateDepthStencilSurface(UINT a_uiWidth, UINT a_uiHeight, D3DFORMAT a_eFormat, D3DMULTISAMPLE_TYPE a_eMultiSample,
                                          IDirect3DSurface8** a_ppSurface)
{
  const char* szMethod = "IDirect3DDevice8::CreateDepthStencilSurface";
#define ARGS "%u, %u, %s, %d", a_uiWidth, a_uiHeight, D3D8Format::Name(a_eFormat), int(a_eMultiSample)
  if (!a_ppSurface) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  *a_ppSurface = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  const D3D8Layer::AdapterScript* pAdapter = Adapter();
  bool bMultiSample = a_eMultiSample == D3DMULTISAMPLE_NONE ||
                      std::find(pAdapter->aMultiSampleTypes.begin(), pAdapter->aMultiSampleTypes.end(), a_eMultiSample) !=
                          pAdapter->aMultiSampleTypes.end();
  // The same tests as for a render target, asked for depth use. There is no lockable argument: the
  // format alone decides, and only D16_LOCKABLE gives a lockable surface.
  if (a_uiWidth == 0 || a_uiHeight == 0 || !bMultiSample ||
      CheckFormat(*pAdapter, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, a_eFormat) != D3D_OK)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  Surface* pSurface = nullptr;
  HRESULT hResult = Surface::Create(this, DeviceChild::OWN_PROGRAM, a_uiWidth, a_uiHeight, a_eFormat, D3DUSAGE_DEPTHSTENCIL,
                                    D3DPOOL_DEFAULT, a_eMultiSample, a_eFormat == D3DFMT_D16_LOCKABLE, &pSurface);
  *a_ppSurface = pSurface;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::CreateImageSurface(UINT a_uiWidth, UINT a_uiHeight, D3DFORMAT a_eFormat, IDirect3DSurface8** a_ppSurface)
{
  const char* szMethod = "IDirect3DDevice8::CreateImageSurface";
#define ARGS "%u, %u, %s", a_uiWidth, a_uiHeight, D3D8Format::Name(a_eFormat)
  if (!a_ppSurface) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  *a_ppSurface = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  // The adapter is not asked, as it is for render targets: any known format that is not a depth
  // format will do. The surface is made in system memory, lockable and without multisampling.
  if (a_uiWidth == 0 || a_uiHeight == 0 || !D3D8Format::IsKnown(a_eFormat) || D3D8Format::IsDepth(a_eFormat))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  Surface* pSurface = nullptr;
  HRESULT hResult = Surface::Create(this, DeviceChild::OWN_PROGRAM, a_uiWidth, a_uiHeight, a_eFormat, 0, D3DPOOL_SYSTEMMEM,
                                    D3DMULTISAMPLE_NONE, true, &pSurface);
  *a_ppSurface = pSurface;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::SetRenderTarget(IDirect3DSurface8* a_pRenderTarget, IDirect3DSurface8* a_pDepthStencil)
{
  const char* szMethod = "IDirect3DDevice8::SetRenderTarget";
#define ARGS "%p, %p", static_cast<void*>(a_pRenderTarget), static_cast<void*>(a_pDepthStencil)
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  // The two null arguments differ in meaning. A null render target keeps the current one, while a
  // null depth buffer removes the current one.
  Surface* pTarget = a_pRenderTarget ? SurfaceOf(a_pRenderTarget) : m_pRenderTarget;
  Surface* pDepth = SurfaceOf(a_pDepthStencil);
  if (!pTarget || pTarget->GetOwner() != this || !(pTarget->m_uiUsage & D3DUSAGE_RENDERTARGET))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  // A depth buffer must cover the target in both directions. A target of 640x480 accepts a depth
  // buffer of 800x600 and refuses one of 1024x400. All tests come before the first change, so a
  // refused call keeps the old pair.
  if (a_pDepthStencil)
  {
    if (!pDepth || pDepth->GetOwner() != this || !(pDepth->m_uiUsage & D3DUSAGE_DEPTHSTENCIL) ||
        pDepth->GetImage().uiWidth < pTarget->GetImage().uiWidth || pDepth->GetImage().uiHeight < pTarget->GetImage().uiHeight)
      D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  }
  // The new references are taken before the old ones are dropped, since either surface may be the
  // one already bound.
  pTarget->InternalAddRef();
  if (pDepth) pDepth->InternalAddRef();
  if (m_pRenderTarget) m_pRenderTarget->InternalRelease();
  if (m_pDepthStencil) m_pDepthStencil->InternalRelease();
  // Worked out before the pointer is overwritten. Only a change of target resets the viewport, so
  // a call that swaps just the depth buffer keeps the program's own viewport.
  bool bNewTarget = pTarget != m_pRenderTarget;
  m_pRenderTarget = pTarget;
  m_pDepthStencil = pDepth;
  if (bNewTarget) ResetViewportToTarget();
  D3D8_RETURN(szMethod, D3D_OK, ARGS);
#undef ARGS
}

HRESULT Device::GetRenderTarget(IDirect3DSurface8** a_ppRenderTarget)
{
  const char* szMethod = "IDirect3DDevice8::GetRenderTarget";
  if (a_ppRenderTarget) *a_ppRenderTarget = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "");
  if (!a_ppRenderTarget || !m_pRenderTarget) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  m_pRenderTarget->AddRef();
  *a_ppRenderTarget = m_pRenderTarget;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** a_ppDepthStencil)
{
  const char* szMethod = "IDirect3DDevice8::GetDepthStencilSurface";
  if (a_ppDepthStencil) *a_ppDepthStencil = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "");
  if (!a_ppDepthStencil) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  // Having no depth buffer is a normal state and gets its own answer, different from the one for a
  // bad argument. The out pointer is already null here.
  if (!m_pDepthStencil) D3D8_RETURN(szMethod, D3DERR_NOTFOUND, "");
  m_pDepthStencil->AddRef();
  *a_ppDepthStencil = m_pDepthStencil;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

// ---------------------------------------------------------------------------
// Scene and fixed-function state

HRESULT Device::BeginScene()
{
  const char* szMethod = "IDirect3DDevice8::BeginScene";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "");
  // Scenes do not nest: a second BeginScene fails until EndScene has run. Present fails in between
  // too.
  if (m_bInScene) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  m_bInScene = true;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::EndScene()
{
  const char* szMethod = "IDirect3DDevice8::EndScene";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "");
  if (!m_bInScene) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  m_bInScene = false;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE a_eState, const D3DMATRIX* a_pMatrix)
{
  const char* szMethod = "IDirect3DDevice8::SetTransform";
  int iSlot = TransformSlot(a_eState);
  if (iSlot < 0 || !a_pMatrix) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%d, %g %g %g %g %g %g", int(a_eState), MATRIX_ARGS(a_pMatrix));
  // The setters share this pattern. The value is written through Target(), and while a block is
  // recorded its mask entry is set as well. Applying a block copies marked entries only, so a new
  // setter that leaves out the mask would have its value ignored.
  Target().aTransforms[iSlot] = *a_pMatrix;
  if (m_pRecording) m_pRecording->aTransforms[iSlot] = true;
  D3D8_RETURN(szMethod, D3D_OK, "%d, %g %g %g %g %g %g", int(a_eState), MATRIX_ARGS(a_pMatrix));
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE a_eState, D3DMATRIX* a_pMatrix)
{
  const char* szMethod = "IDirect3DDevice8::GetTransform";
  // Like the other getters this reads m_oState directly and not Target(), so the answer is the
  // device's state even while a block is being recorded.
  int iSlot = TransformSlot(a_eState);
  if (iSlot < 0 || !a_pMatrix) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%d", int(a_eState));
  *a_pMatrix = m_oState.aTransforms[iSlot];
  D3D8_RETURN(szMethod, D3D_OK, "%d", int(a_eState));
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE a_eState, const D3DMATRIX* a_pMatrix)
{
  const char* szMethod = "IDirect3DDevice8::MultiplyTransform";
  int iSlot = TransformSlot(a_eState);
  if (iSlot < 0 || !a_pMatrix) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%d", int(a_eState));
  // The given matrix times the current one.
  D3DMATRIX& rCurrent = Target().aTransforms[iSlot];
  // Collected apart, because each element needs a whole column of the old matrix and writing in
  // place would destroy values that later rows still read.
  D3DMATRIX oResult;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      oResult.m[r][c] = a_pMatrix->m[r][0] * rCurrent.m[0][c] + a_pMatrix->m[r][1] * rCurrent.m[1][c] +
                        a_pMatrix->m[r][2] * rCurrent.m[2][c] + a_pMatrix->m[r][3] * rCurrent.m[3][c];
  rCurrent = oResult;
  if (m_pRecording) m_pRecording->aTransforms[iSlot] = true;
  D3D8_RETURN(szMethod, D3D_OK, "%d", int(a_eState));
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* a_pViewport)
{
  const char* szMethod = "IDirect3DDevice8::SetViewport";
#define ARGS "%u, %u, %u, %u, %g, %g", a_pViewport ? a_pViewport->X : 0, a_pViewport ? a_pViewport->Y : 0, \
             a_pViewport ? a_pViewport->Width : 0, a_pViewport ? a_pViewport->Height : 0, a_pViewport ? a_pViewport->MinZ : 0.0f, \
             a_pViewport ? a_pViewport->MaxZ : 0.0f
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  if (!a_pViewport || !m_pRenderTarget) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  const Image& rTarget = m_pRenderTarget->GetImage();
  // X and Y are tested first so that the subtractions cannot wrap. On a target 640 wide, X = 600
  // allows a width of up to 40. The depth limits are written as negated comparisons, because a NaN
  // makes every comparison false and is refused this way.
  if (a_pViewport->Width == 0 || a_pViewport->Height == 0 || a_pViewport->X >= rTarget.uiWidth ||
      a_pViewport->Y >= rTarget.uiHeight || a_pViewport->Width > rTarget.uiWidth - a_pViewport->X ||
      a_pViewport->Height > rTarget.uiHeight - a_pViewport->Y || !(a_pViewport->MinZ >= 0.0f) || !(a_pViewport->MaxZ <= 1.0f) ||
      !(a_pViewport->MinZ <= a_pViewport->MaxZ))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  Target().oViewport = *a_pViewport;
  if (m_pRecording) m_pRecording->bViewport = true;
  D3D8_RETURN(szMethod, D3D_OK, ARGS);
#undef ARGS
}

HRESULT Device::GetViewport(D3DVIEWPORT8* a_pViewport)
{
  const char* szMethod = "IDirect3DDevice8::GetViewport";
  if (!a_pViewport) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  *a_pViewport = m_oState.oViewport;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* a_pMaterial)
{
  const char* szMethod = "IDirect3DDevice8::SetMaterial";
  if (!a_pMaterial) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  Target().oMaterial = *a_pMaterial;
  if (m_pRecording) m_pRecording->bMaterial = true;
  D3D8_RETURN(szMethod, D3D_OK, "%g %g %g %g", a_pMaterial->Diffuse.r, a_pMaterial->Diffuse.g, a_pMaterial->Diffuse.b,
              a_pMaterial->Diffuse.a);
}

HRESULT Device::GetMaterial(D3DMATERIAL8* a_pMaterial)
{
  const char* szMethod = "IDirect3DDevice8::GetMaterial";
  if (!a_pMaterial) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  *a_pMaterial = m_oState.oMaterial;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::SetLight(DWORD a_uiIndex, const D3DLIGHT8* a_pLight)
{
  const char* szMethod = "IDirect3DDevice8::SetLight";
  // Only the type is checked, from point through spot to directional; the other fields are stored
  // as given.
  if (!a_pLight || a_pLight->Type < D3DLIGHT_POINT || a_pLight->Type > D3DLIGHT_DIRECTIONAL)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiIndex);
  // Changes the light's values and leaves its enabled flag alone, so a light added here stays off
  // until LightEnable.
  Target().TouchLight(a_uiIndex).oLight = *a_pLight;
  if (m_pRecording) m_pRecording->MaskLight(a_uiIndex).bLight = true;
  D3D8_RETURN(szMethod, D3D_OK, "%u, %d", a_uiIndex, int(a_pLight->Type));
}

HRESULT Device::GetLight(DWORD a_uiIndex, D3DLIGHT8* a_pLight)
{
  const char* szMethod = "IDirect3DDevice8::GetLight";
  // Unlike the setters this does not add a light, so an index that was neither set nor enabled is
  // an invalid call.
  LightSlot* pSlot = m_oState.FindLight(a_uiIndex);
  if (!a_pLight || !pSlot) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiIndex);
  *a_pLight = pSlot->oLight;
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiIndex);
}

HRESULT Device::LightEnable(DWORD a_uiIndex, BOOL a_bEnable)
{
  const char* szMethod = "IDirect3DDevice8::LightEnable";
  // An index that was never set gets the default light. The flag is stored as exactly TRUE or
  // FALSE, so GetLightEnable returns one of these for any value given here.
  Target().TouchLight(a_uiIndex).bEnabled = a_bEnable ? TRUE : FALSE;
  if (m_pRecording) m_pRecording->MaskLight(a_uiIndex).bEnable = true;
  D3D8_RETURN(szMethod, D3D_OK, "%u, %d", a_uiIndex, int(a_bEnable));
}

HRESULT Device::GetLightEnable(DWORD a_uiIndex, BOOL* a_pEnable)
{
  const char* szMethod = "IDirect3DDevice8::GetLightEnable";
  LightSlot* pSlot = m_oState.FindLight(a_uiIndex);
  if (!a_pEnable || !pSlot) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiIndex);
  *a_pEnable = pSlot->bEnabled;
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiIndex);
}

HRESULT Device::SetClipPlane(DWORD a_uiIndex, const float* a_pPlane)
{
  const char* szMethod = "IDirect3DDevice8::SetClipPlane";
  // Both limits are needed: the caps say what the program was promised, and kMaxClipPlanes keeps
  // the index inside the array whatever the caps claim.
  if (!a_pPlane || a_uiIndex >= m_oCaps.MaxUserClipPlanes || a_uiIndex >= kMaxClipPlanes)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiIndex);
  memcpy(Target().aClipPlanes[a_uiIndex], a_pPlane, 4 * sizeof(float));
  if (m_pRecording) m_pRecording->aClipPlanes[a_uiIndex] = true;
  D3D8_RETURN(szMethod, D3D_OK, "%u, %g %g %g %g", a_uiIndex, a_pPlane[0], a_pPlane[1], a_pPlane[2], a_pPlane[3]);
}

HRESULT Device::GetClipPlane(DWORD a_uiIndex, float* a_pPlane)
{
  const char* szMethod = "IDirect3DDevice8::GetClipPlane";
  if (!a_pPlane || a_uiIndex >= m_oCaps.MaxUserClipPlanes || a_uiIndex >= kMaxClipPlanes)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiIndex);
  memcpy(a_pPlane, m_oState.aClipPlanes[a_uiIndex], 4 * sizeof(float));
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiIndex);
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE a_eState, DWORD a_uiValue)
{
  const char* szMethod = "IDirect3DDevice8::SetRenderState";
  // Only the number of the state is checked. The value is stored unchanged, also when it fits none
  // of the state's enumerated values.
  if (!IsRenderState(a_eState)) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%d, %u", int(a_eState), a_uiValue);
  Target().aRenderStates[a_eState] = a_uiValue;
  if (m_pRecording) m_pRecording->aRenderStates[a_eState] = true;
  D3D8_RETURN(szMethod, D3D_OK, "%d, %u", int(a_eState), a_uiValue);
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE a_eState, DWORD* a_pValue)
{
  const char* szMethod = "IDirect3DDevice8::GetRenderState";
  if (!a_pValue || !IsRenderState(a_eState)) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%d", int(a_eState));
  *a_pValue = m_oState.aRenderStates[a_eState];
  D3D8_RETURN(szMethod, D3D_OK, "%d -> %u", int(a_eState), *a_pValue);
}

// ---------------------------------------------------------------------------
// State blocks

StateBlock* Device::FindStateBlock(DWORD a_uiToken)
{
  // Tokens are list positions plus one, so 0 is never valid and the first block has token 1. A
  // deleted block leaves null in its place, so callers treat its token like an unknown one.
  return (a_uiToken > 0 && a_uiToken <= m_apStateBlocks.size()) ? m_apStateBlocks[a_uiToken - 1] : nullptr;
}

// Chooses what a block from CreateStateBlock covers. It sets masks only; CaptureInto must follow
// to fill in the values. Recorded blocks do not come through here, as the setters mark those one
// by one.
void Device::MaskAll(StateBlock& a_rBlock, D3DSTATEBLOCKTYPE a_eType)
{
  bool bAll = a_eType == D3DSBT_ALL;
  bool bPixel = bAll || a_eType == D3DSBT_PIXELSTATE;
  bool bVertex = bAll || a_eType == D3DSBT_VERTEXSTATE;
  BuildTables();
  if (bAll)
  {
    for (UINT i = 0; i < kRenderStateSlots; ++i) a_rBlock.aRenderStates[i] = s_abValidRenderState[i];
  }
  else
  {
    if (bPixel)
      for (D3DRENDERSTATETYPE eState : s_aPixelRenderStates) a_rBlock.aRenderStates[eState] = true;
    if (bVertex)
      for (D3DRENDERSTATETYPE eState : s_aVertexRenderStates) a_rBlock.aRenderStates[eState] = true;
  }
  // The loop also passes over numbers that are no stage state and leaves their mask as it was. The
  // coordinate index and the transform flags follow bVertex, the rest follow bPixel, and for
  // D3DSBT_ALL both are true.
  for (DWORD uiStage = 0; uiStage < kMaxTextureStages; ++uiStage)
    for (DWORD uiType = D3DTSS_COLOROP; uiType <= D3DTSS_RESULTARG; ++uiType)
      if (IsTextureStageState(uiStage, D3DTEXTURESTAGESTATETYPE(uiType)))
        a_rBlock.aTextureStageStates[uiStage][uiType] = IsVertexTextureStageState(uiType) ? bVertex : bPixel;
  if (bVertex)
  {
    // Only lights known to the device at this moment are covered. A light added later is not part
    // of the block, even when it is captured again.
    for (const LightSlot& rSlot : m_oState.aLights)
    {
      StateBlock::LightMask& rMask = a_rBlock.MaskLight(rSlot.uiIndex);
      rMask.bLight = rMask.bEnable = true;
    }
    a_rBlock.bVertexShader = true;
    for (bool& rConstant : a_rBlock.aVertexShaderConstants) rConstant = true;
  }
  if (bPixel)
  {
    a_rBlock.bPixelShader = true;
    for (bool& rConstant : a_rBlock.aPixelShaderConstants) rConstant = true;
  }
  // Textures, matrices, viewport, material, clip planes and vertex and index buffers belong only
  // to a block of all states. The pixel and vertex kinds leave them untouched when applied.
  if (bAll)
  {
    for (bool& rTexture : a_rBlock.aTextures) rTexture = true;
    for (bool& rTransform : a_rBlock.aTransforms) rTransform = true;
    a_rBlock.bViewport = a_rBlock.bMaterial = true;
    for (bool& rPlane : a_rBlock.aClipPlanes) rPlane = true;
    for (bool& rStream : a_rBlock.aStreams) rStream = true;
    a_rBlock.bIndices = true;
  }
}

namespace {

// Copies what the block's masks select from one state to the other: the
// device's state into the block (capture) or the block's into the device's
// (apply). Bound resources change their references.
void CopyMaskedState(const StateBlock& a_rBlock, DeviceState& a_rFrom, DeviceState& a_rTo)
{
  // The block passed in supplies only the masks here; its values take part as one of the two
  // states.
  for (UINT i = 0; i < kRenderStateSlots; ++i)
    if (a_rBlock.aRenderStates[i]) a_rTo.aRenderStates[i] = a_rFrom.aRenderStates[i];
  for (UINT s = 0; s < kMaxTextureStages; ++s)
  {
    for (UINT t = 0; t < kTextureStageStateSlots; ++t)
      if (a_rBlock.aTextureStageStates[s][t]) a_rTo.aTextureStageStates[s][t] = a_rFrom.aTextureStageStates[s][t];
    // Goes through BindTexture so that both states hold a reference of their own. The block can
    // then be deleted without taking a texture away from the device.
    if (a_rBlock.aTextures[s]) BindTexture(a_rTo.apTextures[s], a_rFrom.apTextures[s]);
  }
  for (UINT i = 0; i < kTransformSlots; ++i)
    if (a_rBlock.aTransforms[i]) a_rTo.aTransforms[i] = a_rFrom.aTransforms[i];
  if (a_rBlock.bViewport) a_rTo.oViewport = a_rFrom.oViewport;
  if (a_rBlock.bMaterial) a_rTo.oMaterial = a_rFrom.oMaterial;
  for (const StateBlock::LightMask& rMask : a_rBlock.aLightMasks)
  {
    // TouchLight may move the lights of a_rTo, but pFrom stays valid because the two states are
    // different objects. A light missing in the source is skipped, and the target keeps its own.
    const LightSlot* pFrom = a_rFrom.FindLight(rMask.uiIndex);
    if (!pFrom) continue;
    LightSlot& rSlot = a_rTo.TouchLight(rMask.uiIndex);
    if (rMask.bLight) rSlot.oLight = pFrom->oLight;
    if (rMask.bEnable) rSlot.bEnabled = pFrom->bEnabled;
  }
  for (UINT i = 0; i < kMaxClipPlanes; ++i)
    if (a_rBlock.aClipPlanes[i]) memcpy(a_rTo.aClipPlanes[i], a_rFrom.aClipPlanes[i], sizeof(a_rTo.aClipPlanes[i]));
  // Only the handle is copied. Constants inside the shader's declaration are not loaded as
  // SetVertexShader does; the constants come from the block's own masks below.
  if (a_rBlock.bVertexShader) a_rTo.uiVertexShader = a_rFrom.uiVertexShader;
  if (a_rBlock.bPixelShader) a_rTo.uiPixelShader = a_rFrom.uiPixelShader;
  // A shader constant is four floats, hence 16 bytes.
  for (UINT i = 0; i < kMaxVertexShaderConstants; ++i)
    if (a_rBlock.aVertexShaderConstants[i]) memcpy(a_rTo.aVertexShaderConstants[i], a_rFrom.aVertexShaderConstants[i], 16);
  for (UINT i = 0; i < kMaxPixelShaderConstants; ++i)
    if (a_rBlock.aPixelShaderConstants[i]) memcpy(a_rTo.aPixelShaderConstants[i], a_rFrom.aPixelShaderConstants[i], 16);
  for (UINT i = 0; i < kMaxStreams; ++i)
    if (a_rBlock.aStreams[i]) BindStream(a_rTo.aStreams[i], a_rFrom.aStreams[i].pBuffer, a_rFrom.aStreams[i].uiStride);
  // One flag covers the buffer and the base vertex index, because SetIndices sets them together.
  if (a_rBlock.bIndices)
  {
    BindIndices(a_rTo.pIndices, a_rFrom.pIndices);
    a_rTo.uiBaseVertexIndex = a_rFrom.uiBaseVertexIndex;
  }
}

}  // namespace

// Reads the device under the masks the block already has. Capturing again refreshes the same set
// of states and never widens it.
void Device::CaptureInto(StateBlock& a_rBlock)
{
  CopyMaskedState(a_rBlock, m_oState, a_rBlock.oValues);
}

// The opposite direction: states the block does not mask keep the device's current values.
void Device::ApplyFrom(StateBlock& a_rBlock)
{
  CopyMaskedState(a_rBlock, a_rBlock.oValues, m_oState);
}

HRESULT Device::BeginStateBlock()
{
  const char* szMethod = "IDirect3DDevice8::BeginStateBlock";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "");
  // Recordings do not nest. Applying, capturing, deleting and creating blocks are refused as well
  // until EndStateBlock.
  if (m_pRecording) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  m_pRecording = new StateBlock();
  if (!m_pRecording) D3D8_RETURN(szMethod, E_OUTOFMEMORY, "");
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::EndStateBlock(DWORD* a_pToken)
{
  const char* szMethod = "IDirect3DDevice8::EndStateBlock";
  if (!m_pRecording || !a_pToken) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  // Ownership passes from m_pRecording to the list, and clearing the pointer ends the recording.
  // The token is the new size of the list, which FindStateBlock turns back into a position by
  // subtracting one.
  m_apStateBlocks.push_back(m_pRecording);
  m_pRecording = nullptr;
  *a_pToken = DWORD(m_apStateBlocks.size());
  D3D8_RETURN(szMethod, D3D_OK, "-> %u", *a_pToken);
}

HRESULT Device::ApplyStateBlock(DWORD a_uiToken)
{
  const char* szMethod = "IDirect3DDevice8::ApplyStateBlock";
  StateBlock* pBlock = FindStateBlock(a_uiToken);
  if (!pBlock || m_pRecording) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiToken);
  ApplyFrom(*pBlock);
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiToken);
}

HRESULT Device::CaptureStateBlock(DWORD a_uiToken)
{
  const char* szMethod = "IDirect3DDevice8::CaptureStateBlock";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%u", a_uiToken);
  StateBlock* pBlock = FindStateBlock(a_uiToken);
  if (!pBlock || m_pRecording) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiToken);
  CaptureInto(*pBlock);
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiToken);
}

HRESULT Device::DeleteStateBlock(DWORD a_uiToken)
{
  const char* szMethod = "IDirect3DDevice8::DeleteStateBlock";
  StateBlock* pBlock = FindStateBlock(a_uiToken);
  if (!pBlock || m_pRecording) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiToken);
  // The place in the list is set to null and not erased, because erasing would shift the blocks
  // behind it. After token 2 of 3 is deleted, token 3 still finds its block and a new block gets
  // token 4.
  delete pBlock;
  m_apStateBlocks[a_uiToken - 1] = nullptr;
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiToken);
}

HRESULT Device::CreateStateBlock(D3DSTATEBLOCKTYPE a_eType, DWORD* a_pToken)
{
  const char* szMethod = "IDirect3DDevice8::CreateStateBlock";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%d", int(a_eType));
  if (!a_pToken || m_pRecording || a_eType < D3DSBT_ALL || a_eType > D3DSBT_VERTEXSTATE)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%d", int(a_eType));
  StateBlock* pBlock = new StateBlock();
  if (!pBlock) D3D8_RETURN(szMethod, E_OUTOFMEMORY, "%d", int(a_eType));
  // The masks must be set first, since CaptureInto copies only what they select.
  MaskAll(*pBlock, a_eType);
  CaptureInto(*pBlock);
  m_apStateBlocks.push_back(pBlock);
  *a_pToken = DWORD(m_apStateBlocks.size());
  D3D8_RETURN(szMethod, D3D_OK, "%d -> %u", int(a_eType), *a_pToken);
}

// ---------------------------------------------------------------------------
// Textures

HRESULT Device::GetTexture(DWORD a_uiStage, IDirect3DBaseTexture8** a_ppTexture)
{
  const char* szMethod = "IDirect3DDevice8::GetTexture";
  if (!a_ppTexture || a_uiStage >= kMaxTextureStages) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiStage);
  *a_ppTexture = m_oState.apTextures[a_uiStage];
  // The caller gets its own reference. A stage without a texture succeeds with null.
  if (*a_ppTexture) (*a_ppTexture)->AddRef();
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiStage);
}

HRESULT Device::SetTexture(DWORD a_uiStage, IDirect3DBaseTexture8* a_pTexture)
{
  const char* szMethod = "IDirect3DDevice8::SetTexture";
  DeviceChild* pChild = ChildOf(a_pTexture);
  // Null is allowed and unbinds the stage. Anything else must be a resource that belongs to this
  // device.
  if (a_uiStage >= kMaxTextureStages || (a_pTexture && (!pChild || pChild->GetOwner() != this)))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %p", a_uiStage, static_cast<void*>(a_pTexture));
  BindTexture(Target().apTextures[a_uiStage], a_pTexture);
  if (m_pRecording) m_pRecording->aTextures[a_uiStage] = true;
  D3D8_RETURN(szMethod, D3D_OK, "%u, %p", a_uiStage, static_cast<void*>(a_pTexture));
}

HRESULT Device::GetTextureStageState(DWORD a_uiStage, D3DTEXTURESTAGESTATETYPE a_eType, DWORD* a_pValue)
{
  const char* szMethod = "IDirect3DDevice8::GetTextureStageState";
  if (!a_pValue || !IsTextureStageState(a_uiStage, a_eType))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %d", a_uiStage, int(a_eType));
  *a_pValue = m_oState.aTextureStageStates[a_uiStage][a_eType];
  D3D8_RETURN(szMethod, D3D_OK, "%u, %d -> %u", a_uiStage, int(a_eType), *a_pValue);
}

HRESULT Device::SetTextureStageState(DWORD a_uiStage, D3DTEXTURESTAGESTATETYPE a_eType, DWORD a_uiValue)
{
  const char* szMethod = "IDirect3DDevice8::SetTextureStageState";
  if (!IsTextureStageState(a_uiStage, a_eType))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %d, %u", a_uiStage, int(a_eType), a_uiValue);
  Target().aTextureStageStates[a_uiStage][a_eType] = a_uiValue;
  if (m_pRecording) m_pRecording->aTextureStageStates[a_uiStage][a_eType] = true;
  D3D8_RETURN(szMethod, D3D_OK, "%u, %d, %u", a_uiStage, int(a_eType), a_uiValue);
}

// Reports one pass for any combination of states; the current state is not looked at.
HRESULT Device::ValidateDevice(DWORD* a_pPasses)
{
  const char* szMethod = "IDirect3DDevice8::ValidateDevice";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "");
  if (!a_pPasses) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  *a_pPasses = 1;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

// ---------------------------------------------------------------------------
// Shaders

VertexShaderRecord* Device::FindVertexShader(DWORD a_uiHandle)
{
  // Vertex shader handles are odd and start at 3, so position 0 has handle 3 and position 1 has
  // handle 5. Vertex format codes leave the lowest bit clear, which lets SetVertexShader tell the
  // two apart. The test for less than 3 keeps handle 1 from wrapping in the subtraction.
  if (!(a_uiHandle & 1) || a_uiHandle < 3) return nullptr;
  DWORD uiSlot = (a_uiHandle - 3) / 2;
  return uiSlot < m_apVertexShaders.size() ? m_apVertexShaders[uiSlot] : nullptr;
}

PixelShaderRecord* Device::FindPixelShader(DWORD a_uiHandle)
{
  // Pixel shader handles are positions plus one, without gaps, because 0 alone has a special
  // meaning: no pixel shader.
  return (a_uiHandle > 0 && a_uiHandle <= m_apPixelShaders.size()) ? m_apPixelShaders[a_uiHandle - 1] : nullptr;
}

HRESULT Device::CreateVertexShader(const DWORD* a_pDeclaration, const DWORD* a_pFunction, DWORD* a_pHandle, DWORD a_uiUsage)
{
  const char* szMethod = "IDirect3DDevice8::CreateVertexShader";
#define ARGS "%p, %p, 0x%x", static_cast<const void*>(a_pDeclaration), static_cast<const void*>(a_pFunction), a_uiUsage
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  if (!a_pDeclaration || !a_pHandle) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  // Malformed declarations and programs are refused.
  UINT uiMaxConstant = m_oCaps.MaxVertexShaderConst < kMaxVertexShaderConstants ? m_oCaps.MaxVertexShaderConst : kMaxVertexShaderConstants;
  D3D8ShaderCode::Declaration oDeclaration;
  // Neither token array comes with a length, so the decoder also finds out how many tokens there
  // are; the copies below depend on these counts. A null function is allowed and leaves just a
  // declaration.
  if (!D3D8ShaderCode::DecodeDeclaration(a_pDeclaration, D3D8ShaderCode::kMaxDeclarationTokens, a_pFunction != nullptr, uiMaxConstant,
                                         &oDeclaration))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  D3D8ShaderCode::Program oProgram;
  if (a_pFunction && !D3D8ShaderCode::DecodeProgram(a_pFunction, D3D8ShaderCode::kMaxProgramTokens, D3D8ShaderCode::KIND_VERTEX, &oProgram))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  UINT uiDeclaration = oDeclaration.uiTokenCount, uiFunction = oProgram.uiTokenCount;
  DWORD uiStreamMask = oDeclaration.uiStreamMask;
  if (a_pFunction)
  {
    // Programs beyond the hardware's version run only with software vertex processing.
    bool bSoftware = (m_uiBehaviour & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ||
                     ((m_uiBehaviour & D3DCREATE_MIXED_VERTEXPROCESSING) && (a_uiUsage & D3DUSAGE_SOFTWAREPROCESSING));
    // The low word of the first token is the version, 0x0101 for 1.1. On hardware with 0x0100 such
    // a program is refused unless the device uses software vertex processing, or a mixed device
    // gets it with the software usage flag.
    if (!bSoftware && (a_pFunction[0] & 0xFFFF) > (m_oCaps.VertexShaderVersion & 0xFFFF))
      D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  }
  VertexShaderRecord* pShader = new VertexShaderRecord();
  if (!pShader) D3D8_RETURN(szMethod, E_OUTOFMEMORY, ARGS);
  // The copies and the list can run out of memory, which comes back as a result code instead of an
  // exception. Adding to the list is the last step that can fail, so after a failure the record is
  // not in the list and can be deleted below.
  HRESULT hMemory = D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
    pShader->oDeclaration.assign(a_pDeclaration, a_pDeclaration + uiDeclaration);
    if (a_pFunction) pShader->oFunction.assign(a_pFunction, a_pFunction + uiFunction);
    m_apVertexShaders.push_back(pShader);
    return D3D_OK;
  });
  if (FAILED(hMemory))
  {
    delete pShader;
    D3D8_RETURN(szMethod, hMemory, ARGS);
  }
  pShader->uiStreamMask = uiStreamMask;
  pShader->uiUsage = a_uiUsage;
  *a_pHandle = DWORD(m_apVertexShaders.size() - 1) * 2 + 3;
  D3D8_RETURN(szMethod, D3D_OK, ARGS);
#undef ARGS
}

HRESULT Device::SetVertexShader(DWORD a_uiHandle)
{
  const char* szMethod = "IDirect3DDevice8::SetVertexShader";
  VertexShaderRecord* pShader = FindVertexShader(a_uiHandle);
  // An even handle is a vertex format code and is stored without a look-up. An odd one must name a
  // living shader.
  if ((a_uiHandle & 1) && !pShader) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "0x%x", a_uiHandle);
  Target().uiVertexShader = a_uiHandle;
  if (m_pRecording)
    m_pRecording->bVertexShader = true;
  else if (pShader)
  {
    // Constants of the declaration load when the shader is set.
    const SysVector<DWORD>& rTokens = pShader->oDeclaration;
    // Walks the declaration token by token, and a token with data after it must be skipped
    // together with that data, or the data would be read as tokens. The end token is tested before
    // the type.
    for (size_t i = 0; i < rTokens.size();)
    {
      DWORD uiToken = rTokens[i];
      DWORD uiType = uiToken >> D3DVSD_TOKENTYPESHIFT;
      if (uiToken == D3DVSD_END()) break;
      if (uiType == D3DVSD_TOKEN_CONSTMEM)
      {
        DWORD uiCount = (uiToken & D3DVSD_CONSTCOUNTMASK) >> D3DVSD_CONSTCOUNTSHIFT;
        DWORD uiRegister = uiToken & D3DVSD_CONSTADDRESSMASK;
        // The copy stops at the last constant register and at the end of the tokens, so a count
        // that is too large writes and reads nothing beyond them.
        for (DWORD c = 0; c < uiCount && uiRegister + c < kMaxVertexShaderConstants && i + 1 + c * 4 + 3 < rTokens.size(); ++c)
          memcpy(m_oState.aVertexShaderConstants[uiRegister + c], &rTokens[i + 1 + c * 4], 16);
        // A constant token is followed by four DWORDs for each register: with a count of 2 at
        // position 5 the next token is at 5 + 1 + 8 = 14.
        i += 1 + uiCount * 4;
      }
      else if (uiType == D3DVSD_TOKEN_EXT)
        i += 1 + ((uiToken >> 24) & 0x1F);
      else
        ++i;
    }
  }
  D3D8_RETURN(szMethod, D3D_OK, "0x%x", a_uiHandle);
}

HRESULT Device::GetVertexShader(DWORD* a_pHandle)
{
  const char* szMethod = "IDirect3DDevice8::GetVertexShader";
  if (!a_pHandle) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  *a_pHandle = m_oState.uiVertexShader;
  D3D8_RETURN(szMethod, D3D_OK, "-> 0x%x", *a_pHandle);
}

HRESULT Device::DeleteVertexShader(DWORD a_uiHandle)
{
  const char* szMethod = "IDirect3DDevice8::DeleteVertexShader";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "0x%x", a_uiHandle);
  VertexShaderRecord* pShader = FindVertexShader(a_uiHandle);
  if (!pShader) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "0x%x", a_uiHandle);
  delete pShader;
  // Null keeps the place taken, so the handles of other shaders stay right and this one is not
  // given out again.
  m_apVertexShaders[(a_uiHandle - 3) / 2] = nullptr;
  D3D8_RETURN(szMethod, D3D_OK, "0x%x", a_uiHandle);
}

HRESULT Device::SetVertexShaderConstant(DWORD a_uiRegister, const void* a_pData, DWORD a_uiCount)
{
  const char* szMethod = "IDirect3DDevice8::SetVertexShaderConstant";
  DWORD uiMax = m_oCaps.MaxVertexShaderConst < kMaxVertexShaderConstants ? m_oCaps.MaxVertexShaderConst : kMaxVertexShaderConstants;
  // The count is compared with what is left after the first register, so the sum cannot wrap. With
  // 96 registers a start at 90 allows 6 and refuses 7.
  if (!a_pData || a_uiRegister >= uiMax || a_uiCount > uiMax - a_uiRegister)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %u", a_uiRegister, a_uiCount);
  memcpy(Target().aVertexShaderConstants[a_uiRegister], a_pData, size_t(a_uiCount) * 16);
  // Each register has its own mask, so a recorded block restores exactly the registers that were
  // written.
  if (m_pRecording)
    for (DWORD i = 0; i < a_uiCount; ++i) m_pRecording->aVertexShaderConstants[a_uiRegister + i] = true;
  const float* pFloats = static_cast<const float*>(a_pData);
  D3D8_RETURN(szMethod, D3D_OK, "%u, %u, %g %g %g %g", a_uiRegister, a_uiCount, pFloats[0], pFloats[1], pFloats[2], pFloats[3]);
}

HRESULT Device::GetVertexShaderConstant(DWORD a_uiRegister, void* a_pData, DWORD a_uiCount)
{
  const char* szMethod = "IDirect3DDevice8::GetVertexShaderConstant";
  DWORD uiMax = m_oCaps.MaxVertexShaderConst < kMaxVertexShaderConstants ? m_oCaps.MaxVertexShaderConst : kMaxVertexShaderConstants;
  if (!a_pData || a_uiRegister >= uiMax || a_uiCount > uiMax - a_uiRegister)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %u", a_uiRegister, a_uiCount);
  memcpy(a_pData, m_oState.aVertexShaderConstants[a_uiRegister], size_t(a_uiCount) * 16);
  D3D8_RETURN(szMethod, D3D_OK, "%u, %u", a_uiRegister, a_uiCount);
}

HRESULT Device::GetVertexShaderDeclaration(DWORD a_uiHandle, void* a_pData, DWORD* a_pSize)
{
  const char* szMethod = "IDirect3DDevice8::GetVertexShaderDeclaration";
  VertexShaderRecord* pShader = FindVertexShader(a_uiHandle);
  if (!pShader) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "0x%x", a_uiHandle);
  D3D8_RETURN(szMethod, CopyTokens(pShader->oDeclaration, a_pData, a_pSize), "0x%x", a_uiHandle);
}

HRESULT Device::GetVertexShaderFunction(DWORD a_uiHandle, void* a_pData, DWORD* a_pSize)
{
  const char* szMethod = "IDirect3DDevice8::GetVertexShaderFunction";
  VertexShaderRecord* pShader = FindVertexShader(a_uiHandle);
  if (!pShader) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "0x%x", a_uiHandle);
  // A shader created without a program has no function tokens, and the size reported is 0.
  D3D8_RETURN(szMethod, CopyTokens(pShader->oFunction, a_pData, a_pSize), "0x%x", a_uiHandle);
}

HRESULT Device::SetStreamSource(UINT a_uiStream, IDirect3DVertexBuffer8* a_pBuffer, UINT a_uiStride)
{
  const char* szMethod = "IDirect3DDevice8::SetStreamSource";
  VertexBuffer* pBuffer = VertexBufferOf(a_pBuffer);
  // A null buffer is allowed and empties the stream. The stream number has to fit both the array
  // and the caps, and a stride equal to the caps' limit is still accepted.
  if (a_uiStream >= kMaxStreams || a_uiStream >= m_oCaps.MaxStreams || (a_pBuffer && (!pBuffer || pBuffer->GetOwner() != this)) ||
      a_uiStride > m_oCaps.MaxStreamStride)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %p, %u", a_uiStream, static_cast<void*>(a_pBuffer), a_uiStride);
  BindStream(Target().aStreams[a_uiStream], pBuffer, a_uiStride);
  if (m_pRecording) m_pRecording->aStreams[a_uiStream] = true;
  D3D8_RETURN(szMethod, D3D_OK, "%u, %p, %u", a_uiStream, static_cast<void*>(a_pBuffer), a_uiStride);
}

HRESULT Device::GetStreamSource(UINT a_uiStream, IDirect3DVertexBuffer8** a_ppBuffer, UINT* a_pStride)
{
  const char* szMethod = "IDirect3DDevice8::GetStreamSource";
  if (!a_ppBuffer || !a_pStride || a_uiStream >= kMaxStreams) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiStream);
  *a_ppBuffer = m_oState.aStreams[a_uiStream].pBuffer;
  *a_pStride = m_oState.aStreams[a_uiStream].uiStride;
  // The buffer comes with a reference for the caller; an empty stream gives null and still
  // succeeds.
  if (*a_ppBuffer) (*a_ppBuffer)->AddRef();
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiStream);
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* a_pBuffer, UINT a_uiBaseVertexIndex)
{
  const char* szMethod = "IDirect3DDevice8::SetIndices";
  IndexBuffer* pBuffer = IndexBufferOf(a_pBuffer);
  if (a_pBuffer && (!pBuffer || pBuffer->GetOwner() != this))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%p, %u", static_cast<void*>(a_pBuffer), a_uiBaseVertexIndex);
  // Taken once, so the buffer and its base index land in the same state, be it the device's or
  // that of a recorded block.
  DeviceState& rState = Target();
  BindIndices(rState.pIndices, pBuffer);
  rState.uiBaseVertexIndex = a_uiBaseVertexIndex;
  if (m_pRecording) m_pRecording->bIndices = true;
  D3D8_RETURN(szMethod, D3D_OK, "%p, %u", static_cast<void*>(a_pBuffer), a_uiBaseVertexIndex);
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer8** a_ppBuffer, UINT* a_pBaseVertexIndex)
{
  const char* szMethod = "IDirect3DDevice8::GetIndices";
  if (!a_ppBuffer || !a_pBaseVertexIndex) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  *a_ppBuffer = m_oState.pIndices;
  *a_pBaseVertexIndex = m_oState.uiBaseVertexIndex;
  if (*a_ppBuffer) (*a_ppBuffer)->AddRef();
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Device::CreatePixelShader(const DWORD* a_pFunction, DWORD* a_pHandle)
{
  const char* szMethod = "IDirect3DDevice8::CreatePixelShader";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%p", static_cast<const void*>(a_pFunction));
  if (!a_pFunction || !a_pHandle) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%p", static_cast<const void*>(a_pFunction));
  D3D8ShaderCode::Program oProgram;
  // The program is decoded before its version is compared with the caps. There is no software path
  // as for vertex shaders, so a version above the caps is always refused.
  if (!D3D8ShaderCode::DecodeProgram(a_pFunction, D3D8ShaderCode::kMaxProgramTokens, D3D8ShaderCode::KIND_PIXEL, &oProgram) ||
      (a_pFunction[0] & 0xFFFF) > (m_oCaps.PixelShaderVersion & 0xFFFF))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%p", static_cast<const void*>(a_pFunction));
  PixelShaderRecord* pShader = new PixelShaderRecord();
  if (!pShader) D3D8_RETURN(szMethod, E_OUTOFMEMORY, "%p", static_cast<const void*>(a_pFunction));
  // As for vertex shaders, the list is extended last, so a record that failed is in no list and
  // can be deleted.
  HRESULT hMemory = D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
    pShader->oFunction.assign(a_pFunction, a_pFunction + oProgram.uiTokenCount);
    m_apPixelShaders.push_back(pShader);
    return D3D_OK;
  });
  if (FAILED(hMemory))
  {
    delete pShader;
    D3D8_RETURN(szMethod, hMemory, "%p", static_cast<const void*>(a_pFunction));
  }
  *a_pHandle = DWORD(m_apPixelShaders.size());
  D3D8_RETURN(szMethod, D3D_OK, "%p -> %u", static_cast<const void*>(a_pFunction), *a_pHandle);
}

HRESULT Device::SetPixelShader(DWORD a_uiHandle)
{
  const char* szMethod = "IDirect3DDevice8::SetPixelShader";
  // Handle 0 turns pixel shaders off and needs no look-up.
  if (a_uiHandle && !FindPixelShader(a_uiHandle)) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiHandle);
  Target().uiPixelShader = a_uiHandle;
  if (m_pRecording) m_pRecording->bPixelShader = true;
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiHandle);
}

HRESULT Device::GetPixelShader(DWORD* a_pHandle)
{
  const char* szMethod = "IDirect3DDevice8::GetPixelShader";
  if (!a_pHandle) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  *a_pHandle = m_oState.uiPixelShader;
  D3D8_RETURN(szMethod, D3D_OK, "-> %u", *a_pHandle);
}

HRESULT Device::DeletePixelShader(DWORD a_uiHandle)
{
  const char* szMethod = "IDirect3DDevice8::DeletePixelShader";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%u", a_uiHandle);
  PixelShaderRecord* pShader = FindPixelShader(a_uiHandle);
  if (!pShader) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiHandle);
  delete pShader;
  // The place stays taken, so the handles after it keep their meaning.
  m_apPixelShaders[a_uiHandle - 1] = nullptr;
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiHandle);
}

HRESULT Device::SetPixelShaderConstant(DWORD a_uiRegister, const void* a_pData, DWORD a_uiCount)
{
  const char* szMethod = "IDirect3DDevice8::SetPixelShaderConstant";
  // Only the array sets the limit here; the caps are not asked as they are for vertex constants.
  // The subtraction keeps the test from wrapping.
  if (!a_pData || a_uiRegister >= kMaxPixelShaderConstants || a_uiCount > kMaxPixelShaderConstants - a_uiRegister)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %u", a_uiRegister, a_uiCount);
  memcpy(Target().aPixelShaderConstants[a_uiRegister], a_pData, size_t(a_uiCount) * 16);
  if (m_pRecording)
    for (DWORD i = 0; i < a_uiCount; ++i) m_pRecording->aPixelShaderConstants[a_uiRegister + i] = true;
  const float* pFloats = static_cast<const float*>(a_pData);
  D3D8_RETURN(szMethod, D3D_OK, "%u, %u, %g %g %g %g", a_uiRegister, a_uiCount, pFloats[0], pFloats[1], pFloats[2], pFloats[3]);
}

HRESULT Device::GetPixelShaderConstant(DWORD a_uiRegister, void* a_pData, DWORD a_uiCount)
{
  const char* szMethod = "IDirect3DDevice8::GetPixelShaderConstant";
  if (!a_pData || a_uiRegister >= kMaxPixelShaderConstants || a_uiCount > kMaxPixelShaderConstants - a_uiRegister)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %u", a_uiRegister, a_uiCount);
  memcpy(a_pData, m_oState.aPixelShaderConstants[a_uiRegister], size_t(a_uiCount) * 16);
  D3D8_RETURN(szMethod, D3D_OK, "%u, %u", a_uiRegister, a_uiCount);
}

HRESULT Device::GetPixelShaderFunction(DWORD a_uiHandle, void* a_pData, DWORD* a_pSize)
{
  const char* szMethod = "IDirect3DDevice8::GetPixelShaderFunction";
  PixelShaderRecord* pShader = FindPixelShader(a_uiHandle);
  if (!pShader) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiHandle);
  // With a null buffer a program first learns the size in bytes and then calls again with enough
  // room.
  D3D8_RETURN(szMethod, CopyTokens(pShader->oFunction, a_pData, a_pSize), "%u", a_uiHandle);
}

}  // namespace D3D8Impl
