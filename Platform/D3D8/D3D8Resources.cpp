// Textures, surfaces, volumes and buffers of the Direct3D 8 stand-in: real
// memory in their formats, locks, and the reference counting of device children.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "D3D8/D3D8Objects.h"

namespace D3D8Impl {

namespace {

// Bytes a level of a format takes per layer, with the pitch and rows it needs.
bool ImageGeometry(D3DFORMAT a_eFormat, UINT a_uiWidth, UINT a_uiHeight, UINT* a_pPitch, UINT* a_pSlice)
{
  UINT uiPitch = D3D8Format::RowPitch(a_eFormat, a_uiWidth);
  UINT uiSlice = D3D8Format::ImageSize(a_eFormat, a_uiWidth, a_uiHeight);
  // Zero from either helper means the format and size have no usable layout. The outputs are
  // written only on success, so a caller keeps its old values when this returns false.
  if (!uiPitch || !uiSlice) return false;
  *a_pPitch = uiPitch;
  *a_pSlice = uiSlice;
  return true;
}

// Depth formats are turned away here, which is why CheckTextureRequest refuses them for textures
// of all three kinds.
bool IsTextureFormat(D3DFORMAT a_eFormat) { return D3D8Format::IsKnown(a_eFormat) && !D3D8Format::IsDepth(a_eFormat); }

// Shared gate for the Create methods of the 2D, cube and volume textures. The cheap rules on
// format, usage and pool come first, then the adapter has the last word through CheckFormat. Sizes
// and level counts are left to the callers, as their limits differ by texture kind.
HRESULT CheckTextureRequest(Device* a_pDevice, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool, D3DRESOURCETYPE a_eType)
{
  if (!IsTextureFormat(a_eFormat)) return D3DERR_INVALIDCALL;
  if (a_uiUsage & D3DUSAGE_DEPTHSTENCIL) return D3DERR_INVALIDCALL;
  // Render targets live in the default pool alone, and the next line keeps dynamic usage out of
  // the managed pool.
  if ((a_uiUsage & D3DUSAGE_RENDERTARGET) && a_ePool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  if ((a_uiUsage & D3DUSAGE_DYNAMIC) && a_ePool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  if (a_ePool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
  // A device without an adapter cannot vouch for any format, so the request is refused just as if
  // the format were unsupported.
  const D3D8Layer::AdapterScript* pAdapter = a_pDevice->Adapter();
  if (!pAdapter || CheckFormat(*pAdapter, a_uiUsage, a_eType, a_eFormat) != D3D_OK) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

// Turns a requested level count into the real one, with 0 as the error result. If the full chain
// has 9 levels, a request of 0 gives 9, a request of 4 gives 4, and a request of 10 gives 0, which
// the Create methods report as an invalid call.
UINT ChainLevels(UINT a_uiRequested, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth)
{
  UINT uiMax = D3D8Format::FullChainLevels(a_uiWidth, a_uiHeight, a_uiDepth);
  if (a_uiRequested == 0) return uiMax;
  return a_uiRequested <= uiMax ? a_uiRequested : 0;
}

// Fills the description for a 2D level from its image; usage and pool come from the owner because
// an image doesn't store them.
void DescribeLevel(const Image& a_rImage, DWORD a_uiUsage, D3DPOOL a_ePool, D3DSURFACE_DESC* a_pDesc)
{
  a_pDesc->Format = a_rImage.eFormat;
  a_pDesc->Type = D3DRTYPE_SURFACE;
  a_pDesc->Usage = a_uiUsage;
  a_pDesc->Pool = a_ePool;
  // One slice is the whole level here, since 2D and cube images are allocated with a depth of 1.
  a_pDesc->Size = a_rImage.uiSlicePitch;
  // Texture levels report no multisampling. Surface::GetDesc overwrites this field afterwards with
  // the surface's own type.
  a_pDesc->MultiSampleType = D3DMULTISAMPLE_NONE;
  a_pDesc->Width = a_rImage.uiWidth;
  a_pDesc->Height = a_rImage.uiHeight;
}

// Source of DeviceChild serials, shared by the children of all devices. It starts at 1, so 0 is
// not handed out as a serial.
std::atomic<uint64_t> s_uiNextSerial{1};

// Ends a lock of an image: a lock that could write counts as a change.
void EndImageLock(Image& a_rImage, DeviceChild& a_rOwner)
{
  a_rImage.bLocked = false;
  // Relies on the lock methods having set bReadOnlyLock when the lock was granted. A read-only
  // lock leaves both the image's change count and the owner's change mark as they were.
  if (a_rImage.bReadOnlyLock) return;
  ++a_rImage.uiChanges;
  a_rOwner.MarkChanged();
}

// Expands to four comma-separated arguments for a "%d, %d, %d, %d" format, with -1 in each place
// when the rectangle is null. The argument is evaluated several times, so pass a plain pointer
// without side effects.
#define RECT_ARGS(rect) (rect) ? int((rect)->left) : -1, (rect) ? int((rect)->top) : -1, (rect) ? int((rect)->right) : -1, \
                        (rect) ? int((rect)->bottom) : -1

}  // namespace

// ---------------------------------------------------------------------------
// Images and locks

bool Image::Allocate(D3DFORMAT a_eFormat, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth)
{
  // Drops earlier memory first, so an image can be allocated again without leaking. It also means
  // that a failed call leaves the image without its former contents.
  Free();
  eFormat = a_eFormat;
  uiWidth = a_uiWidth;
  uiHeight = a_uiHeight;
  // A depth of 0 counts as 1, which keeps the size from becoming zero for flat images.
  uiDepth = a_uiDepth ? a_uiDepth : 1;
  if (!ImageGeometry(a_eFormat, a_uiWidth, a_uiHeight, &uiPitch, &uiSlicePitch)) return false;
  // The product is taken in 64 bits because it can pass 32: a slice of 16 MiB times 256 slices is
  // 4 GiB, which would wrap to 0 in a UINT and slip under the limit below.
  uint64_t uiBytes = uint64_t(uiSlicePitch) * uiDepth;
  if (uiBytes > 0x7FFFFFFF) return false;
  uiSize = UINT(uiBytes);
  // calloc hands out zeroed memory, so a new image has defined contents before its first lock.
  pBits = static_cast<BYTE*>(calloc(uiSize, 1));
  return pBits != nullptr;
}

// Can be called repeatedly, since free accepts null and the pointer is cleared. The lock state
// goes too, because a pointer given out by an earlier lock is dead from here on. Format and
// extents stay as they were.
void Image::Free()
{
  free(pBits);
  pBits = nullptr;
  uiSize = 0;
  bLocked = false;
  bClearPending = false;
}

// Decides whether textures, volumes and the surfaces inside textures may be locked. Render targets
// and depth stencils are refused in any pool; what remains is lockable outside the default pool,
// or inside it when dynamic. Surfaces made by Surface::Create don't use this rule but the flag
// passed to them.
bool IsLockablePool(D3DPOOL a_ePool, DWORD a_uiUsage)
{
  if (a_uiUsage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return false;
  return a_ePool != D3DPOOL_DEFAULT || (a_uiUsage & D3DUSAGE_DYNAMIC);
}

// Checks the request and works out the address of its first pixel or block. An image takes one
// lock at a time, and bLocked is set only after all checks have passed, so a refused call changes
// nothing. The caller must set bReadOnlyLock after success, because EndImageLock reads it.
HRESULT LockImage(Image& a_rImage, const RECT* a_pRect, D3DLOCKED_RECT* a_pLocked)
{
  if (!a_pLocked || a_rImage.bLocked || !a_rImage.Bits()) return D3DERR_INVALIDCALL;
  UINT uiLeft = 0, uiTop = 0;
  if (a_pRect)
  {
    // The right and bottom edges are exclusive, so they may equal the width and height, while
    // empty and inverted rectangles are refused. The signs are tested before the casts to UINT,
    // which would turn a negative edge into a huge number.
    if (a_pRect->left < 0 || a_pRect->top < 0 || a_pRect->right <= a_pRect->left || a_pRect->bottom <= a_pRect->top ||
        UINT(a_pRect->right) > a_rImage.uiWidth || UINT(a_pRect->bottom) > a_rImage.uiHeight)
      return D3DERR_INVALIDCALL;
    uiLeft = UINT(a_pRect->left);
    uiTop = UINT(a_pRect->top);
  }
  D3D8Format::Info oInfo;
  D3D8Format::GetInfo(a_rImage.eFormat, &oInfo);
  size_t uiOffset;
  if (oInfo.uiBlockBytes)
  {
    // Blocks lock whole: the rectangle must sit on block edges (or the image's edge).
    if (a_pRect && ((uiLeft & 3) || (uiTop & 3) || ((a_pRect->right & 3) && UINT(a_pRect->right) != a_rImage.uiWidth) ||
                    ((a_pRect->bottom & 3) && UINT(a_pRect->bottom) != a_rImage.uiHeight)))
      return D3DERR_INVALIDCALL;
    // For block formats the pitch spans a row of blocks, not a row of pixels. With 8-byte blocks
    // and a pitch of 128, a lock at left 8, top 4 starts at 1 * 128 + 2 * 8 = 144.
    uiOffset = size_t(uiTop / 4) * a_rImage.uiPitch + size_t(uiLeft / 4) * oInfo.uiBlockBytes;
  }
  else
    uiOffset = size_t(uiTop) * a_rImage.uiPitch + size_t(uiLeft) * (oInfo.uiBitsPerPixel / 8);
  a_rImage.bLocked = true;
  // The pitch is that of the whole image even for a partial lock, as the pointer leads into the
  // image's own memory and not to a copy.
  a_pLocked->Pitch = INT(a_rImage.uiPitch);
  a_pLocked->pBits = a_rImage.pBits + uiOffset;
  return D3D_OK;
}

// Counterpart of LockImage for volumes, under the same rules: one lock at a time, no change on
// refusal, and bReadOnlyLock left for the caller to set.
HRESULT LockImageBox(Image& a_rImage, const D3DBOX* a_pBox, D3DLOCKED_BOX* a_pLocked)
{
  if (!a_pLocked || a_rImage.bLocked || !a_rImage.Bits()) return D3DERR_INVALIDCALL;
  UINT uiLeft = 0, uiTop = 0, uiFront = 0;
  if (a_pBox)
  {
    // The box's members are unsigned, so unlike in LockImage no test for negative edges is needed.
    // Right, Bottom and Back are exclusive.
    if (a_pBox->Right <= a_pBox->Left || a_pBox->Bottom <= a_pBox->Top || a_pBox->Back <= a_pBox->Front ||
        a_pBox->Right > a_rImage.uiWidth || a_pBox->Bottom > a_rImage.uiHeight || a_pBox->Back > a_rImage.uiDepth)
      return D3DERR_INVALIDCALL;
    uiLeft = a_pBox->Left;
    uiTop = a_pBox->Top;
    uiFront = a_pBox->Front;
  }
  D3D8Format::Info oInfo;
  D3D8Format::GetInfo(a_rImage.eFormat, &oInfo);
  // Whole slices are skipped first, then rows and pixels are added below. With a slice pitch of
  // 4096, a row pitch of 256 and 32-bit pixels, front 2, top 1, left 3 gives 8192 + 256 + 12 =
  // 8460.
  size_t uiOffset = size_t(uiFront) * a_rImage.uiSlicePitch;
  if (oInfo.uiBlockBytes)
  {
    if (a_pBox && ((uiLeft & 3) || (uiTop & 3))) return D3DERR_INVALIDCALL;
    uiOffset += size_t(uiTop / 4) * a_rImage.uiPitch + size_t(uiLeft / 4) * oInfo.uiBlockBytes;
  }
  else
    uiOffset += size_t(uiTop) * a_rImage.uiPitch + size_t(uiLeft) * (oInfo.uiBitsPerPixel / 8);
  a_rImage.bLocked = true;
  a_pLocked->RowPitch = INT(a_rImage.uiPitch);
  a_pLocked->SlicePitch = INT(a_rImage.uiSlicePitch);
  a_pLocked->pBits = a_rImage.pBits + uiOffset;
  return D3D_OK;
}

// ---------------------------------------------------------------------------
// Device children

DeviceChild::DeviceChild(Device* a_pDevice, Ownership a_eOwnership, D3DRESOURCETYPE a_eType, D3DPOOL a_ePool, DWORD a_uiUsage,
                         D3DFORMAT a_eFormat)
  : m_eType(a_eType), m_ePool(a_ePool), m_uiUsage(a_uiUsage), m_eFormat(a_eFormat), m_eOwnership(a_eOwnership),
    m_pDevice(a_pDevice)
{
  // Relaxed order is enough: the serials only need to be distinct, and no other data is published
  // through the counter. fetch_add returns the value before the addition, so the first child gets
  // 1.
  m_uiSerial = s_uiNextSerial.fetch_add(1, std::memory_order_relaxed);
  // An object owned by the program starts out with a reference for its creator, registers with the
  // device and holds one reference on it. Objects of the device or of a container start at zero
  // public references and hold nothing until someone asks for them.
  if (a_eOwnership == OWN_PROGRAM)
  {
    a_pDevice->AddChild(this);
    a_pDevice->Hold();
  }
  else
    m_uiPublicRefs = 0;
}

// Runs after the destructors of the derived classes and needs the device to be alive still.
// PublicRelease therefore drops its device reference only after the delete.
DeviceChild::~DeviceChild()
{
  m_pDevice->ChildDestroyed(this);
  if (m_uiVideoBytes) m_pDevice->GiveVideoMemory(m_uiVideoBytes);
  // Mirrors the constructor, where only objects owned by the program were added to the list.
  if (m_eOwnership == OWN_PROGRAM) m_pDevice->RemoveChild(this);
}

// Books memory against the device's budget for the default pool alone; other pools cost nothing.
// The amount is remembered only once the device has granted it, so the destructor returns exactly
// what was taken, including after a failed creation.
HRESULT DeviceChild::ChargeVideoMemory(UINT a_uiBytes)
{
  if (m_ePool != D3DPOOL_DEFAULT) return D3D_OK;
  if (!m_pDevice->TakeVideoMemory(a_uiBytes)) return D3DERR_OUTOFVIDEOMEMORY;
  m_uiVideoBytes += a_uiBytes;
  return D3D_OK;
}

// Counts a reference held by the program. Parts of a container have no count of their own and pass
// the call on, so holding a surface of a texture keeps the whole texture alive.
ULONG DeviceChild::PublicAddRef()
{
  switch (m_eOwnership)
  {
  case OWN_CONTAINER: return m_pContainer->PublicAddRef();
  case OWN_DEVICE:
    // Objects owned by the device take one device reference for each public reference, and
    // PublicRelease gives back one each time.
    m_pDevice->Hold();
    return ++m_uiPublicRefs;
  default:
    // Objects owned by the program hold a single device reference for as long as their public
    // count is above zero. The count can rise from 0 again while internal references keep the
    // object alive, and the device must then be held anew.
    if (m_uiPublicRefs++ == 0) m_pDevice->Hold();
    return m_uiPublicRefs;
  }
}

// Counterpart of PublicAddRef. A program's object dies here only when no internal reference is
// left; otherwise InternalRelease deletes it later.
ULONG DeviceChild::PublicRelease()
{
  switch (m_eOwnership)
  {
  case OWN_CONTAINER: return m_pContainer->PublicRelease();
  case OWN_DEVICE:
  {
    // The device decides when its own objects die, so a count of zero deletes nothing. The early
    // return keeps a surplus release from wrapping the count and from dropping a device reference
    // that was not taken.
    if (m_uiPublicRefs == 0) return 0;
    ULONG uiRefs = --m_uiPublicRefs;
    m_pDevice->Drop();
    return uiRefs;
  }
  default:
  {
    if (m_uiPublicRefs == 0) return 0;  // released once too often: ignored
    ULONG uiRefs = --m_uiPublicRefs;
    if (uiRefs == 0)
    {
      // The pointer is copied because the member is gone once the object has deleted itself. The
      // order matters as well: the destructor still calls the device, so the device reference must
      // outlast it.
      Device* pDevice = m_pDevice;
      if (m_uiInternalRefs == 0) delete this;
      pDevice->Drop();
    }
    return uiRefs;
  }
  }
}

// Counts uses from within the implementation, which keep an object alive without holding the
// device. For objects owned by the device the call does nothing, since counts don't decide their
// lifetime.
void DeviceChild::InternalAddRef()
{
  if (m_eOwnership == OWN_CONTAINER)
    m_pContainer->InternalAddRef();
  else if (m_eOwnership == OWN_PROGRAM)
    ++m_uiInternalRefs;
}

void DeviceChild::InternalRelease()
{
  if (m_eOwnership == OWN_CONTAINER)
    m_pContainer->InternalRelease();
  else if (m_eOwnership == OWN_PROGRAM && m_uiInternalRefs)
  {
    // Deletes only when the program has let go too. No device reference is dropped, because
    // PublicRelease did that when the public count reached zero. The object may be gone after this
    // call, so callers must not touch it again.
    if (--m_uiInternalRefs == 0 && m_uiPublicRefs == 0) delete this;
  }
}

// Leads from the program's interface pointer to the implementation behind it. The dynamic_cast
// gives null for an object of another class, so callers have to expect null for more than a null
// argument. The three functions below work the same way.
DeviceChild* ChildOf(IDirect3DBaseTexture8* a_pTexture) { return a_pTexture ? dynamic_cast<DeviceChild*>(a_pTexture) : nullptr; }
Surface* SurfaceOf(IDirect3DSurface8* a_pSurface) { return a_pSurface ? dynamic_cast<Surface*>(a_pSurface) : nullptr; }
VertexBuffer* VertexBufferOf(IDirect3DVertexBuffer8* a_pBuffer)
{
  return a_pBuffer ? dynamic_cast<VertexBuffer*>(a_pBuffer) : nullptr;
}
IndexBuffer* IndexBufferOf(IDirect3DIndexBuffer8* a_pBuffer) { return a_pBuffer ? dynamic_cast<IndexBuffer*>(a_pBuffer) : nullptr; }

// ---------------------------------------------------------------------------
// Texture

Texture::Texture(Device* a_pDevice, D3DPOOL a_ePool, DWORD a_uiUsage, D3DFORMAT a_eFormat)
  : BaseTextureImpl<IDirect3DTexture8>(a_pDevice, D3DRTYPE_TEXTURE, a_ePool, a_uiUsage, a_eFormat)
{
}

// Validates everything before an object exists, then builds the texture in steps. From the new
// onwards each failure goes through Release, and the caller's pointer is set only at the very end,
// so it stays null on any error.
HRESULT Texture::Create(Device* a_pDevice, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiLevels, DWORD a_uiUsage, D3DFORMAT a_eFormat,
                        D3DPOOL a_ePool, Texture** a_ppTexture)
{
  *a_ppTexture = nullptr;
  if (a_uiWidth == 0 || a_uiHeight == 0) return D3DERR_INVALIDCALL;
  // D3D_OK is zero, so the condition holds for any other result and passes it straight on.
  if (HRESULT hResult = CheckTextureRequest(a_pDevice, a_uiUsage, a_eFormat, a_ePool, D3DRTYPE_TEXTURE)) return hResult;
  const D3DCAPS8& rCaps = a_pDevice->Caps();
  if (a_uiWidth > rCaps.MaxTextureWidth || a_uiHeight > rCaps.MaxTextureHeight) return D3DERR_INVALIDCALL;
  UINT uiLevels = ChainLevels(a_uiLevels, a_uiWidth, a_uiHeight, 1);
  if (!uiLevels) return D3DERR_INVALIDCALL;

  Texture* pTexture = new Texture(a_pDevice, a_ePool, a_uiUsage, a_eFormat);
  if (!pTexture) return E_OUTOFMEMORY;
  pTexture->m_uiLevels = uiLevels;
  HRESULT hMemory = D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
    // Both vectors get their final size here and must keep it: surfaces store pointers to elements
    // of m_aLevels, which a later resize would leave dangling.
    pTexture->m_aLevels.resize(uiLevels);
    pTexture->m_apSurfaces.assign(uiLevels, nullptr);
    return D3D_OK;
  });
  if (FAILED(hMemory))
  {
    // Gives up the creator's reference, which destroys the texture and returns its hold on the
    // device. The destructor loops over the vectors themselves and not over m_uiLevels, so it
    // copes with vectors that were not filled.
    pTexture->Release();
    return hMemory;
  }
  UINT uiBytes = 0;
  for (UINT i = 0; i < uiLevels; ++i)
  {
    if (!pTexture->m_aLevels[i].Allocate(a_eFormat, D3D8Format::LevelExtent(a_uiWidth, i), D3D8Format::LevelExtent(a_uiHeight, i), 1))
    {
      pTexture->Release();
      return E_OUTOFMEMORY;
    }
    uiBytes += pTexture->m_aLevels[i].uiSize;
  }
  // The charge covers the sum of all levels and is made once, after the memory exists. If the
  // budget refuses it, nothing was booked, and the release only has to free the images.
  if (HRESULT hResult = pTexture->ChargeVideoMemory(uiBytes))
  {
    pTexture->Release();
    return hResult;
  }
  *a_ppTexture = pTexture;
  return D3D_OK;
}

Texture::~Texture()
{
  // The texture owns its surface objects although the program may have held pointers to them. They
  // go before the images, since they point into m_aLevels.
  for (Surface* pSurface : m_apSurfaces) delete pSurface;
  for (Image& rImage : m_aLevels) rImage.Free();
}

// Makes the surface for a level on first use and keeps it, so repeated calls return the same
// object. No reference is added; a caller that passes the pointer on must do that itself, as
// GetSurfaceLevel does.
Surface* Texture::GetSurface(UINT a_uiLevel)
{
  if (a_uiLevel >= m_uiLevels) return nullptr;
  if (!m_apSurfaces[a_uiLevel]) m_apSurfaces[a_uiLevel] = new Surface(m_pDevice, this, &m_aLevels[a_uiLevel], m_uiUsage, m_ePool);
  return m_apSurfaces[a_uiLevel];
}

HRESULT Texture::GetLevelDesc(UINT a_uiLevel, D3DSURFACE_DESC* a_pDesc)
{
  const char* szMethod = "IDirect3DTexture8::GetLevelDesc";
  if (a_uiLevel >= m_uiLevels || !a_pDesc) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiLevel);
  DescribeLevel(m_aLevels[a_uiLevel], m_uiUsage, m_ePool, a_pDesc);
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiLevel);
}

HRESULT Texture::GetSurfaceLevel(UINT a_uiLevel, IDirect3DSurface8** a_ppSurface)
{
  const char* szMethod = "IDirect3DTexture8::GetSurfaceLevel";
  // Cleared before any exit, so the program finds null in its pointer after a failure. A non-zero
  // TakeFailure result then ends the call before a surface is made.
  if (a_ppSurface) *a_ppSurface = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%u", a_uiLevel);
  Surface* pSurface = a_ppSurface ? GetSurface(a_uiLevel) : nullptr;
  if (!pSurface) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiLevel);
  // The surface belongs to the texture, so this reference is counted on the texture. Releasing the
  // surface later releases the texture by one.
  pSurface->AddRef();
  *a_ppSurface = pSurface;
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiLevel);
}

