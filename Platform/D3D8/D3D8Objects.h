// Objects of the Direct3D 8 stand-in (internal to the layer).
#pragma once

#include <cstdarg>
#include <cstdint>

#include "D3D8/D3D8.h"
#include "D3D8/D3D8DrawBackend.h"
#include "D3D8/D3D8Format.h"
#include "D3D8/D3D8Layer.h"
#include "D3D8/D3D8Memory.h"

namespace D3D8Impl {

using D3D8Memory::SysObject;
using D3D8Memory::SysVector;
using D3D8Layer::kMaxPixelShaderConstants;
using D3D8Layer::kMaxStreams;
using D3D8Layer::kMaxTextureStages;
using D3D8Layer::kMaxVertexShaderConstants;
using D3D8Layer::kRenderStateSlots;
using D3D8Layer::kTextureStageStateSlots;

// ---------------------------------------------------------------------------
// Call log and scripted failures (D3D8Layer.cpp)

bool LogEnabled();
// The attribute lets the compiler check the values from the fourth parameter on against the format
// in the third. D3D8_RETURN passes its variable arguments straight on, so each use needs at least
// a format string.
void LogCall(const char* a_szMethod, HRESULT a_hResult, const char* a_szFormat, ...) __attribute__((format(printf, 3, 4)));
// The failure scripted for the method's next call, or S_OK.
HRESULT TakeFailure(const char* a_szMethod);
// This switch and the four after it belong to the process, not to a device: changing one affects
// all devices at once.
UINT DrawLimit();
bool CaptureDrawData();
bool KeepDrawRecords();
bool KeepPresentedFrames();
bool ClearPixelByPixel();

// Logs the call and hands the result back.
#define D3D8_RETURN(method, result, ...)                         \
  do                                                             \
  {                                                              \
    HRESULT hReturn_ = (result);                                 \
    if (::D3D8Impl::LogEnabled()) ::D3D8Impl::LogCall(method, hReturn_, __VA_ARGS__); \
    return hReturn_;                                             \
  } while (0)

// ---------------------------------------------------------------------------
// Adapter script (D3D8Direct3D.cpp)

const D3D8Layer::AdapterScript* FindAdapter(UINT a_uiAdapter);
bool IsDisplayFormat(const D3D8Layer::AdapterScript& a_rAdapter, D3DFORMAT a_eFormat);
HRESULT CheckFormat(const D3D8Layer::AdapterScript& a_rAdapter, DWORD a_uiUsage, D3DRESOURCETYPE a_eType, D3DFORMAT a_eFormat);

class Device;
class Direct3D;

// ---------------------------------------------------------------------------
// Memory of one image: a level of a texture, a face level of a cube texture,
// a level of a volume texture, or a surface.

struct Image
{
  // The defaults describe an image without memory: unknown format, no size, null bits.
  D3DFORMAT eFormat = D3DFMT_UNKNOWN;
  UINT uiWidth = 0;
  UINT uiHeight = 0;
  UINT uiDepth = 1;
  // Bytes from one row to the next. Step through rows with it rather than with width times pixel
  // size.
  UINT uiPitch = 0;
  UINT uiSlicePitch = 0;
  UINT uiSize = 0;
  // May lag behind a pending clear, so read it through Bits(). Image has no destructor and a copy
  // shares this pointer, so the memory must be given back with Free, and once.
  BYTE* pBits = nullptr;
  bool bLocked = false;
  bool bReadOnlyLock = false;
  UINT uiChanges = 0;  // writes by the program (unlocks and copies), for a GPU cache
  // A clear of the whole image that is not in the memory yet: the bits of
  // uiClearMask take those of uiClearValue in every pixel of uiClearBytes
  // bytes. Bits() writes it, so an image nothing reads is never filled.
  bool bClearPending = false;
  // With 4-byte pixels, value 0xAABBCCDD and mask 0xFFFFFF00, a pixel 0x11223344 becomes
  // 0xAABBCC44. The three clear fields mean something only while bClearPending is set.
  UINT uiClearBytes = 0;
  DWORD uiClearValue = 0;
  // A mask lets partial clears wait together: one of 0xFFFFFF00 followed by one of 0x000000FF
  // covers the whole pixel.
  DWORD uiClearMask = 0;

  bool Allocate(D3DFORMAT a_eFormat, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth);  // zero-filled
  void Free();
  // The memory, with a pending clear written into it first. Whatever reads
  // or writes the memory takes it from here.
  BYTE* Bits();
  // Clears the whole image when its memory is next used; a clear still
  // pending is merged into it.
  void ClearLater(UINT a_uiBytes, DWORD a_uiValue, DWORD a_uiMask);
};

// Locks part of an image (whole when a_pRect is null).
HRESULT LockImage(Image& a_rImage, const RECT* a_pRect, D3DLOCKED_RECT* a_pLocked);
HRESULT LockImageBox(Image& a_rImage, const D3DBOX* a_pBox, D3DLOCKED_BOX* a_pLocked);
// Levels, face levels and surfaces that the program may lock.
bool IsLockablePool(D3DPOOL a_ePool, DWORD a_uiUsage);

// ---------------------------------------------------------------------------
// Reference counting of everything a device makes. Program references keep
// the device alive; references held by the device (bindings, state blocks)
// keep only the object, so bound objects cannot keep their device alive.

class DeviceChild : public SysObject
{
public:
  enum Ownership
  {
    OWN_PROGRAM,    // made by the program: a resource of the device
    OWN_DEVICE,     // the implicit back buffers and depth buffer: the device owns them
    OWN_CONTAINER,  // a level of a texture: counts go to the texture
  };

  DeviceChild(Device* a_pDevice, Ownership a_eOwnership, D3DRESOURCETYPE a_eType, D3DPOOL a_ePool, DWORD a_uiUsage,
              D3DFORMAT a_eFormat);
  // Virtual, so that deleting through a DeviceChild pointer also runs the destructor of the
  // concrete texture, buffer or surface.
  virtual ~DeviceChild();

  // The count the program sees: AddRef and Release of the interface classes below come here.
  ULONG PublicAddRef();
  ULONG PublicRelease();
  // The count for bindings and state blocks. It is separate so that an object the program has
  // released can live on while bound, without holding its device.
  void InternalAddRef();
  void InternalRelease();
  ULONG PublicRefs() const { return m_uiPublicRefs; }