HRESULT Texture::LockRect(UINT a_uiLevel, D3DLOCKED_RECT* a_pLocked, const RECT* a_pRect, DWORD a_uiFlags)
{
  const char* szMethod = "IDirect3DTexture8::LockRect";
// One format and argument list for all exits of the method. It is undefined again at the end
// because the cube texture and the surface define their own ARGS.
#define ARGS "%u, %d, %d, %d, %d, 0x%x", a_uiLevel, RECT_ARGS(a_pRect), a_uiFlags
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  if (a_uiLevel >= m_uiLevels || !IsLockablePool(m_ePool, m_uiUsage)) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  HRESULT hResult = LockImage(m_aLevels[a_uiLevel], a_pRect, a_pLocked);
  // Written only after a successful lock. A refused second lock must not alter the flag of the
  // lock still open, or a writable lock could end as read-only and its change would go uncounted.
  if (hResult == D3D_OK) m_aLevels[a_uiLevel].bReadOnlyLock = (a_uiFlags & D3DLOCK_READONLY) != 0;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

// Ends the lock on the level's image, whichever object opened it: the surface from GetSurface
// shares that image, so a lock through one blocks the other and can be ended through either.
HRESULT Texture::UnlockRect(UINT a_uiLevel)
{
  const char* szMethod = "IDirect3DTexture8::UnlockRect";
  if (a_uiLevel >= m_uiLevels || !m_aLevels[a_uiLevel].bLocked) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiLevel);
  EndImageLock(m_aLevels[a_uiLevel], *this);
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiLevel);
}

// Succeeds without keeping the rectangle. Changes are counted for whole images when a writable
// lock ends, not by area.
HRESULT Texture::AddDirtyRect(const RECT* a_pRect) { D3D8_RETURN("IDirect3DTexture8::AddDirtyRect", D3D_OK, "%d, %d, %d, %d", RECT_ARGS(a_pRect)); }

// ---------------------------------------------------------------------------
// Cube texture

CubeTexture::CubeTexture(Device* a_pDevice, D3DPOOL a_ePool, DWORD a_uiUsage, D3DFORMAT a_eFormat)
  : BaseTextureImpl<IDirect3DCubeTexture8>(a_pDevice, D3DRTYPE_CUBETEXTURE, a_ePool, a_uiUsage, a_eFormat)
{
}

// Follows the same steps as Texture::Create, with one edge length for both directions and six
// faces, each with a full set of levels.
HRESULT CubeTexture::Create(Device* a_pDevice, UINT a_uiEdge, UINT a_uiLevels, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool,
                            CubeTexture** a_ppTexture)
{
  *a_ppTexture = nullptr;
  if (a_uiEdge == 0) return D3DERR_INVALIDCALL;
  if (HRESULT hResult = CheckTextureRequest(a_pDevice, a_uiUsage, a_eFormat, a_ePool, D3DRTYPE_CUBETEXTURE)) return hResult;
  if (a_uiEdge > a_pDevice->Caps().MaxTextureWidth) return D3DERR_INVALIDCALL;
  UINT uiLevels = ChainLevels(a_uiLevels, a_uiEdge, a_uiEdge, 1);
  if (!uiLevels) return D3DERR_INVALIDCALL;

  CubeTexture* pTexture = new CubeTexture(a_pDevice, a_ePool, a_uiUsage, a_eFormat);
  if (!pTexture) return E_OUTOFMEMORY;
  pTexture->m_uiLevels = uiLevels;
  HRESULT hMemory = D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
    // The images lie face by face, each with its levels in order, at index face * levels + level.
    // With 7 levels, level 3 of face 2 is at 2 * 7 + 3 = 17. m_apSurfaces uses the same index.
    pTexture->m_aImages.resize(6 * uiLevels);
    pTexture->m_apSurfaces.assign(6 * uiLevels, nullptr);
    return D3D_OK;
  });
  if (FAILED(hMemory))
  {
    pTexture->Release();
    return hMemory;
  }
  UINT uiBytes = 0;
  for (UINT uiFace = 0; uiFace < 6; ++uiFace)
  {
    for (UINT i = 0; i < uiLevels; ++i)
    {
      UINT uiExtent = D3D8Format::LevelExtent(a_uiEdge, i);
      Image& rImage = pTexture->m_aImages[uiFace * uiLevels + i];
      if (!rImage.Allocate(a_eFormat, uiExtent, uiExtent, 1))
      {
        pTexture->Release();
        return E_OUTOFMEMORY;
      }
      uiBytes += rImage.uiSize;
    }
  }
  if (HRESULT hResult = pTexture->ChargeVideoMemory(uiBytes))
  {
    pTexture->Release();
    return hResult;
  }
  *a_ppTexture = pTexture;
  return D3D_OK;
}