  Device* GetOwner() const { return m_pDevice; }
  // Takes the device-side memory budget for a default-pool resource.
  HRESULT ChargeVideoMemory(UINT a_uiBytes);
  // The program changed the memory (of an image of it, or of the buffer).
  void MarkChanged() { ++(m_pContainer ? m_pContainer : this)->m_uiChanges; }

  D3DRESOURCETYPE m_eType;
  D3DPOOL m_ePool;
  DWORD m_uiUsage;
  D3DFORMAT m_eFormat;
  DWORD m_uiPriority = 0;
  Ownership m_eOwnership;
  // Null unless the object is a level of a texture. MarkChanged counts on the container, so a
  // write through the surface of one level raises the texture's m_uiChanges and leaves the
  // surface's own at 0.
  DeviceChild* m_pContainer = nullptr;
  // Links of the device's list of children, which starts at its m_pFirstChild. With both
  // directions a child can be taken out without walking the list.
  DeviceChild* m_pNextChild = nullptr;
  DeviceChild* m_pPrevChild = nullptr;
  // An address can be used again after an object is freed; the serial lets a cache tell the new
  // object from the old one.
  uint64_t m_uiSerial;      // never the same for two objects of a process
  UINT m_uiChanges = 0;   // counts MarkChanged

protected:
  Device* m_pDevice;
  // Starts at 1, the reference of whoever creates the object, while the device's own count starts
  // at 0.
  ULONG m_uiPublicRefs = 1;
  ULONG m_uiInternalRefs = 0;
  // What this object holds of the device's memory budget; 0 when it was not charged.
  UINT m_uiVideoBytes = 0;
};

// A free function, because Device is only declared at this point and the inline GetDevice methods
// below could not call its members.
HRESULT GetDeviceInterface(Device* a_pDevice, IDirect3DDevice8** a_ppDevice);

// Supplies the resource methods that textures and buffers share, by joining the COM interface with
// DeviceChild. The two bases lie at different addresses in the object, so convert between their
// pointers with static_cast through the concrete class, not by reinterpreting the pointer.
template <class TInterface>
class ResourceImpl : public TInterface, public DeviceChild
{
public:
  // Everything built on this template is owned by the program; surfaces, which can also be
  // implicit buffers or texture levels, derive from DeviceChild directly.
  ResourceImpl(Device* a_pDevice, D3DRESOURCETYPE a_eType, D3DPOOL a_ePool, DWORD a_uiUsage, D3DFORMAT a_eFormat)
    : DeviceChild(a_pDevice, OWN_PROGRAM, a_eType, a_ePool, a_uiUsage, a_eFormat)
  {
  }

  ULONG AddRef() override { return PublicAddRef(); }
  ULONG Release() override { return PublicRelease(); }
  HRESULT GetDevice(IDirect3DDevice8** a_ppDevice) override { return GetDeviceInterface(m_pDevice, a_ppDevice); }
  DWORD SetPriority(DWORD a_uiPriority) override
  {
    DWORD uiOld = m_uiPriority;
    // Priorities matter to managed resources only; others keep 0. SetPriority(5) answers 0 both
    // times here, but GetPriority then gives 5 for a managed resource and 0 for one in another
    // pool.
    if (m_ePool == D3DPOOL_MANAGED) m_uiPriority = a_uiPriority;
    return uiOld;
  }
  DWORD GetPriority() override { return m_uiPriority; }
  // A hint to move a managed resource into video memory early; there is nothing to do for it here.
  void PreLoad() override {}
  D3DRESOURCETYPE GetType() override { return m_eType; }
};

// Adds the level count and the LOD to what resources share. Members of the base need "this->"
// here, because the base depends on the template parameter.
template <class TInterface>
class BaseTextureImpl : public ResourceImpl<TInterface>
{
public:
  using ResourceImpl<TInterface>::ResourceImpl;

  DWORD SetLOD(DWORD a_uiLOD) override
  {
    DWORD uiOld = m_uiLOD;
    // Clamps to the last level: with 4 levels, a LOD of 9 becomes 3. Outside the managed pool the
    // LOD stays 0. The level count must be at least 1 by now, as 0 - 1 would wrap to a huge LOD.
    if (this->m_ePool == D3DPOOL_MANAGED) m_uiLOD = a_uiLOD < m_uiLevels ? a_uiLOD : m_uiLevels - 1;
    return uiOld;
  }
  DWORD GetLOD() override { return m_uiLOD; }
  DWORD GetLevelCount() override { return m_uiLevels; }

protected:
  // While this is 0, GetImage of the derived classes answers null for every level.
  UINT m_uiLevels = 0;
  DWORD m_uiLOD = 0;
};

class Surface;
class Volume;

// The constructor is private and Create is the way in, since making the levels can fail and a
// constructor could not return an HRESULT.
class Texture final : public BaseTextureImpl<IDirect3DTexture8>
{
public:
  static HRESULT Create(Device* a_pDevice, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiLevels, DWORD a_uiUsage, D3DFORMAT a_eFormat,
                        D3DPOOL a_ePool, Texture** a_ppTexture);
  ~Texture() override;

  HRESULT GetLevelDesc(UINT a_uiLevel, D3DSURFACE_DESC* a_pDesc) override;
  HRESULT GetSurfaceLevel(UINT a_uiLevel, IDirect3DSurface8** a_ppSurface) override;
  HRESULT LockRect(UINT a_uiLevel, D3DLOCKED_RECT* a_pLocked, const RECT* a_pRect, DWORD a_uiFlags) override;
  HRESULT UnlockRect(UINT a_uiLevel) override;
  HRESULT AddDirtyRect(const RECT* a_pRect) override;

  // With 4 levels, 0 to 3 are accepted and 4 gives null. The pointer leads into m_aLevels and is
  // good only while that vector keeps its size.
  Image* GetImage(UINT a_uiLevel) { return a_uiLevel < m_uiLevels ? &m_aLevels[a_uiLevel] : nullptr; }
  Surface* GetSurface(UINT a_uiLevel);

private:
  Texture(Device* a_pDevice, D3DPOOL a_ePool, DWORD a_uiUsage, D3DFORMAT a_eFormat);

  // Must not be resized once a level has a surface: each surface keeps a plain pointer to its
  // Image in here.
  SysVector<Image> m_aLevels;
  SysVector<Surface*> m_apSurfaces;
};

// Six faces of square images, each face with the same number of levels, so one edge length stands
// for width and height.
class CubeTexture final : public BaseTextureImpl<IDirect3DCubeTexture8>
{
public:
  static HRESULT Create(Device* a_pDevice, UINT a_uiEdge, UINT a_uiLevels, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool,
                        CubeTexture** a_ppTexture);
  ~CubeTexture() override;