CubeTexture::~CubeTexture()
{
  for (Surface* pSurface : m_apSurfaces) delete pSurface;
  for (Image& rImage : m_aImages) rImage.Free();
}

HRESULT CubeTexture::GetLevelDesc(UINT a_uiLevel, D3DSURFACE_DESC* a_pDesc)
{
  const char* szMethod = "IDirect3DCubeTexture8::GetLevelDesc";
  if (a_uiLevel >= m_uiLevels || !a_pDesc) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiLevel);
  // Uses the level number alone as index, which picks the first face. That serves for all of them,
  // as a level has the same format and size on each face.
  DescribeLevel(m_aImages[a_uiLevel], m_uiUsage, m_ePool, a_pDesc);
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiLevel);
}

HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES a_eFace, UINT a_uiLevel, IDirect3DSurface8** a_ppSurface)
{
  const char* szMethod = "IDirect3DCubeTexture8::GetCubeMapSurface";
  if (a_ppSurface) *a_ppSurface = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%d, %u", int(a_eFace), a_uiLevel);
  Image* pImage = GetImage(UINT(a_eFace), a_uiLevel);
  if (!pImage || !a_ppSurface) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%d, %u", int(a_eFace), a_uiLevel);
  // A reference to the slot, so the surface created on the next line is stored in the array and
  // found again by later calls. The index is only formed after GetImage has accepted face and
  // level.
  Surface*& rpSurface = m_apSurfaces[UINT(a_eFace) * m_uiLevels + a_uiLevel];
  if (!rpSurface) rpSurface = new Surface(m_pDevice, this, pImage, m_uiUsage, m_ePool);
  if (!rpSurface) D3D8_RETURN(szMethod, E_OUTOFMEMORY, "%d, %u", int(a_eFace), a_uiLevel);
  rpSurface->AddRef();
  *a_ppSurface = rpSurface;
  D3D8_RETURN(szMethod, D3D_OK, "%d, %u", int(a_eFace), a_uiLevel);
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES a_eFace, UINT a_uiLevel, D3DLOCKED_RECT* a_pLocked, const RECT* a_pRect,
                              DWORD a_uiFlags)
{
  const char* szMethod = "IDirect3DCubeTexture8::LockRect";
#define ARGS "%d, %u, %d, %d, %d, %d, 0x%x", int(a_eFace), a_uiLevel, RECT_ARGS(a_pRect), a_uiFlags
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  Image* pImage = GetImage(UINT(a_eFace), a_uiLevel);
  // GetImage's null stands for a face or level without an image, so this test has to come before
  // the image is used below.
  if (!pImage || !IsLockablePool(m_ePool, m_uiUsage)) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  HRESULT hResult = LockImage(*pImage, a_pRect, a_pLocked);
  if (hResult == D3D_OK) pImage->bReadOnlyLock = (a_uiFlags & D3DLOCK_READONLY) != 0;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES a_eFace, UINT a_uiLevel)
{
  const char* szMethod = "IDirect3DCubeTexture8::UnlockRect";
  Image* pImage = GetImage(UINT(a_eFace), a_uiLevel);
  if (!pImage || !pImage->bLocked) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%d, %u", int(a_eFace), a_uiLevel);
  EndImageLock(*pImage, *this);
  D3D8_RETURN(szMethod, D3D_OK, "%d, %u", int(a_eFace), a_uiLevel);
}