  HRESULT GetLevelDesc(UINT a_uiLevel, D3DSURFACE_DESC* a_pDesc) override;
  HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES a_eFace, UINT a_uiLevel, IDirect3DSurface8** a_ppSurface) override;
  HRESULT LockRect(D3DCUBEMAP_FACES a_eFace, UINT a_uiLevel, D3DLOCKED_RECT* a_pLocked, const RECT* a_pRect,
                   DWORD a_uiFlags) override;
  HRESULT UnlockRect(D3DCUBEMAP_FACES a_eFace, UINT a_uiLevel) override;
  HRESULT AddDirtyRect(D3DCUBEMAP_FACES a_eFace, const RECT* a_pRect) override;

  Image* GetImage(UINT a_uiFace, UINT a_uiLevel)
  {
    // With 4 levels, face 2 at level 1 is image 2 * 4 + 1 = 9 of 24. The level needs its own
    // check: face 2 at level 4 would give 12, which is level 0 of face 3.
    return (a_uiFace < 6 && a_uiLevel < m_uiLevels) ? &m_aImages[a_uiFace * m_uiLevels + a_uiLevel] : nullptr;
  }

private:
  CubeTexture(Device* a_pDevice, D3DPOOL a_ePool, DWORD a_uiUsage, D3DFORMAT a_eFormat);

  SysVector<Image> m_aImages;  // face by face, each with its levels
  SysVector<Surface*> m_apSurfaces;
};

// Like Texture, but its levels have depth, are locked by box and are handed out as volumes instead
// of surfaces.
class VolumeTexture final : public BaseTextureImpl<IDirect3DVolumeTexture8>
{
public:
  static HRESULT Create(Device* a_pDevice, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth, UINT a_uiLevels, DWORD a_uiUsage,
                        D3DFORMAT a_eFormat, D3DPOOL a_ePool, VolumeTexture** a_ppTexture);
  ~VolumeTexture() override;

  HRESULT GetLevelDesc(UINT a_uiLevel, D3DVOLUME_DESC* a_pDesc) override;
  HRESULT GetVolumeLevel(UINT a_uiLevel, IDirect3DVolume8** a_ppVolume) override;
  HRESULT LockBox(UINT a_uiLevel, D3DLOCKED_BOX* a_pLocked, const D3DBOX* a_pBox, DWORD a_uiFlags) override;
  HRESULT UnlockBox(UINT a_uiLevel) override;
  HRESULT AddDirtyBox(const D3DBOX* a_pBox) override;

  Image* GetImage(UINT a_uiLevel) { return a_uiLevel < m_uiLevels ? &m_aLevels[a_uiLevel] : nullptr; }

private:
  VolumeTexture(Device* a_pDevice, D3DPOOL a_ePool, DWORD a_uiUsage, D3DFORMAT a_eFormat);

  // Volumes point at these images, so the vector must keep its size while they exist.
  SysVector<Image> m_aLevels;
  SysVector<Volume*> m_apVolumes;
};

// Serves two cases through one image pointer: a surface with memory of its own, and a view of a
// texture level whose memory belongs to the texture. It does not use ResourceImpl because in
// Direct3D 8 a surface is not a resource interface and has no priority or PreLoad.
class Surface final : public IDirect3DSurface8, public DeviceChild
{
public:
  // A surface with memory of its own (image surface, render target, depth buffer, implicit buffers).
  static HRESULT Create(Device* a_pDevice, Ownership a_eOwnership, UINT a_uiWidth, UINT a_uiHeight, D3DFORMAT a_eFormat,
                        DWORD a_uiUsage, D3DPOOL a_ePool, D3DMULTISAMPLE_TYPE a_eMultiSample, bool a_bLockable,
                        Surface** a_ppSurface);
  // A level of a texture.
  Surface(Device* a_pDevice, DeviceChild* a_pContainer, Image* a_pImage, DWORD a_uiUsage, D3DPOOL a_ePool);
  ~Surface() override;

  ULONG AddRef() override { return PublicAddRef(); }
  ULONG Release() override { return PublicRelease(); }
  HRESULT GetDevice(IDirect3DDevice8** a_ppDevice) override { return GetDeviceInterface(m_pDevice, a_ppDevice); }
  HRESULT GetDesc(D3DSURFACE_DESC* a_pDesc) override;
  HRESULT LockRect(D3DLOCKED_RECT* a_pLocked, const RECT* a_pRect, DWORD a_uiFlags) override;
  HRESULT UnlockRect() override;

  // Valid while the surface lives or, for a texture level, while the texture does. Take the memory
  // from its Bits(), not from pBits.
  Image& GetImage() { return *m_pImage; }
  bool IsLockable() const { return m_bLockable; }
  // Null for a surface that is not part of a texture.
  DeviceChild* GetContainer() const { return m_pContainer; }
  D3DMULTISAMPLE_TYPE m_eMultiSample = D3DMULTISAMPLE_NONE;

private:
  Surface(Device* a_pDevice, Ownership a_eOwnership, D3DFORMAT a_eFormat, DWORD a_uiUsage, D3DPOOL a_ePool);

  // Used when the surface has memory of its own; for a texture level it stays empty.
  Image m_oOwnImage;
  // Points at m_oOwnImage or at an image inside the container, so the other code need not tell the
  // cases apart. As it may point into the surface itself, a surface must not be copied or moved.
  Image* m_pImage;
  bool m_bLockable = true;
};

// Exists only as a level of a volume texture: it has no image of its own, and its one constructor
// takes the container and the image.
class Volume final : public IDirect3DVolume8, public DeviceChild
{
public:
  Volume(Device* a_pDevice, DeviceChild* a_pContainer, Image* a_pImage, DWORD a_uiUsage, D3DPOOL a_ePool);

  ULONG AddRef() override { return PublicAddRef(); }
  ULONG Release() override { return PublicRelease(); }
  HRESULT GetDevice(IDirect3DDevice8** a_ppDevice) override { return GetDeviceInterface(m_pDevice, a_ppDevice); }
  HRESULT GetDesc(D3DVOLUME_DESC* a_pDesc) override;
  HRESULT LockBox(D3DLOCKED_BOX* a_pLocked, const D3DBOX* a_pBox, DWORD a_uiFlags) override;
  HRESULT UnlockBox() override;

private:
  Image* m_pImage;
};