HRESULT CubeTexture::AddDirtyRect(D3DCUBEMAP_FACES a_eFace, const RECT* a_pRect)
{
  D3D8_RETURN("IDirect3DCubeTexture8::AddDirtyRect", D3D_OK, "%d, %d, %d, %d, %d", int(a_eFace), RECT_ARGS(a_pRect));
}

// ---------------------------------------------------------------------------
// Volume texture

VolumeTexture::VolumeTexture(Device* a_pDevice, D3DPOOL a_ePool, DWORD a_uiUsage, D3DFORMAT a_eFormat)
  : BaseTextureImpl<IDirect3DVolumeTexture8>(a_pDevice, D3DRTYPE_VOLUMETEXTURE, a_ePool, a_uiUsage, a_eFormat)
{
}

// Same course as Texture::Create, with depth as a third extent that also counts for the length of
// the level chain.
HRESULT VolumeTexture::Create(Device* a_pDevice, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth, UINT a_uiLevels, DWORD a_uiUsage,
                              D3DFORMAT a_eFormat, D3DPOOL a_ePool, VolumeTexture** a_ppTexture)
{
  *a_ppTexture = nullptr;
  if (a_uiWidth == 0 || a_uiHeight == 0 || a_uiDepth == 0) return D3DERR_INVALIDCALL;
  // Tested here because CheckTextureRequest lets render targets through in the default pool, which
  // is right for the other texture kinds only.
  if (a_uiUsage & D3DUSAGE_RENDERTARGET) return D3DERR_INVALIDCALL;
  if (HRESULT hResult = CheckTextureRequest(a_pDevice, a_uiUsage, a_eFormat, a_ePool, D3DRTYPE_VOLUMETEXTURE)) return hResult;
  // A single limit applies to all three extents, unlike the separate width and height limits of 2D
  // textures.
  UINT uiMax = a_pDevice->Caps().MaxVolumeExtent;
  if (a_uiWidth > uiMax || a_uiHeight > uiMax || a_uiDepth > uiMax) return D3DERR_INVALIDCALL;
  UINT uiLevels = ChainLevels(a_uiLevels, a_uiWidth, a_uiHeight, a_uiDepth);
  if (!uiLevels) return D3DERR_INVALIDCALL;

  VolumeTexture* pTexture = new VolumeTexture(a_pDevice, a_ePool, a_uiUsage, a_eFormat);
  if (!pTexture) return E_OUTOFMEMORY;
  pTexture->m_uiLevels = uiLevels;
  HRESULT hMemory = D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
    pTexture->m_aLevels.resize(uiLevels);
    pTexture->m_apVolumes.assign(uiLevels, nullptr);
    return D3D_OK;
  });
  if (FAILED(hMemory))
  {
    pTexture->Release();
    return hMemory;
  }
  UINT uiBytes = 0;
  for (UINT i = 0; i < uiLevels; ++i)
  {
    // Depth shrinks from level to level along with width and height, so each image has its own
    // number of slices.
    if (!pTexture->m_aLevels[i].Allocate(a_eFormat, D3D8Format::LevelExtent(a_uiWidth, i), D3D8Format::LevelExtent(a_uiHeight, i),
                                          D3D8Format::LevelExtent(a_uiDepth, i)))
    {
      pTexture->Release();
      return E_OUTOFMEMORY;
    }
    uiBytes += pTexture->m_aLevels[i].uiSize;
  }
  if (HRESULT hResult = pTexture->ChargeVideoMemory(uiBytes))
  {
    pTexture->Release();
    return hResult;
  }
  *a_ppTexture = pTexture;
  return D3D_OK;
}

VolumeTexture::~VolumeTexture()
{
  for (Volume* pVolume : m_apVolumes) delete pVolume;
  for (Image& rImage : m_aLevels) rImage.Free();
}

HRESULT VolumeTexture::GetLevelDesc(UINT a_uiLevel, D3DVOLUME_DESC* a_pDesc)
{
  const char* szMethod = "IDirect3DVolumeTexture8::GetLevelDesc";
  if (a_uiLevel >= m_uiLevels || !a_pDesc) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiLevel);
  const Image& rImage = m_aLevels[a_uiLevel];
  a_pDesc->Format = rImage.eFormat;
  a_pDesc->Type = D3DRTYPE_VOLUME;
  a_pDesc->Usage = m_uiUsage;
  a_pDesc->Pool = m_ePool;
  // The size of all slices together, where DescribeLevel reports a single slice.
  a_pDesc->Size = rImage.uiSize;
  a_pDesc->Width = rImage.uiWidth;
  a_pDesc->Height = rImage.uiHeight;
  a_pDesc->Depth = rImage.uiDepth;
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiLevel);
}

HRESULT VolumeTexture::GetVolumeLevel(UINT a_uiLevel, IDirect3DVolume8** a_ppVolume)
{
  const char* szMethod = "IDirect3DVolumeTexture8::GetVolumeLevel";
  if (a_ppVolume) *a_ppVolume = nullptr;
  if (a_uiLevel >= m_uiLevels || !a_ppVolume) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiLevel);
  // Volumes are made on demand and kept, like the surfaces of a texture. Each one points at the
  // level's image and leaves the memory to the texture.
  if (!m_apVolumes[a_uiLevel]) m_apVolumes[a_uiLevel] = new Volume(m_pDevice, this, &m_aLevels[a_uiLevel], m_uiUsage, m_ePool);
  if (!m_apVolumes[a_uiLevel]) D3D8_RETURN(szMethod, E_OUTOFMEMORY, "%u", a_uiLevel);
  m_apVolumes[a_uiLevel]->AddRef();
  *a_ppVolume = m_apVolumes[a_uiLevel];
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiLevel);
}

HRESULT VolumeTexture::LockBox(UINT a_uiLevel, D3DLOCKED_BOX* a_pLocked, const D3DBOX* a_pBox, DWORD a_uiFlags)
{
  const char* szMethod = "IDirect3DVolumeTexture8::LockBox";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%u, 0x%x", a_uiLevel, a_uiFlags);
  if (a_uiLevel >= m_uiLevels || !IsLockablePool(m_ePool, m_uiUsage))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, 0x%x", a_uiLevel, a_uiFlags);
  HRESULT hResult = LockImageBox(m_aLevels[a_uiLevel], a_pBox, a_pLocked);
  if (hResult == D3D_OK) m_aLevels[a_uiLevel].bReadOnlyLock = (a_uiFlags & D3DLOCK_READONLY) != 0;
  D3D8_RETURN(szMethod, hResult, "%u, 0x%x", a_uiLevel, a_uiFlags);
}

HRESULT VolumeTexture::UnlockBox(UINT a_uiLevel)
{
  const char* szMethod = "IDirect3DVolumeTexture8::UnlockBox";
  if (a_uiLevel >= m_uiLevels || !m_aLevels[a_uiLevel].bLocked) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u", a_uiLevel);
  EndImageLock(m_aLevels[a_uiLevel], *this);
  D3D8_RETURN(szMethod, D3D_OK, "%u", a_uiLevel);
}

// Accepts the call and records nothing but the pointer passed on to D3D8_RETURN, as with the
// rectangles of the other textures.
HRESULT VolumeTexture::AddDirtyBox(const D3DBOX* a_pBox) { D3D8_RETURN("IDirect3DVolumeTexture8::AddDirtyBox", D3D_OK, "%p", static_cast<const void*>(a_pBox)); }

// ---------------------------------------------------------------------------
// Surface and volume

Surface::Surface(Device* a_pDevice, Ownership a_eOwnership, D3DFORMAT a_eFormat, DWORD a_uiUsage, D3DPOOL a_ePool)
  : DeviceChild(a_pDevice, a_eOwnership, D3DRTYPE_SURFACE, a_ePool, a_uiUsage, a_eFormat), m_pImage(&m_oOwnImage)
{
}

// A surface inside a texture borrows the level's image and leaves its own one empty. Whether it
// can be locked follows from pool and usage, as for the texture itself.
Surface::Surface(Device* a_pDevice, DeviceChild* a_pContainer, Image* a_pImage, DWORD a_uiUsage, D3DPOOL a_ePool)
  : DeviceChild(a_pDevice, OWN_CONTAINER, D3DRTYPE_SURFACE, a_ePool, a_uiUsage, a_pImage->eFormat), m_pImage(a_pImage),
    m_bLockable(IsLockablePool(a_ePool, a_uiUsage))
{
  // Must be set before the first reference is taken, because all counting for this kind of
  // ownership goes through the container. It is a member of the base class, so it can't stand in
  // the initializer list.
  m_pContainer = a_pContainer;
}