// The bytes written to a buffer, kept as one half-open range. A single range has to span separate
// writes: bytes 0-16 and 64-80 can only be told as 0-80, which costs a larger upload but misses
// nothing.
struct BufferChanges
{
  UINT uiStart;
  UINT uiEnd;
  // The old contents no longer matter, even outside the range, so a back end may start with fresh
  // storage instead of waiting for earlier draws.
  bool bDiscarded;

  void Add(UINT a_uiStart, UINT a_uiEnd, bool a_bDiscard);
};

// What vertex and index buffers share: bytes in memory, locks and the
// record of what was written.
template <class TInterface>
class BufferImpl : public ResourceImpl<TInterface>
{
public:
  ~BufferImpl() override;

  // Hands out a pointer into the buffer's own bytes, which Data() shows as well; writes are
  // therefore visible there at once, without an upload step.
  HRESULT Lock(UINT a_uiOffset, UINT a_uiSize, BYTE** a_ppData, DWORD a_uiFlags) override;
  HRESULT Unlock() override;

  // Reads without a lock and does not touch the change record.
  const BYTE* Data() const { return m_pData; }
  UINT Length() const { return m_uiLength; }
  // Bytes written since the last call ([start, end), empty when equal), and
  // whether a lock discarded the contents meanwhile; then starts again.
  BufferChanges TakeChanges();

protected:
  // The names of Lock and Unlock in the call log (kept, not copied).
  BufferImpl(Device* a_pDevice, D3DRESOURCETYPE a_eType, D3DPOOL a_ePool, DWORD a_uiUsage, D3DFORMAT a_eFormat,
             const char* a_szLockName, const char* a_szUnlockName)
    : ResourceImpl<TInterface>(a_pDevice, a_eType, a_ePool, a_uiUsage, a_eFormat), m_szLockName(a_szLockName), m_szUnlockName(a_szUnlockName)
  {
  }

  // The arguments both kinds of buffer refuse.
  static HRESULT CheckArguments(UINT a_uiLength, DWORD a_uiUsage, D3DPOOL a_ePool);
  // The new buffer's zeroed bytes, charged to video memory; on failure the
  // buffer is released. Hands it out on success.
  template <class TBuffer>
  static HRESULT Finish(TBuffer* a_pBuffer, UINT a_uiLength, TBuffer** a_ppBuffer);

  // Null with length 0 until Finish supplies the memory.
  BYTE* m_pData = nullptr;
  UINT m_uiLength = 0;

private:
  // Lock and Unlock are shared code, but the call log and scripted failures go by interface
  // method. Each kind of buffer passes its own names, which must stay valid as long as the buffer,
  // and in the log beyond that.
  const char* m_szLockName;
  const char* m_szUnlockName;
  // A count and not a flag, because a buffer may be locked again before it is unlocked; each Lock
  // needs its own Unlock.
  UINT m_uiLocks = 0;
  // Start equals end, so a new buffer reports no bytes as written.
  BufferChanges m_oChanges = {0, 0, false};
};

class VertexBuffer final : public BufferImpl<IDirect3DVertexBuffer8>
{
public:
  static HRESULT Create(Device* a_pDevice, UINT a_uiLength, DWORD a_uiUsage, DWORD a_uiFVF, D3DPOOL a_ePool,
                        VertexBuffer** a_ppBuffer);

  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* a_pDesc) override;

private:
  VertexBuffer(Device* a_pDevice, DWORD a_uiUsage, D3DPOOL a_ePool);

  // Zero for a buffer whose vertices no FVF code describes, as with one read through a shader
  // declaration.
  DWORD m_uiFVF = 0;
};

// Needs no field for its index format: that is the m_eFormat every DeviceChild has. A vertex
// buffer has an FVF code instead.
class IndexBuffer final : public BufferImpl<IDirect3DIndexBuffer8>
{
public:
  static HRESULT Create(Device* a_pDevice, UINT a_uiLength, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool,
                        IndexBuffer** a_ppBuffer);

  HRESULT GetDesc(D3DINDEXBUFFER_DESC* a_pDesc) override;

private:
  IndexBuffer(Device* a_pDevice, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool);
};

// The object behind an interface pointer of this layer (null for another implementation).
DeviceChild* ChildOf(IDirect3DBaseTexture8* a_pTexture);
// The lookups matter wherever the program passes an interface in: test the answer for null before
// use, since the pointer may be null or belong to another implementation.
Surface* SurfaceOf(IDirect3DSurface8* a_pSurface);
VertexBuffer* VertexBufferOf(IDirect3DVertexBuffer8* a_pBuffer);
IndexBuffer* IndexBufferOf(IDirect3DIndexBuffer8* a_pBuffer);

// ---------------------------------------------------------------------------
// Device state

constexpr UINT kTransformSlots = 10 + 256;  // view, projection, texture 0-7, world 0-255
// Clip planes are enabled by the bits of one 32-bit render state, so there can be no more than 32.
constexpr UINT kMaxClipPlanes = 32;
// Direct3D's transform values are sparse (view 2, projection 3, textures from 16, world from 256);
// this packs them into the slots above. In that order, world matrix 3, value 259, goes to slot 10
// + 3 = 13.
int TransformSlot(D3DTRANSFORMSTATETYPE a_eState);

// A program may pick any DWORD as a light's index, so lights are found by searching for uiIndex
// and not by position: lights 0 and 1000 take two slots, not 1001.
struct LightSlot
{
  DWORD uiIndex;
  D3DLIGHT8 oLight;
  // Kept apart from the light's values because SetLight and LightEnable are separate calls.
  BOOL bEnabled;
};

// pBuffer carries a reference of the device. Change it through BindStream, as a plain assignment
// would leave the counts wrong.
struct StreamSlot
{
  VertexBuffer* pBuffer;
  UINT uiStride;
};