// Makes a surface with memory of its own, for the program or for the device. Pool, usage and
// format are taken as given, without the checks the textures make, so they are up to the caller.
HRESULT Surface::Create(Device* a_pDevice, Ownership a_eOwnership, UINT a_uiWidth, UINT a_uiHeight, D3DFORMAT a_eFormat,
                        DWORD a_uiUsage, D3DPOOL a_ePool, D3DMULTISAMPLE_TYPE a_eMultiSample, bool a_bLockable,
                        Surface** a_ppSurface)
{
  *a_ppSurface = nullptr;
  Surface* pSurface = new Surface(a_pDevice, a_eOwnership, a_eFormat, a_uiUsage, a_ePool);
  if (!pSurface) return E_OUTOFMEMORY;
  // Kept for GetDesc only; the allocation below has the plain size whatever the type.
  pSurface->m_eMultiSample = a_eMultiSample;
  pSurface->m_bLockable = a_bLockable;
  HRESULT hResult = D3D_OK;
  if (!pSurface->m_oOwnImage.Allocate(a_eFormat, a_uiWidth, a_uiHeight, 1))
    hResult = E_OUTOFMEMORY;
  else
    hResult = pSurface->ChargeVideoMemory(pSurface->m_oOwnImage.uiSize);
  if (FAILED(hResult))
  {
    // A surface of the program has a creator's reference to release. One owned by the device has a
    // count of zero, for which PublicRelease returns at once without deleting, so it has to be
    // deleted directly.
    if (a_eOwnership == OWN_PROGRAM)
      pSurface->Release();
    else
      delete pSurface;
    return hResult;
  }
  *a_ppSurface = pSurface;
  return D3D_OK;
}

// Frees only the surface's own image. For a surface inside a texture that image is empty, and the
// borrowed one is freed by the texture.
Surface::~Surface() { m_oOwnImage.Free(); }

HRESULT Surface::GetDesc(D3DSURFACE_DESC* a_pDesc)
{
  const char* szMethod = "IDirect3DSurface8::GetDesc";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "");
  if (!a_pDesc) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  DescribeLevel(*m_pImage, m_uiUsage, m_ePool, a_pDesc);
  a_pDesc->MultiSampleType = m_eMultiSample;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* a_pLocked, const RECT* a_pRect, DWORD a_uiFlags)
{
  const char* szMethod = "IDirect3DSurface8::LockRect";
#define ARGS "%d, %d, %d, %d, 0x%x", RECT_ARGS(a_pRect), a_uiFlags
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  if (!m_bLockable) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  // Has to come before LockImage hands the pointer to the program. It is skipped while a lock is
  // open, when LockImage refuses the call anyway.
  if (!m_pImage->bLocked) m_pDevice->ReadBack(this);
  HRESULT hResult = LockImage(*m_pImage, a_pRect, a_pLocked);
  if (hResult == D3D_OK) m_pImage->bReadOnlyLock = (a_uiFlags & D3DLOCK_READONLY) != 0;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Surface::UnlockRect()
{
  const char* szMethod = "IDirect3DSurface8::UnlockRect";
  if (!m_pImage->bLocked) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  // The change count goes to the shared image, while the change mark is set through this surface
  // and not through its texture directly.
  EndImageLock(*m_pImage, *this);
  D3D8_RETURN(szMethod, D3D_OK, "");
}

Volume::Volume(Device* a_pDevice, DeviceChild* a_pContainer, Image* a_pImage, DWORD a_uiUsage, D3DPOOL a_ePool)
  : DeviceChild(a_pDevice, OWN_CONTAINER, D3DRTYPE_VOLUME, a_ePool, a_uiUsage, a_pImage->eFormat), m_pImage(a_pImage)
{
  // Set in the body for the same reason as in Surface: references to a volume are counted on its
  // volume texture.
  m_pContainer = a_pContainer;
}

HRESULT Volume::GetDesc(D3DVOLUME_DESC* a_pDesc)
{
  const char* szMethod = "IDirect3DVolume8::GetDesc";
  if (!a_pDesc) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  a_pDesc->Format = m_pImage->eFormat;
  a_pDesc->Type = D3DRTYPE_VOLUME;
  a_pDesc->Usage = m_uiUsage;
  a_pDesc->Pool = m_ePool;
  a_pDesc->Size = m_pImage->uiSize;
  a_pDesc->Width = m_pImage->uiWidth;
  a_pDesc->Height = m_pImage->uiHeight;
  a_pDesc->Depth = m_pImage->uiDepth;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

// Locks the same image as VolumeTexture::LockBox for this level, so the two exclude each other.
HRESULT Volume::LockBox(D3DLOCKED_BOX* a_pLocked, const D3DBOX* a_pBox, DWORD a_uiFlags)
{
  const char* szMethod = "IDirect3DVolume8::LockBox";
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "0x%x", a_uiFlags);
  if (!IsLockablePool(m_ePool, m_uiUsage)) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "0x%x", a_uiFlags);
  HRESULT hResult = LockImageBox(*m_pImage, a_pBox, a_pLocked);
  if (hResult == D3D_OK) m_pImage->bReadOnlyLock = (a_uiFlags & D3DLOCK_READONLY) != 0;
  D3D8_RETURN(szMethod, hResult, "0x%x", a_uiFlags);
}

HRESULT Volume::UnlockBox()
{
  const char* szMethod = "IDirect3DVolume8::UnlockBox";
  if (!m_pImage->bLocked) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  EndImageLock(*m_pImage, *this);
  D3D8_RETURN(szMethod, D3D_OK, "");
}

// ---------------------------------------------------------------------------
// Buffers

void BufferChanges::Add(UINT a_uiStart, UINT a_uiEnd, bool a_bDiscard)
{
  // Equal ends mean that nothing is pending. Without this case the first range would be merged
  // with 0 to 0 and always begin at 0.
  if (uiStart == uiEnd)
  {
    uiStart = a_uiStart;
    uiEnd = a_uiEnd;
  }
  else
  {
    if (a_uiStart < uiStart) uiStart = a_uiStart;
    if (a_uiEnd > uiEnd) uiEnd = a_uiEnd;
  }
  bDiscarded = bDiscarded || a_bDiscard;
}

template <class TInterface>
BufferImpl<TInterface>::~BufferImpl()
{
  free(m_pData);
}

// Hands over the changes gathered since the last call and starts afresh, so each one is reported
// once. A caller that takes them must act on them, as they can't be fetched again.
template <class TInterface>
BufferChanges BufferImpl<TInterface>::TakeChanges()
{
  BufferChanges oChanges = m_oChanges;
  m_oChanges = {0, 0, false};
  return oChanges;
}

template <class TInterface>
HRESULT BufferImpl<TInterface>::CheckArguments(UINT a_uiLength, DWORD a_uiUsage, D3DPOOL a_ePool)
{
  // The upper bound keeps lengths within a positive 32-bit signed number, the same limit
  // Image::Allocate uses.
  if (a_uiLength == 0 || a_uiLength > 0x7FFFFFFF || a_ePool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
  if (a_uiUsage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
  if ((a_uiUsage & D3DUSAGE_DYNAMIC) && a_ePool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

// Last step of both Create methods: gives the new buffer zeroed memory and charges it to the
// device. It takes over the creator's reference and releases it on failure, so the caller must not
// use the buffer after an error.
template <class TInterface>
template <class TBuffer>
HRESULT BufferImpl<TInterface>::Finish(TBuffer* a_pBuffer, UINT a_uiLength, TBuffer** a_ppBuffer)
{
  a_pBuffer->m_uiLength = a_uiLength;
  a_pBuffer->m_pData = static_cast<BYTE*>(calloc(a_uiLength, 1));
  HRESULT hResult = a_pBuffer->m_pData ? a_pBuffer->ChargeVideoMemory(a_uiLength) : E_OUTOFMEMORY;
  if (FAILED(hResult))
  {
    a_pBuffer->Release();
    return hResult;
  }
  *a_ppBuffer = a_pBuffer;
  return D3D_OK;
}

// Returns a pointer into the buffer's memory. Unlike images, buffers can be locked several times
// at once; m_uiLocks counts the locks and each needs its Unlock. A size of 0 means everything from
// the offset to the end.
template <class TInterface>
HRESULT BufferImpl<TInterface>::Lock(UINT a_uiOffset, UINT a_uiSize, BYTE** a_ppData, DWORD a_uiFlags)
{
  // The name comes from the derived class's constructor, so this shared code reports the method of
  // the right interface.
  const char* szMethod = m_szLockName;
  if (a_ppData) *a_ppData = nullptr;
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, "%u, %u, 0x%x", a_uiOffset, a_uiSize, a_uiFlags);
  // The offset is tested first so that the subtraction can't wrap. Adding instead would fail for
  // large sizes: with length 100, offset 40 and size 0xFFFFFFF0 the sum wraps to 24 and looks
  // valid, whereas comparing the size with 60 refuses it.
  if (!a_ppData || a_uiOffset > m_uiLength || (a_uiSize && a_uiSize > m_uiLength - a_uiOffset))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "%u, %u, 0x%x", a_uiOffset, a_uiSize, a_uiFlags);
  ++m_uiLocks;
  if (!(a_uiFlags & D3DLOCK_READONLY))
  {
    // The range is noted when locking, as Unlock gets no arguments and couldn't tell which of
    // several locks it ends. A discard is remembered along with it.
    m_oChanges.Add(a_uiOffset, a_uiSize ? a_uiOffset + a_uiSize : m_uiLength, (a_uiFlags & D3DLOCK_DISCARD) != 0);
    this->MarkChanged();
  }
  *a_ppData = m_pData + a_uiOffset;
  D3D8_RETURN(szMethod, D3D_OK, "%u, %u, 0x%x", a_uiOffset, a_uiSize, a_uiFlags);
}

template <class TInterface>
HRESULT BufferImpl<TInterface>::Unlock()
{
  const char* szMethod = m_szUnlockName;
  // An Unlock without a Lock is refused, which also keeps the unsigned count from wrapping.
  if (m_uiLocks == 0) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  --m_uiLocks;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

// The template's methods are defined in this source file, so they are instantiated here for the
// two interfaces that other files may link against. Finish is a template of its own and is
// instantiated by its use in the Create methods below.
template class BufferImpl<IDirect3DVertexBuffer8>;
template class BufferImpl<IDirect3DIndexBuffer8>;

VertexBuffer::VertexBuffer(Device* a_pDevice, DWORD a_uiUsage, D3DPOOL a_ePool)
  : BufferImpl<IDirect3DVertexBuffer8>(a_pDevice, D3DRTYPE_VERTEXBUFFER, a_ePool, a_uiUsage, D3DFMT_VERTEXDATA,
                                       "IDirect3DVertexBuffer8::Lock", "IDirect3DVertexBuffer8::Unlock")
{
}

HRESULT VertexBuffer::Create(Device* a_pDevice, UINT a_uiLength, DWORD a_uiUsage, DWORD a_uiFVF, D3DPOOL a_ePool,
                             VertexBuffer** a_ppBuffer)
{
  *a_ppBuffer = nullptr;
  if (HRESULT hResult = CheckArguments(a_uiLength, a_uiUsage, a_ePool)) return hResult;
  VertexBuffer* pBuffer = new VertexBuffer(a_pDevice, a_uiUsage, a_ePool);
  if (!pBuffer) return E_OUTOFMEMORY;
  // The vertex format is stored unchecked for GetDesc to report; 0 is accepted as well.
  pBuffer->m_uiFVF = a_uiFVF;
  return Finish(pBuffer, a_uiLength, a_ppBuffer);
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* a_pDesc)
{
  const char* szMethod = "IDirect3DVertexBuffer8::GetDesc";
  if (!a_pDesc) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  a_pDesc->Format = D3DFMT_VERTEXDATA;
  a_pDesc->Type = D3DRTYPE_VERTEXBUFFER;
  a_pDesc->Usage = m_uiUsage;
  a_pDesc->Pool = m_ePool;
  a_pDesc->Size = m_uiLength;
  a_pDesc->FVF = m_uiFVF;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

IndexBuffer::IndexBuffer(Device* a_pDevice, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool)
  : BufferImpl<IDirect3DIndexBuffer8>(a_pDevice, D3DRTYPE_INDEXBUFFER, a_ePool, a_uiUsage, a_eFormat, "IDirect3DIndexBuffer8::Lock",
                                      "IDirect3DIndexBuffer8::Unlock")
{
}

HRESULT IndexBuffer::Create(Device* a_pDevice, UINT a_uiLength, DWORD a_uiUsage, D3DFORMAT a_eFormat, D3DPOOL a_ePool,
                            IndexBuffer** a_ppBuffer)
{
  *a_ppBuffer = nullptr;
  if (HRESULT hResult = CheckArguments(a_uiLength, a_uiUsage, a_ePool)) return hResult;
  if (a_eFormat != D3DFMT_INDEX16 && a_eFormat != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
  // Indices of 32 bits need a device that can address more than 16 bits' worth of vertices. A
  // MaxVertexIndex of 0xFFFF refuses them, 0x10000 would do.
  if (a_eFormat == D3DFMT_INDEX32 && a_pDevice->Caps().MaxVertexIndex <= 0xFFFF) return D3DERR_INVALIDCALL;
  IndexBuffer* pBuffer = new IndexBuffer(a_pDevice, a_uiUsage, a_eFormat, a_ePool);
  if (!pBuffer) return E_OUTOFMEMORY;
  return Finish(pBuffer, a_uiLength, a_ppBuffer);
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* a_pDesc)
{
  const char* szMethod = "IDirect3DIndexBuffer8::GetDesc";
  if (!a_pDesc) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, "");
  // Reports the index format chosen at creation, where a vertex buffer has a constant in this
  // field.
  a_pDesc->Format = m_eFormat;
  a_pDesc->Type = D3DRTYPE_INDEXBUFFER;
  a_pDesc->Usage = m_uiUsage;
  a_pDesc->Pool = m_ePool;
  a_pDesc->Size = m_uiLength;
  D3D8_RETURN(szMethod, D3D_OK, "");
}

}  // namespace D3D8Impl