// What the program can set and a state block can hold. Device and StateBlock use the same type, so
// a setter writes to either through Device::Target. The plain members have no initialisers, so
// they must be filled before they are read.
struct DeviceState
{
  DWORD aRenderStates[kRenderStateSlots];
  DWORD aTextureStageStates[kMaxTextureStages][kTextureStageStateSlots];
  // References of the device as well; change them through BindTexture.
  IDirect3DBaseTexture8* apTextures[kMaxTextureStages];
  D3DMATRIX aTransforms[kTransformSlots];
  D3DVIEWPORT8 oViewport;
  D3DMATERIAL8 oMaterial;
  SysVector<LightSlot> aLights;
  float aClipPlanes[kMaxClipPlanes][4];
  // Either an FVF code or the handle of a vertex shader. Handles are odd (3, 5, 7 and so on) and
  // FVF codes leave the lowest bit clear, which tells them apart.
  DWORD uiVertexShader;
  // Zero when no pixel shader is set; handles start at 1.
  DWORD uiPixelShader;
  float aVertexShaderConstants[kMaxVertexShaderConstants][4];
  float aPixelShaderConstants[kMaxPixelShaderConstants][4];
  StreamSlot aStreams[kMaxStreams];
  IndexBuffer* pIndices;
  // Belongs to SetIndices in Direct3D 8, not to the draw call, so it is saved and restored along
  // with the index buffer.
  UINT uiBaseVertexIndex;

  // Points into aLights, as the result of TouchLight does. Adding another light may move the
  // slots, so do not keep either across such a call.
  LightSlot* FindLight(DWORD a_uiIndex);
  LightSlot& TouchLight(DWORD a_uiIndex);  // adds the default light when the index has none
};

// Bindings hold references of the device.
void BindTexture(IDirect3DBaseTexture8*& a_rSlot, IDirect3DBaseTexture8* a_pTexture);
void BindStream(StreamSlot& a_rSlot, VertexBuffer* a_pBuffer, UINT a_uiStride);
void BindIndices(IndexBuffer*& a_rSlot, IndexBuffer* a_pBuffer);

// A set of values with a flag beside each that tells whether it belongs to the block. A block
// recorded around a single SetRenderState has one flag set, and the other entries of oValues must
// not be applied.
struct StateBlock : public SysObject
{
  // Textures and buffers in here are held by references of the device, which the block has to
  // release when it goes.
  DeviceState oValues;
  bool aRenderStates[kRenderStateSlots];
  bool aTextureStageStates[kMaxTextureStages][kTextureStageStateSlots];
  bool aTextures[kMaxTextureStages];
  bool aTransforms[kTransformSlots];
  bool bViewport;
  bool bMaterial;
  // The light's values and its enable state have separate flags, because a block may record
  // SetLight without LightEnable or the reverse.
  struct LightMask
  {
    DWORD uiIndex;
    bool bLight;
    bool bEnable;
  };
  SysVector<LightMask> aLightMasks;
  bool aClipPlanes[kMaxClipPlanes];
  bool bVertexShader;
  bool bPixelShader;
  bool aVertexShaderConstants[kMaxVertexShaderConstants];
  bool aPixelShaderConstants[kMaxPixelShaderConstants];
  // One flag covers buffer and stride, since SetStreamSource sets both; bIndices likewise covers
  // the index buffer and the base vertex index.
  bool aStreams[kMaxStreams];
  bool bIndices;

  StateBlock();
  ~StateBlock();
  // Refers into aLightMasks, so use it before the next light is masked.
  LightMask& MaskLight(DWORD a_uiIndex);
};

// Keeps the program's own tokens, from which the OpenGL back end makes its GLSL.
struct VertexShaderRecord : public SysObject
{
  SysVector<DWORD> oDeclaration;
  // Empty for a shader made from a declaration alone, which leaves the vertices to the
  // fixed-function pipeline. VertexSource tests for this before translating.
  SysVector<DWORD> oFunction;
  // One bit for each stream the declaration reads: streams 0 and 2 give 1 | 4 = 5.
  DWORD uiStreamMask = 0;
  DWORD uiUsage = 0;
};

// Has no declaration, as a pixel shader reads no streams. Its GLSL also depends on the kinds of
// the bound textures, so one record can have several translations.
struct PixelShaderRecord : public SysObject
{
  SysVector<DWORD> oFunction;
};

// The back end of a device that draws nothing: it keeps records for tests to look at. The list is
// public because the layer's GetDraws and ClearDraws work on it directly.
class Recorder final : public D3D8DrawBackend
{
public:
  void Draw(IDirect3DDevice8* a_pDevice, const D3D8DrawRecord& a_rDraw) override;
  D3D8Layer::DrawList m_oDraws;
};

// ---------------------------------------------------------------------------
// Direct3D object and device

class Direct3D final : public IDirect3D8, public SysObject
{
public:
  ULONG AddRef() override;
  ULONG Release() override;
  UINT GetAdapterCount() override;
  HRESULT GetAdapterIdentifier(UINT a_uiAdapter, DWORD a_uiFlags, D3DADAPTER_IDENTIFIER8* a_pIdentifier) override;
  UINT GetAdapterModeCount(UINT a_uiAdapter) override;
  HRESULT EnumAdapterModes(UINT a_uiAdapter, UINT a_uiMode, D3DDISPLAYMODE* a_pMode) override;
  HRESULT GetAdapterDisplayMode(UINT a_uiAdapter, D3DDISPLAYMODE* a_pMode) override;
  HRESULT CheckDeviceType(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DFORMAT a_eDisplayFormat, D3DFORMAT a_eBackBufferFormat,
                          BOOL a_bWindowed) override;
  HRESULT CheckDeviceFormat(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DFORMAT a_eAdapterFormat, DWORD a_uiUsage,
                            D3DRESOURCETYPE a_eResourceType, D3DFORMAT a_eFormat) override;
  HRESULT CheckDeviceMultiSampleType(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DFORMAT a_eFormat, BOOL a_bWindowed,
                                     D3DMULTISAMPLE_TYPE a_eMultiSample) override;
  HRESULT CheckDepthStencilMatch(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DFORMAT a_eAdapterFormat, D3DFORMAT a_eTargetFormat,
                                 D3DFORMAT a_eDepthFormat) override;
  HRESULT GetDeviceCaps(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DCAPS8* a_pCaps) override;
  HMONITOR GetAdapterMonitor(UINT a_uiAdapter) override;
  HRESULT CreateDevice(UINT a_uiAdapter, D3DDEVTYPE a_eType, HWND a_hFocusWindow, DWORD a_uiBehaviour,
                       D3DPRESENT_PARAMETERS* a_pParameters, IDirect3DDevice8** a_ppDevice) override;

  // Checks present parameters against the adapter and fills in their defaults.
  HRESULT CheckPresentParameters(UINT a_uiAdapter, D3DDEVTYPE a_eType, D3DPRESENT_PARAMETERS& a_rParameters);

  // References of devices (not logged)
  void Hold() { ++m_uiRefs; }
  // The test for 0 keeps a surplus Drop from wrapping the count. The object may be gone on return,
  // so the caller must not touch it afterwards.
  void Drop()
  {
    if (m_uiRefs && --m_uiRefs == 0) delete this;
  }

private:
  // Private, so that objects go through their reference count and can be neither put on the stack
  // nor deleted from outside.
  ~Direct3D() override {}
  ULONG m_uiRefs = 1;
};

class Device final : public IDirect3DDevice8, public SysObject
{
public:
  // Construction cannot report a failure, so the steps that may run out of memory are left to
  // Initialise; the device is usable only after that succeeds.
  Device(Direct3D* a_pDirect3D, UINT a_uiAdapter, D3DDEVTYPE a_eType, HWND a_hFocusWindow, DWORD a_uiBehaviour);
  // Makes the implicit buffers and the default state; false when their memory is not there.
  HRESULT Initialise(const D3DPRESENT_PARAMETERS& a_rParameters);

  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT TestCooperativeLevel() override;
  UINT GetAvailableTextureMem() override;
  HRESULT ResourceManagerDiscardBytes(DWORD a_uiBytes) override;
  HRESULT GetDirect3D(IDirect3D8** a_ppDirect3D) override;
  HRESULT GetDeviceCaps(D3DCAPS8* a_pCaps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* a_pMode) override;
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* a_pParameters) override;
  HRESULT SetCursorProperties(UINT a_uiHotSpotX, UINT a_uiHotSpotY, IDirect3DSurface8* a_pBitmap) override;
  void SetCursorPosition(UINT a_uiX, UINT a_uiY, DWORD a_uiFlags) override;
  BOOL ShowCursor(BOOL a_bShow) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* a_pParameters) override;
  HRESULT Present(const RECT* a_pSourceRect, const RECT* a_pDestRect, HWND a_hDestWindow, const RGNDATA* a_pDirtyRegion) override;
  HRESULT GetBackBuffer(UINT a_uiBackBuffer, D3DBACKBUFFER_TYPE a_eType, IDirect3DSurface8** a_ppBackBuffer) override;
  void SetGammaRamp(DWORD a_uiFlags, const D3DGAMMARAMP* a_pRamp) override;
  void GetGammaRamp(D3DGAMMARAMP* a_pRamp) override;

  HRESULT CreateTexture(UINT a_uiWidth, UINT a_uiHeight, UINT a_uiLevels, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool,
                        IDirect3DTexture8** a_ppTexture) override;
  HRESULT CreateVolumeTexture(UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth, UINT a_uiLevels, DWORD a_uiUsage,
                              D3DFORMAT a_eFormat, D3DPOOL a_ePool, IDirect3DVolumeTexture8** a_ppTexture) override;
  HRESULT CreateCubeTexture(UINT a_uiEdge, UINT a_uiLevels, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool,
                            IDirect3DCubeTexture8** a_ppTexture) override;
  HRESULT CreateVertexBuffer(UINT a_uiLength, DWORD a_uiUsage, DWORD a_uiFVF, D3DPOOL a_ePool,
                             IDirect3DVertexBuffer8** a_ppBuffer) override;
  HRESULT CreateIndexBuffer(UINT a_uiLength, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool,
                            IDirect3DIndexBuffer8** a_ppBuffer) override;
  HRESULT CreateRenderTarget(UINT a_uiWidth, UINT a_uiHeight, D3DFORMAT a_eFormat, D3DMULTISAMPLE_TYPE a_eMultiSample,
                             BOOL a_bLockable, IDirect3DSurface8** a_ppSurface) override;
  HRESULT CreateDepthStencilSurface(UINT a_uiWidth, UINT a_uiHeight, D3DFORMAT a_eFormat, D3DMULTISAMPLE_TYPE a_eMultiSample,
                                    IDirect3DSurface8** a_ppSurface) override;
  HRESULT CreateImageSurface(UINT a_uiWidth, UINT a_uiHeight, D3DFORMAT a_eFormat, IDirect3DSurface8** a_ppSurface) override;
  HRESULT CopyRects(IDirect3DSurface8* a_pSource, const RECT* a_pSourceRects, UINT a_uiCount, IDirect3DSurface8* a_pDest,
                    const POINT* a_pDestPoints) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* a_pRenderTarget, IDirect3DSurface8* a_pDepthStencil) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** a_ppRenderTarget) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** a_ppDepthStencil) override;

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD a_uiCount, const D3DRECT* a_pRects, DWORD a_uiFlags, D3DCOLOR a_uiColour, float a_fZ,
                DWORD a_uiStencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE a_eState, const D3DMATRIX* a_pMatrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE a_eState, D3DMATRIX* a_pMatrix) override;
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE a_eState, const D3DMATRIX* a_pMatrix) override;
  HRESULT SetViewport(const D3DVIEWPORT8* a_pViewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* a_pViewport) override;
  HRESULT SetMaterial(const D3DMATERIAL8* a_pMaterial) override;
  HRESULT GetMaterial(D3DMATERIAL8* a_pMaterial) override;
  HRESULT SetLight(DWORD a_uiIndex, const D3DLIGHT8* a_pLight) override;
  HRESULT GetLight(DWORD a_uiIndex, D3DLIGHT8* a_pLight) override;
  HRESULT LightEnable(DWORD a_uiIndex, BOOL a_bEnable) override;
  HRESULT GetLightEnable(DWORD a_uiIndex, BOOL* a_pEnable) override;
  HRESULT SetClipPlane(DWORD a_uiIndex, const float* a_pPlane) override;
  HRESULT GetClipPlane(DWORD a_uiIndex, float* a_pPlane) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE a_eState, DWORD a_uiValue) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE a_eState, DWORD* a_pValue) override;

  // From here to EndStateBlock, setters that write through Target() change the block being
  // recorded and leave the device's own state as it was.
  HRESULT BeginStateBlock() override;
  HRESULT EndStateBlock(DWORD* a_pToken) override;
  HRESULT ApplyStateBlock(DWORD a_uiToken) override;
  HRESULT CaptureStateBlock(DWORD a_uiToken) override;
  HRESULT DeleteStateBlock(DWORD a_uiToken) override;
  HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE a_eType, DWORD* a_pToken) override;

  HRESULT GetTexture(DWORD a_uiStage, IDirect3DBaseTexture8** a_ppTexture) override;
  HRESULT SetTexture(DWORD a_uiStage, IDirect3DBaseTexture8* a_pTexture) override;
  HRESULT GetTextureStageState(DWORD a_uiStage, D3DTEXTURESTAGESTATETYPE a_eType, DWORD* a_pValue) override;
  HRESULT SetTextureStageState(DWORD a_uiStage, D3DTEXTURESTAGESTATETYPE a_eType, DWORD a_uiValue) override;
  HRESULT ValidateDevice(DWORD* a_pPasses) override;

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE a_eType, UINT a_uiStartVertex, UINT a_uiPrimitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE a_eType, UINT a_uiMinIndex, UINT a_uiNumVertices, UINT a_uiStartIndex,
                               UINT a_uiPrimitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE a_eType, UINT a_uiPrimitiveCount, const void* a_pVertices, UINT a_uiStride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE a_eType, UINT a_uiMinIndex, UINT a_uiNumVertices, UINT a_uiPrimitiveCount,
                                 const void* a_pIndices, D3DFORMAT a_eIndexFormat, const void* a_pVertices,
                                 UINT a_uiStride) override;

  HRESULT CreateVertexShader(const DWORD* a_pDeclaration, const DWORD* a_pFunction, DWORD* a_pHandle, DWORD a_uiUsage) override;
  HRESULT SetVertexShader(DWORD a_uiHandle) override;
  HRESULT GetVertexShader(DWORD* a_pHandle) override;
  HRESULT DeleteVertexShader(DWORD a_uiHandle) override;
  HRESULT SetVertexShaderConstant(DWORD a_uiRegister, const void* a_pData, DWORD a_uiCount) override;
  HRESULT GetVertexShaderConstant(DWORD a_uiRegister, void* a_pData, DWORD a_uiCount) override;
  HRESULT GetVertexShaderDeclaration(DWORD a_uiHandle, void* a_pData, DWORD* a_pSize) override;
  HRESULT GetVertexShaderFunction(DWORD a_uiHandle, void* a_pData, DWORD* a_pSize) override;
  HRESULT SetStreamSource(UINT a_uiStream, IDirect3DVertexBuffer8* a_pBuffer, UINT a_uiStride) override;
  HRESULT GetStreamSource(UINT a_uiStream, IDirect3DVertexBuffer8** a_ppBuffer, UINT* a_pStride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer8* a_pBuffer, UINT a_uiBaseVertexIndex) override;
  HRESULT GetIndices(IDirect3DIndexBuffer8** a_ppBuffer, UINT* a_pBaseVertexIndex) override;
  HRESULT CreatePixelShader(const DWORD* a_pFunction, DWORD* a_pHandle) override;
  HRESULT SetPixelShader(DWORD a_uiHandle) override;
  HRESULT GetPixelShader(DWORD* a_pHandle) override;
  HRESULT DeletePixelShader(DWORD a_uiHandle) override;
  HRESULT SetPixelShaderConstant(DWORD a_uiRegister, const void* a_pData, DWORD a_uiCount) override;
  HRESULT GetPixelShaderConstant(DWORD a_uiRegister, void* a_pData, DWORD a_uiCount) override;
  HRESULT GetPixelShaderFunction(DWORD a_uiHandle, void* a_pData, DWORD* a_pSize) override;

  // References of the device's own objects (not logged)
  ULONG Hold() { return ++m_uiRefs; }
  // May delete the device, so a caller must not use it after giving up a reference that could be
  // the last.
  ULONG Drop();

  // Children and memory
  void AddChild(DeviceChild* a_pChild);
  void RemoveChild(DeviceChild* a_pChild);
  // False when the budget does not allow it. What is taken has to come back through
  // GiveVideoMemory in the same amount, or the budget shrinks for the rest of the device's life.
  bool TakeVideoMemory(UINT a_uiBytes);
  void GiveVideoMemory(UINT a_uiBytes);
  const D3DCAPS8& Caps() const { return m_oCaps; }
  // The device's own copy, so a later SetScript does not change what an existing device supports.
  const D3D8Layer::AdapterScript* Adapter() const { return &m_oAdapter; }
  D3DFORMAT DisplayFormat() const { return m_eDisplayFormat; }

  // Layer controls
  enum LostState
  {
    STATE_OPERATIONAL,
    // A Reset cannot succeed yet. The device moves on to STATE_NOTRESET when its lost answers are
    // used up or MakeResettable is called.
    STATE_LOST,
    // A successful Reset leads back to STATE_OPERATIONAL.
    STATE_NOTRESET
  };
  // With 2, TestCooperativeLevel answers D3DERR_DEVICELOST twice and D3DERR_DEVICENOTRESET from
  // the third call on.
  void Lose(UINT a_uiLostAnswers);
  // Only arms the loss: the device works normally until its next Present.
  void LoseOnPresent(UINT a_uiLostAnswers);
  void MakeResettable();
  // Also true in STATE_NOTRESET, because the device cannot be used until a Reset succeeds.
  bool IsLost() const { return m_eLostState != STATE_OPERATIONAL; }
  UINT PresentCount() const { return m_uiPresents; }
  bool InScene() const { return m_bInScene; }
  POINT CursorPosition() const { return m_oCursor; }
  bool CursorVisible() const { return m_bCursorVisible; }
  UINT LiveResources() const;
  UINT VideoMemoryUsed() const { return m_uiVideoMemoryUsed; }
  DWORD GammaFlags() const { return m_uiGammaFlags; }
  // Answers the device's recorder even while another back end draws, so GetDraws can be used in
  // both cases.
  Recorder& GetRecorder() { return m_oRecorder; }
  // Null selects the recorder, so m_pBackend can be called without a test. The back end replaced
  // is not deleted here; one passed in stays the caller's and must outlive its use by the device.
  void SetBackend(D3D8DrawBackend* a_pBackend) { m_pBackend = a_pBackend ? a_pBackend : &m_oRecorder; }
  D3D8DrawBackend* Backend() const { return m_pBackend; }
  // A drawing back end for the device window when it can show one (a window
  // with OpenGL); the device owns it. Otherwise the recorder stays.
  void ChooseBackend();
  // The OpenGL back end, made off screen when the window gave none; false when none can be made.
  bool EnableDrawing();

  // For back ends
  Surface* RenderTarget() const { return m_pRenderTarget; }
  Surface* DepthStencil() const { return m_pDepthStencil; }
  // Null past the last back buffer.
  Surface* BackBuffer(UINT a_uiIndex) const { return a_uiIndex < m_apBackBuffers.size() ? m_apBackBuffers[a_uiIndex] : nullptr; }
  const D3DVIEWPORT8& Viewport() const { return m_oState.oViewport; }
  const D3DPRESENT_PARAMETERS& Parameters() const { return m_oParameters; }
  HWND FocusWindow() const { return m_hFocusWindow; }
  VertexShaderRecord* VertexShader(DWORD a_uiHandle) { return FindVertexShader(a_uiHandle); }
  PixelShaderRecord* PixelShader(DWORD a_uiHandle) { return FindPixelShader(a_uiHandle); }
  // Lets the back end drop what it made for the object. The object is on its way out, so the back
  // end must not keep the pointer.
  void ChildDestroyed(DeviceChild* a_pChild) { m_pBackend->ResourceDestroyed(this, a_pChild); }
  // Goes to whichever back end is set now, which brings what it drew into the surface's memory.
  // Call it before reading a render target's bits.
  void ReadBack(Surface* a_pSurface) { m_pBackend->ReadBack(this, a_pSurface); }
  const VertexShaderRecord* LookUpVertexShader(DWORD a_uiHandle) { return FindVertexShader(a_uiHandle); }

private:
  // Private, so the device ends through Release or Drop and not by a delete from outside.
  ~Device() override;

  HRESULT CreateImplicitSurfaces(const D3DPRESENT_PARAMETERS& a_rParameters);
  void ReleaseImplicitSurfaces();
  void SetDefaultState();
  void ClearBindings();
  // Setters must write through this and not to m_oState, or their changes would miss a block being
  // recorded.
  DeviceState& Target() { return m_pRecording ? m_pRecording->oValues : m_oState; }
  StateBlock* FindStateBlock(DWORD a_uiToken);
  // Copies from the device's state into the block, while ApplyFrom goes the other way. Both
  // concern just the entries flagged in the block.
  void CaptureInto(StateBlock& a_rBlock);
  void ApplyFrom(StateBlock& a_rBlock);
  // Flags the entries that belong to one of Direct3D's predefined kinds of block, for
  // CreateStateBlock, where no recording picks them.
  void MaskAll(StateBlock& a_rBlock, D3DSTATEBLOCKTYPE a_eType);
  VertexShaderRecord* FindVertexShader(DWORD a_uiHandle);
  PixelShaderRecord* FindPixelShader(DWORD a_uiHandle);
  void ResetViewportToTarget();

  // Draws
  // Whether a draw's record is taken: by a drawing back end, or by the
  // recorder while it keeps records (else the draw is only checked).
  bool DrawTaken() const;
  // Has to pass before the draw's record is filled, as FillRecord takes the mask of streams
  // reported here.
  HRESULT CheckStreams(UINT a_uiFirstVertex, UINT a_uiVertexCount, DWORD* a_pStreamMask);
  void FillRecord(D3D8DrawRecord& a_rRecord, DWORD a_uiStreamMask, UINT a_uiFirstVertex, UINT a_uiBufferOffsetVertices);
  // Hands the finished record to the back end, so everything in it must be set by then.
  void Submit(D3D8DrawRecord& a_rRecord);

  ULONG m_uiRefs = 1;
  // Held by a reference taken with Hold and given back with Drop, so the program may release its
  // Direct3D object before the device.
  Direct3D* m_pDirect3D;
  UINT m_uiAdapter;
  D3DDEVTYPE m_eDeviceType;
  HWND m_hFocusWindow;
  DWORD m_uiBehaviour;
  D3D8Layer::AdapterScript m_oAdapter;  // as at creation: what a device supports does not change
  D3DCAPS8 m_oCaps;
  D3DPRESENT_PARAMETERS m_oParameters;
  D3DFORMAT m_eDisplayFormat = D3DFMT_UNKNOWN;

  SysVector<Surface*> m_apBackBuffers;
  // Null when the present parameters ask for no automatic depth buffer.
  Surface* m_pAutoDepthStencil = nullptr;
  Surface* m_pRenderTarget = nullptr;  // bound (a reference of the device)
  Surface* m_pDepthStencil = nullptr;  // bound (a reference of the device)

  DeviceState m_oState;
  // Set between BeginStateBlock and EndStateBlock and null otherwise; Target() decides by it.
  StateBlock* m_pRecording = nullptr;
  // Token 1 is entry 0, so 0 is not the token of any block.
  SysVector<StateBlock*> m_apStateBlocks;       // token - 1
  // Handle 3 is entry 0 and handle 7 is entry (7 - 3) / 2 = 2. The entry of a deleted shader must
  // not be given to a new one: the GLSL cache goes by handle and would answer with the old
  // program's text.
  SysVector<VertexShaderRecord*> m_apVertexShaders;  // (handle - 3) / 2
  // Handle 1 is entry 0, which leaves 0 free to mean no pixel shader. Entries must not be reused
  // here either, for the same cache.
  SysVector<PixelShaderRecord*> m_apPixelShaders;    // handle - 1

  // Head of the list that runs through m_pNextChild of the children.
  DeviceChild* m_pFirstChild = nullptr;
  UINT m_uiVideoMemoryUsed = 0;

  LostState m_eLostState = STATE_OPERATIONAL;
  // D3DERR_DEVICELOST answers still to give before the device becomes resettable.
  UINT m_uiLostAnswers = 0;
  bool m_bLoseOnPresent = false;
  // Waits here until the Present that loses the device, then becomes its number of lost answers.
  UINT m_uiLostAnswersOnPresent = 0;
  bool m_bInScene = false;
  UINT m_uiPresents = 0;

  // Has no initialiser, so it needs a ramp before GetGammaRamp copies it out.
  D3DGAMMARAMP m_oGammaRamp;
  DWORD m_uiGammaFlags = 0;
  POINT m_oCursor = {0, 0};
  bool m_bCursorVisible = false;
  UINT m_uiCursorHotSpotX = 0;
  UINT m_uiCursorHotSpotY = 0;

  // A member by value, so there is a back end to fall back on for as long as the device lives, and
  // its records go with it.
  Recorder m_oRecorder;
  // The recorder, the device's own drawing back end or one supplied by a caller. It has no
  // initialiser and must be set before the first child is destroyed or surface read back.
  D3D8DrawBackend* m_pBackend;
  // Kept apart from m_pBackend because that may point to the recorder or to a caller's object:
  // this is the pointer to delete, not the other.
  D3D8DrawBackend* m_pOwnedBackend = nullptr;  // chosen by ChooseBackend
};

// The layer's controls start with this and rely on null for a pointer that is not a device of this
// layer.
Device* DeviceOf(IDirect3DDevice8* a_pDevice);

}  // namespace D3D8Impl
