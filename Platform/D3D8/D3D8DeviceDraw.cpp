// Drawing, clearing and copying of the Direct3D 8 stand-in's device. Draws
// are checked, recorded with the states in force and handed to the back end;
// clears and copies work on the real memory of the surfaces.
#include <cmath>
#include <cstring>

#include "D3D8/D3D8Objects.h"

namespace D3D8Impl {

namespace {

// Vertices (or indices) a primitive count reads; 0 for an unknown type.
UINT VerticesFor(D3DPRIMITIVETYPE a_eType, UINT a_uiCount)
{
  // The arithmetic is 64-bit so that a huge count cannot wrap into a small one: 0x80000000 lines
  // need 0x100000000 vertices, which would be 0 in 32 bits.
  uint64_t uiCount = a_uiCount;
  uint64_t uiVertices;
  switch (a_eType)
  {
  case D3DPT_POINTLIST: uiVertices = uiCount; break;
  case D3DPT_LINELIST: uiVertices = uiCount * 2; break;
  case D3DPT_LINESTRIP: uiVertices = uiCount + 1; break;
  case D3DPT_TRIANGLELIST: uiVertices = uiCount * 3; break;
  // Strips and fans share vertices between neighbours: the first triangle takes three and each
  // further one adds one, so 10 triangles read 12 vertices.
  case D3DPT_TRIANGLESTRIP:
  case D3DPT_TRIANGLEFAN: uiVertices = uiCount + 2; break;
  default: return 0;
  }
  return uiVertices > 0x7FFFFFFF ? 0 : UINT(uiVertices);
}

// Replaces the old content of a_rTo. The allocation can fail, so the draw calls use it inside
// CatchOutOfMemory.
void Copy(D3D8Memory::SysVector<BYTE>& a_rTo, const BYTE* a_pFrom, size_t a_uiBytes) { a_rTo.assign(a_pFrom, a_pFrom + a_uiBytes); }

// Depth and stencil bits of a depth format for a clear.
struct DepthLayout
{
  UINT uiBytes;
  // The two masks tell which bits of a pixel belong to depth and to stencil. Bits in neither, such
  // as the low byte of D24X8, are kept by a masked fill.
  DWORD uiDepthMask;
  DWORD uiStencilMask;
  // Both values are already shifted to their place in the pixel, so they can be joined with a
  // plain OR.
  DWORD uiDepth;
  DWORD uiStencil;
};

// Scales a_fZ to the integer range of the format and moves it to its bits. For a format not listed
// it returns false and leaves a_pLayout as it was, so the caller zeroes it first.
bool GetDepthLayout(D3DFORMAT a_eFormat, float a_fZ, DWORD a_uiStencil, DepthLayout* a_pLayout)
{
  // A float holds only 24 significant bits and could not carry the scale of D32 exactly, so the
  // scaling is done in double.
  double dZ = a_fZ;
  switch (a_eFormat)
  {
  case D3DFMT_D16:
  // Rounds to the nearest step, with halves away from zero: a depth of 0.5 gives 32767.5 and is
  // stored as 32768.
  case D3DFMT_D16_LOCKABLE: *a_pLayout = {2, 0xFFFF, 0, DWORD(lround(dZ * 65535.0)), 0}; return true;
  // Depth takes the upper 15 bits and stencil the lowest: a depth of 1.0 becomes 32767, shifted to
  // 0xFFFE, and a stencil of 3 is cut to 1.
  case D3DFMT_D15S1: *a_pLayout = {2, 0xFFFE, 0x0001, DWORD(lround(dZ * 32767.0)) << 1, a_uiStencil & 1}; return true;
  case D3DFMT_D24S8: *a_pLayout = {4, 0xFFFFFF00, 0xFF, DWORD(lround(dZ * 16777215.0)) << 8, a_uiStencil & 0xFF}; return true;
  case D3DFMT_D24X8: *a_pLayout = {4, 0xFFFFFF00, 0, DWORD(lround(dZ * 16777215.0)) << 8, 0}; return true;
  case D3DFMT_D24X4S4: *a_pLayout = {4, 0xFFFFFF00, 0x0F, DWORD(lround(dZ * 16777215.0)) << 8, a_uiStencil & 0xF}; return true;
  // The scaled value can pass the range of a 32-bit signed long, hence llround here where the
  // narrower formats use lround.
  case D3DFMT_D32: *a_pLayout = {4, 0xFFFFFFFF, 0, DWORD(llround(dZ * 4294967295.0)), 0}; return true;
  default: return false;
  }
}

// Fills a_uiCount pixels of a_uiBytes bytes (1 to 4) with the little-endian
// value a_uiValue, with stores of the pixel's own width where it is aligned.
void FillPixels(BYTE* a_pRow, size_t a_uiCount, UINT a_uiBytes, DWORD a_uiValue)
{
  // When the used bytes of the value are the same, memset can do the whole row whatever its
  // alignment. Black (0) and 0xFFFFFFFF take this path, and so does each one-byte pixel, since the
  // loop below then has nothing to compare.
  bool bBytesAlike = true;
  for (UINT i = 1; i < a_uiBytes; ++i) bBytesAlike = bBytesAlike && ((a_uiValue >> (8 * i)) & 0xFF) == (a_uiValue & 0xFF);
  if (bBytesAlike)
  {
    memset(a_pRow, int(a_uiValue & 0xFF), a_uiCount * a_uiBytes);
    return;
  }
  switch (a_uiBytes)
  {
  case 2:
    // The typed stores need an aligned address. A row that starts off the pixel's width leaves the
    // switch and is filled by the memcpy loop at the end.
    if (reinterpret_cast<uintptr_t>(a_pRow) % 2 == 0)
    {
      uint16_t* pPixel = reinterpret_cast<uint16_t*>(a_pRow);
      const uint16_t uiValue = uint16_t(a_uiValue);
      for (size_t i = 0; i < a_uiCount; ++i) pPixel[i] = uiValue;
      return;
    }
    break;
  case 4:
    if (reinterpret_cast<uintptr_t>(a_pRow) % 4 == 0)
    {
      uint32_t* pPixel = reinterpret_cast<uint32_t*>(a_pRow);
      for (size_t i = 0; i < a_uiCount; ++i) pPixel[i] = a_uiValue;
      return;
    }
    break;
  case 3:
  {
    // Four pixels at a time: twelve bytes, two stores.
    BYTE aFour[12];
    // Copies the low three bytes of the value, which come first in memory on a little-endian
    // machine, and repeats them to make four pixels.
    for (int k = 0; k < 4; ++k) memcpy(aFour + 3 * k, &a_uiValue, 3);
    size_t i = 0;
    for (; i + 4 <= a_uiCount; i += 4) memcpy(a_pRow + i * 3, aFour, 12);
    // Writes the up to three pixels left over: a row of 10 takes two blocks of four and then two
    // single pixels.
    for (; i < a_uiCount; ++i) memcpy(a_pRow + i * 3, &a_uiValue, 3);
    return;
  }
  }
  for (size_t i = 0; i < a_uiCount; ++i) memcpy(a_pRow + i * a_uiBytes, &a_uiValue, a_uiBytes);
}

// Writes the bits of a_uiMask from a_uiValue into a_uiCount depth pixels of
// a_uiBytes bytes (2 or 4), keeping the others.
void FillDepthPixels(BYTE* a_pRow, size_t a_uiCount, UINT a_uiBytes, DWORD a_uiValue, DWORD a_uiMask)
{
  // Limits the test to the bits the pixel has, so a mask of 0xFFFFFFFF also counts as full for
  // narrow pixels. Image::Bits relies on this for colour images, whose one- and three-byte pixels
  // must take the FillPixels path.
  const DWORD uiAll = a_uiBytes == 4 ? 0xFFFFFFFFu : 0xFFFFu;
  if ((a_uiMask & uiAll) == uiAll)
  {
    FillPixels(a_pRow, a_uiCount, a_uiBytes, a_uiValue);
    return;
  }
  // Value bits outside the mask are dropped here, so callers may pass a value that has more bits
  // set than they want written.
  const DWORD uiSet = a_uiValue & a_uiMask;
  if (a_uiBytes == 2 && reinterpret_cast<uintptr_t>(a_pRow) % 2 == 0)
  {
    uint16_t* pPixel = reinterpret_cast<uint16_t*>(a_pRow);
    for (size_t i = 0; i < a_uiCount; ++i) pPixel[i] = uint16_t((pPixel[i] & ~a_uiMask) | uiSet);
    return;
  }
  if (a_uiBytes == 4 && reinterpret_cast<uintptr_t>(a_pRow) % 4 == 0)
  {
    uint32_t* pPixel = reinterpret_cast<uint32_t*>(a_pRow);
    for (size_t i = 0; i < a_uiCount; ++i) pPixel[i] = (pPixel[i] & ~a_uiMask) | uiSet;
    return;
  }
  // Rows that are not aligned to the pixel are read and written through memcpy, with the same
  // result as the typed loops above.
  for (size_t i = 0; i < a_uiCount; ++i)
  {
    DWORD uiOld = 0;
    memcpy(&uiOld, a_pRow + i * a_uiBytes, a_uiBytes);
    const DWORD uiNew = (uiOld & ~a_uiMask) | uiSet;
    memcpy(a_pRow + i * a_uiBytes, &uiNew, a_uiBytes);
  }
}

// Shrinks a_rRect to the part shared with a_rWith and tells whether anything is left. a_rRect is
// changed even when the answer is false, and then it must not be used as an area to fill.
bool Intersect(RECT& a_rRect, const RECT& a_rWith)
{
  if (a_rWith.left > a_rRect.left) a_rRect.left = a_rWith.left;
  if (a_rWith.top > a_rRect.top) a_rRect.top = a_rWith.top;
  if (a_rWith.right < a_rRect.right) a_rRect.right = a_rWith.right;
  if (a_rWith.bottom < a_rRect.bottom) a_rRect.bottom = a_rWith.bottom;
  return a_rRect.left < a_rRect.right && a_rRect.top < a_rRect.bottom;
}

// Whether a clear of the viewport a_rViewport and the rectangles (all of
// the viewport without them) reaches every pixel of a_rImage.
bool ClearCoversImage(const RECT& a_rViewport, DWORD a_uiCount, const D3DRECT* a_pRects, const Image& a_rImage)
{
  const RECT oImage = {0, 0, LONG(a_rImage.uiWidth), LONG(a_rImage.uiHeight)};
  auto fnCovers = [&](const RECT& a_rRect) {
    return a_rRect.left <= 0 && a_rRect.top <= 0 && a_rRect.right >= oImage.right && a_rRect.bottom >= oImage.bottom;
  };
  // Clear cuts each rectangle to the viewport, so a viewport smaller than the image rules out full
  // cover whatever the rectangles are.
  if (!fnCovers(a_rViewport)) return false;
  if (a_uiCount == 0) return true;
  // One rectangle has to cover the image alone. Two halves of a 640 by 480 image, 0 to 320 and 320
  // to 640, cover it together but still give false.
  for (DWORD r = 0; r < a_uiCount; ++r)
    if (fnCovers(RECT{a_pRects[r].x1, a_pRects[r].y1, a_pRects[r].x2, a_pRects[r].y2})) return true;
  return false;
}

}  // namespace

// Gives the memory of the image after writing out a clear that ClearLater left waiting. Code that
// reads or partly writes the pixels has to get the pointer here, or it would see the content from
// before the clear.
BYTE* Image::Bits()
{
  if (bClearPending && pBits)
    for (UINT z = 0; z < uiDepth; ++z)
      for (UINT y = 0; y < uiHeight; ++y)
        FillDepthPixels(pBits + size_t(z) * uiSlicePitch + size_t(y) * uiPitch, uiWidth, uiClearBytes, uiClearValue, uiClearMask);
  // The waiting clear is dropped even when there is no memory to fill, so it cannot be applied a
  // second time to later content.
  bClearPending = false;
  return pBits;
}

// Notes a clear of the whole image without touching its memory. Clears that follow each other are
// merged into one value and one mask, which Bits writes in a single pass.
void Image::ClearLater(UINT a_uiBytes, DWORD a_uiValue, DWORD a_uiMask)
{
  // The newer clear wins in the bits of its own mask and the older keeps the rest. On D24S8 a
  // waiting depth of 0xFFFFFF00 followed by a stencil clear to 5 gives 0xFFFFFF05.
  if (bClearPending) a_uiValue = (uiClearValue & ~a_uiMask) | (a_uiValue & a_uiMask);
  // The masks add up: 0xFFFFFF00 for depth and 0xFF for stencil become 0xFFFFFFFF, so the later
  // fill no longer has to read the old pixels.
  uiClearMask = (bClearPending ? uiClearMask : 0) | a_uiMask;
  uiClearValue = a_uiValue;
  uiClearBytes = a_uiBytes;
  bClearPending = true;
}

// False only when the device's own recorder is the back end and its limit is 0, as Recorder::Draw
// would then drop the draw. The draw calls ask this after their checks, so a bad call fails either
// way, and skip the cost of building a record.
bool Device::DrawTaken() const { return m_pBackend != &m_oRecorder || DrawLimit() > 0; }

}  // namespace D3D8Impl

// Reads one index of the draw, counted from the draw's first index because the captured data
// starts there. Beyond the data, or when no data was captured, the answer is 0xFFFFFFFF.
UINT D3D8DrawRecord::Index(UINT a_uiIndex) const
{
  UINT uiSize = eIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
  size_t uiOffset = size_t(a_uiIndex) * uiSize;
  if (uiOffset + uiSize > oIndexData.size()) return 0xFFFFFFFFu;
  if (uiSize == 4)
  {
    DWORD uiValue;
    // The data is a plain byte array, so memcpy reads the value without needing it to be aligned.
    memcpy(&uiValue, &oIndexData[uiOffset], 4);
    return uiValue;
  }
  WORD uiValue;
  memcpy(&uiValue, &oIndexData[uiOffset], 2);
  return uiValue;
}

// Finds a captured vertex by the number the draw uses for it, before the base vertex index is
// added. The data starts at uiFirstVertex: with 10 there and a stride of 32, vertex 12 lies at
// byte 64. Null means the stream or vertex is outside what was captured.
const BYTE* D3D8DrawRecord::Vertex(UINT a_uiStream, UINT a_uiVertex) const
{
  if (a_uiStream >= D3D8Layer::kMaxStreams || a_uiVertex < uiFirstVertex) return nullptr;
  const Stream& rStream = aStreams[a_uiStream];
  size_t uiOffset = size_t(a_uiVertex - uiFirstVertex) * rStream.uiStride;
  if (!rStream.uiStride || uiOffset + rStream.uiStride > rStream.oData.size()) return nullptr;
  return &rStream.oData[uiOffset];
}

namespace D3D8Impl {

// Keeps copies of the latest draws and lets the oldest go once there are more than the limit. The
// limit is read on each call, so a lowered one takes effect at the next draw; at 0 nothing is
// added and the records already held stay.
void Recorder::Draw(IDirect3DDevice8*, const D3D8DrawRecord& a_rDraw)
{
  UINT uiLimit = DrawLimit();
  if (uiLimit == 0) return;
  m_oDraws.push_back(a_rDraw);
  while (m_oDraws.size() > uiLimit) m_oDraws.pop_front();
}

// Checks that the streams the vertex shader reads are bound and long enough for the vertices of
// the draw. The mask of those streams is written only on success, and FillRecord then uses it to
// choose what to record.
HRESULT Device::CheckStreams(UINT a_uiFirstVertex, UINT a_uiVertexCount, DWORD* a_pStreamMask)
{
  DWORD uiMask = 1;  // a fixed-function vertex format reads stream 0
  // The lowest bit of the handle tells a created shader from a fixed-function vertex format code,
  // and only a created shader has a record to look up.
  if (m_oState.uiVertexShader & 1)
  {
    VertexShaderRecord* pShader = FindVertexShader(m_oState.uiVertexShader);
    if (!pShader) return D3DERR_INVALIDCALL;
    uiMask = pShader->uiStreamMask;
  }
  for (UINT s = 0; s < kMaxStreams; ++s)
  {
    if (!(uiMask & (1u << s))) continue;
    const StreamSlot& rStream = m_oState.aStreams[s];
    if (!rStream.pBuffer || rStream.uiStride == 0) return D3DERR_INVALIDCALL;
    // Worked out in 64 bits so that it cannot wrap. Four vertices from vertex 8 with a stride of
    // 24 need 12 * 24 = 288 bytes, the last vertex counting with its full stride.
    uint64_t uiEnd = (uint64_t(a_uiFirstVertex) + a_uiVertexCount) * rStream.uiStride;
    if (uiEnd > rStream.pBuffer->Length()) return D3DERR_INVALIDCALL;
  }
  *a_pStreamMask = uiMask;
  return D3D_OK;
}

// Copies the device state into the record. uiNumVertices must be set before, as it sizes the
// vertex copy. a_uiFirstVertex is the number the draw gives its first vertex and
// a_uiBufferFirstVertex its place in the buffer; they differ by the base vertex index in an
// indexed draw.
void Device::FillRecord(D3D8DrawRecord& a_rRecord, DWORD a_uiStreamMask, UINT a_uiFirstVertex, UINT a_uiBufferFirstVertex)
{
  const DeviceState& rState = m_oState;
  memcpy(a_rRecord.aRenderStates, rState.aRenderStates, sizeof(a_rRecord.aRenderStates));
  memcpy(a_rRecord.aTextureStageStates, rState.aTextureStageStates, sizeof(a_rRecord.aTextureStageStates));
  memcpy(a_rRecord.apTextures, rState.apTextures, sizeof(a_rRecord.apTextures));
  for (UINT s = 0; s < kMaxStreams; ++s)
  {
    D3D8DrawRecord::Stream& rStream = a_rRecord.aStreams[s];
    rStream.pBuffer = nullptr;
    rStream.uiStride = 0;
    // Streams the draw does not read stay null with stride 0. The draws from program memory pass
    // an empty mask, so bound buffers do not get into their records.
    if (!(a_uiStreamMask & (1u << s)) || !rState.aStreams[s].pBuffer) continue;
    rStream.pBuffer = rState.aStreams[s].pBuffer;
    rStream.uiStride = rState.aStreams[s].uiStride;
    if (CaptureDrawData())
      Copy(rStream.oData, rState.aStreams[s].pBuffer->Data() + size_t(a_uiBufferFirstVertex) * rStream.uiStride,
           size_t(a_rRecord.uiNumVertices) * rStream.uiStride);
  }
  a_rRecord.uiFirstVertex = a_uiFirstVertex;
  // Cleared here together with the user pointers below, so a draw that needs one of them has to
  // set it after this call.
  a_rRecord.pIndexBuffer = nullptr;
  a_rRecord.uiVertexShader = rState.uiVertexShader;
  a_rRecord.uiPixelShader = rState.uiPixelShader;
  // The saved transforms lie in one array: view at 0, projection at 1, the eight texture matrices
  // at 2 to 9 and the four world matrices at 10 to 13.
  a_rRecord.oView = rState.aTransforms[0];
  a_rRecord.oProjection = rState.aTransforms[1];
  for (UINT i = 0; i < 8; ++i) a_rRecord.aTexture[i] = rState.aTransforms[2 + i];
  for (UINT i = 0; i < 4; ++i) a_rRecord.aWorld[i] = rState.aTransforms[10 + i];
  a_rRecord.oViewport = rState.oViewport;
  a_rRecord.oMaterial = rState.oMaterial;
  a_rRecord.aLights.clear();
  // Only enabled lights are recorded, each with its own index, because its position in the list no
  // longer tells it.
  for (const LightSlot& rSlot : rState.aLights)
    if (rSlot.bEnabled) a_rRecord.aLights.push_back(D3D8DrawRecord::Light{rSlot.uiIndex, rSlot.oLight});
  // Takes the smaller of what the caps report and what the state can hold, so the copy stays
  // inside the array. Each constant has four components: 96 of them make 384 values.
  UINT uiConstants = m_oCaps.MaxVertexShaderConst < kMaxVertexShaderConstants ? m_oCaps.MaxVertexShaderConst : kMaxVertexShaderConstants;
  a_rRecord.oVertexShaderConstants.assign(&rState.aVertexShaderConstants[0][0], &rState.aVertexShaderConstants[0][0] + uiConstants * 4);
  memcpy(a_rRecord.aPixelShaderConstants, rState.aPixelShaderConstants, sizeof(a_rRecord.aPixelShaderConstants));
  a_rRecord.pRenderTarget = m_pRenderTarget;
  a_rRecord.pDepthStencil = m_pDepthStencil;
  memcpy(a_rRecord.aClipPlanes, rState.aClipPlanes, sizeof(a_rRecord.aClipPlanes));
  a_rRecord.pUserVertices = nullptr;
  a_rRecord.pUserIndices = nullptr;
  a_rRecord.uiFrame = m_uiPresents;
}

void Device::Submit(D3D8DrawRecord& a_rRecord)
{
  m_pBackend->Draw(this, a_rRecord);
  // Keeps a copy beside another back end when records are wanted. If the recorder is the back end
  // it has just been given the draw, and a second call would store it twice.
  if (m_pBackend != &m_oRecorder && KeepDrawRecords()) m_oRecorder.Draw(this, a_rRecord);
}

// Checks shared by the four draw calls. It returns from the calling method and uses its szMethod,
// a_eType and ARGS. The test for a lost device comes last, so that a lost device still refuses
// these wrong calls and quietly accepts only the others.
#define DRAW_CHECKS(count)                                                                                   \
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);                             \
  if (!m_bInScene || m_pRecording || (count) == 0 || (count) > m_oCaps.MaxPrimitiveCount || !VerticesFor(a_eType, count)) \
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);                                                         \
  if (m_oState.uiVertexShader == 0) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);                        \
  if (m_eLostState != STATE_OPERATIONAL) D3D8_RETURN(szMethod, D3D_OK, ARGS)

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE a_eType, UINT a_uiStartVertex, UINT a_uiPrimitiveCount)
{
  const char* szMethod = "IDirect3DDevice8::DrawPrimitive";
#define ARGS "%d, %u, %u", int(a_eType), a_uiStartVertex, a_uiPrimitiveCount
  DRAW_CHECKS(a_uiPrimitiveCount);
  UINT uiVertices = VerticesFor(a_eType, a_uiPrimitiveCount);
  DWORD uiMask = 0;
  if (FAILED(CheckStreams(a_uiStartVertex, uiVertices, &uiMask))) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  if (!DrawTaken()) D3D8_RETURN(szMethod, D3D_OK, ARGS);
  D3D8DrawRecord oRecord;
  oRecord.eKind = D3D8DrawRecord::DRAW_PRIMITIVE;
  oRecord.ePrimitiveType = a_eType;
  oRecord.uiPrimitiveCount = a_uiPrimitiveCount;
  oRecord.uiStartVertex = a_uiStartVertex;
  oRecord.uiMinIndex = 0;
  oRecord.uiNumVertices = uiVertices;
  oRecord.uiStartIndex = 0;
  oRecord.uiBaseVertexIndex = 0;
  oRecord.uiIndexCount = 0;
  oRecord.eIndexFormat = D3DFMT_UNKNOWN;
  // Filling and storing the record copy data into growing containers, so both run inside
  // CatchOutOfMemory and its result becomes that of the draw.
  HRESULT hResult = D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
    // Without indices, a vertex has the same number in the draw and in the buffer, so both first
    // vertices are the start vertex.
    FillRecord(oRecord, uiMask, a_uiStartVertex, a_uiStartVertex);
    Submit(oRecord);
    return D3D_OK;
  });
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE a_eType, UINT a_uiMinIndex, UINT a_uiNumVertices, UINT a_uiStartIndex,
                                     UINT a_uiPrimitiveCount)
{
  const char* szMethod = "IDirect3DDevice8::DrawIndexedPrimitive";
#define ARGS "%d, %u, %u, %u, %u", int(a_eType), a_uiMinIndex, a_uiNumVertices, a_uiStartIndex, a_uiPrimitiveCount
  DRAW_CHECKS(a_uiPrimitiveCount);
  IndexBuffer* pIndices = m_oState.pIndices;
  if (!pIndices || a_uiNumVertices == 0) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  UINT uiIndices = VerticesFor(a_eType, a_uiPrimitiveCount);
  UINT uiIndexSize = pIndices->m_eFormat == D3DFMT_INDEX32 ? 4 : 2;
  // The whole index range has to lie in the buffer: 10 triangles from index 6 read up to index 36,
  // which is 72 bytes of 16-bit indices.
  if ((uint64_t(a_uiStartIndex) + uiIndices) * uiIndexSize > pIndices->Length()) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  // The smallest index names the first vertex used, and the base vertex index moves it to its
  // place in the buffers.
  UINT uiBufferFirst = m_oState.uiBaseVertexIndex + a_uiMinIndex;
  DWORD uiMask = 0;
  // A sum smaller than one of its parts has wrapped: 0xFFFFFFF0 + 0x20 gives 0x10. Without this
  // test the stream check would look at the wrong vertices.
  if (uiBufferFirst < a_uiMinIndex || FAILED(CheckStreams(uiBufferFirst, a_uiNumVertices, &uiMask)))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  if (!DrawTaken()) D3D8_RETURN(szMethod, D3D_OK, ARGS);
  D3D8DrawRecord oRecord;
  oRecord.eKind = D3D8DrawRecord::DRAW_INDEXED_PRIMITIVE;
  oRecord.ePrimitiveType = a_eType;
  oRecord.uiPrimitiveCount = a_uiPrimitiveCount;
  oRecord.uiStartVertex = 0;
  oRecord.uiMinIndex = a_uiMinIndex;
  oRecord.uiNumVertices = a_uiNumVertices;
  oRecord.uiStartIndex = a_uiStartIndex;
  oRecord.uiBaseVertexIndex = m_oState.uiBaseVertexIndex;
  oRecord.uiIndexCount = uiIndices;
  oRecord.eIndexFormat = pIndices->m_eFormat;
  HRESULT hResult = D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
    // The record numbers its vertices from the smallest index, as the indices do, while the bytes
    // are copied from the shifted place in the buffer.
    FillRecord(oRecord, uiMask, a_uiMinIndex, uiBufferFirst);
    oRecord.pIndexBuffer = pIndices;
    if (CaptureDrawData())
      Copy(oRecord.oIndexData, pIndices->Data() + size_t(a_uiStartIndex) * uiIndexSize, size_t(uiIndices) * uiIndexSize);
    Submit(oRecord);
    return D3D_OK;
  });
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE a_eType, UINT a_uiPrimitiveCount, const void* a_pVertices, UINT a_uiStride)
{
  const char* szMethod = "IDirect3DDevice8::DrawPrimitiveUP";
#define ARGS "%d, %u, %u", int(a_eType), a_uiPrimitiveCount, a_uiStride
  DRAW_CHECKS(a_uiPrimitiveCount);
  if (!a_pVertices || a_uiStride == 0) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  UINT uiVertices = VerticesFor(a_eType, a_uiPrimitiveCount);
  HRESULT hResult = D3D_OK;
  // Only the recording is skipped when nobody takes the draw. The change to stream 0 below is a
  // visible effect of the call and happens anyway.
  if (DrawTaken())
  {
    D3D8DrawRecord oRecord;
    oRecord.eKind = D3D8DrawRecord::DRAW_PRIMITIVE_UP;
    oRecord.ePrimitiveType = a_eType;
    oRecord.uiPrimitiveCount = a_uiPrimitiveCount;
    oRecord.uiStartVertex = 0;
    oRecord.uiMinIndex = 0;
    oRecord.uiNumVertices = uiVertices;
    oRecord.uiStartIndex = 0;
    oRecord.uiBaseVertexIndex = 0;
    oRecord.uiIndexCount = 0;
    oRecord.eIndexFormat = D3DFMT_UNKNOWN;
    hResult = D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
      // The empty mask leaves all streams unset; the lines after it describe the program's memory
      // as stream 0 and must therefore come second.
      FillRecord(oRecord, 0, 0, 0);
      oRecord.aStreams[0].uiStride = a_uiStride;
      oRecord.pUserVertices = static_cast<const BYTE*>(a_pVertices);
      if (CaptureDrawData()) Copy(oRecord.aStreams[0].oData, static_cast<const BYTE*>(a_pVertices), size_t(uiVertices) * a_uiStride);
      Submit(oRecord);
      return D3D_OK;
    });
  }
  // Drawing from program memory leaves stream 0 unset.
  BindStream(m_oState.aStreams[0], nullptr, 0);
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE a_eType, UINT a_uiMinIndex, UINT a_uiNumVertices, UINT a_uiPrimitiveCount,
                                       const void* a_pIndices, D3DFORMAT a_eIndexFormat, const void* a_pVertices, UINT a_uiStride)
{
  const char* szMethod = "IDirect3DDevice8::DrawIndexedPrimitiveUP";
#define ARGS "%d, %u, %u, %u, %s, %u", int(a_eType), a_uiMinIndex, a_uiNumVertices, a_uiPrimitiveCount, \
             D3D8Format::Name(a_eIndexFormat), a_uiStride
  DRAW_CHECKS(a_uiPrimitiveCount);
  if (!a_pIndices || !a_pVertices || a_uiStride == 0 || a_uiNumVertices == 0 ||
      (a_eIndexFormat != D3DFMT_INDEX16 && a_eIndexFormat != D3DFMT_INDEX32))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  UINT uiIndices = VerticesFor(a_eType, a_uiPrimitiveCount);
  UINT uiIndexSize = a_eIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
  HRESULT hResult = D3D_OK;
  if (DrawTaken())
  {
    D3D8DrawRecord oRecord;
    oRecord.eKind = D3D8DrawRecord::DRAW_INDEXED_PRIMITIVE_UP;
    oRecord.ePrimitiveType = a_eType;
    oRecord.uiPrimitiveCount = a_uiPrimitiveCount;
    oRecord.uiStartVertex = 0;
    oRecord.uiMinIndex = a_uiMinIndex;
    oRecord.uiNumVertices = a_uiNumVertices;
    oRecord.uiStartIndex = 0;
    oRecord.uiBaseVertexIndex = 0;
    oRecord.uiIndexCount = uiIndices;
    oRecord.eIndexFormat = a_eIndexFormat;
    hResult = D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
      // The captured vertices begin at the smallest index, so Vertex can be asked with the values
      // that Index returns.
      FillRecord(oRecord, 0, a_uiMinIndex, 0);
      oRecord.aStreams[0].uiStride = a_uiStride;
      oRecord.pUserVertices = static_cast<const BYTE*>(a_pVertices);
      oRecord.pUserIndices = static_cast<const BYTE*>(a_pIndices);
      if (CaptureDrawData())
      {
        // a_pVertices points at vertex 0, so the unused ones before the smallest index are
        // skipped: with 4 and a stride of 20 the copy starts at byte 80. pUserVertices keeps the
        // address of vertex 0.
        Copy(oRecord.aStreams[0].oData, static_cast<const BYTE*>(a_pVertices) + size_t(a_uiMinIndex) * a_uiStride,
             size_t(a_uiNumVertices) * a_uiStride);
        Copy(oRecord.oIndexData, static_cast<const BYTE*>(a_pIndices), size_t(uiIndices) * uiIndexSize);
      }
      Submit(oRecord);
      return D3D_OK;
    });
  }
  // Drawing from program memory leaves stream 0 and the indices unset.
  BindStream(m_oState.aStreams[0], nullptr, 0);
  BindIndices(m_oState.pIndices, nullptr);
  // Goes with the unset indices, so the next indexed draw does not inherit an old offset unless
  // the program sets one.
  m_oState.uiBaseVertexIndex = 0;
  D3D8_RETURN(szMethod, hResult, ARGS);
#undef ARGS
}

#undef DRAW_CHECKS

// Checks the call, turns colour and depth into pixel values, then either leaves a clear waiting on
// the image or fills the rows at once. Target and depth are decided separately, so one may wait
// while the other is written.
HRESULT Device::Clear(DWORD a_uiCount, const D3DRECT* a_pRects, DWORD a_uiFlags, D3DCOLOR a_uiColour, float a_fZ, DWORD a_uiStencil)
{
  const char* szMethod = "IDirect3DDevice8::Clear";
#define ARGS "%u, 0x%x, 0x%08x, %g, %u", a_uiCount, a_uiFlags, a_uiColour, a_fZ, a_uiStencil
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  if ((a_uiCount && !a_pRects) || (a_uiFlags & ~DWORD(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  if ((a_uiFlags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_pDepthStencil) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  D3D8Format::Info oDepthInfo = {};
  if (m_pDepthStencil) D3D8Format::GetInfo(m_pDepthStencil->m_eFormat, &oDepthInfo);
  if ((a_uiFlags & D3DCLEAR_STENCIL) && !oDepthInfo.bStencil) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
  if ((a_uiFlags & D3DCLEAR_ZBUFFER) && !(a_fZ >= 0.0f && a_fZ <= 1.0f)) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  if (m_eLostState != STATE_OPERATIONAL || !a_uiFlags || !m_pRenderTarget) D3D8_RETURN(szMethod, D3D_OK, ARGS);

  const D3DVIEWPORT8& rViewport = m_oState.oViewport;
  RECT oViewport = {LONG(rViewport.X), LONG(rViewport.Y), LONG(rViewport.X + rViewport.Width), LONG(rViewport.Y + rViewport.Height)};
  Image& rTarget = m_pRenderTarget->GetImage();
  BYTE aColour[4] = {0, 0, 0, 0};
  D3D8Format::Info oTargetInfo = {};
  D3D8Format::GetInfo(rTarget.eFormat, &oTargetInfo);
  // The fill needs a format that EncodeRow can write and that stores single pixels. For others the
  // memory is left alone, but the back end is still told of the clear.
  bool bTarget = (a_uiFlags & D3DCLEAR_TARGET) && oTargetInfo.bCodec && !oTargetInfo.uiBlockBytes;
  UINT uiPixelBytes = oTargetInfo.uiBitsPerPixel / 8;
  if (bTarget) D3D8Format::EncodeRow(rTarget.eFormat, &a_uiColour, 1, aColour);
  DWORD uiColourValue = 0;
  // The same encoded bytes as a number, the form that FillPixels and ClearLater take; the
  // pixel-by-pixel fill copies from aColour directly.
  memcpy(&uiColourValue, aColour, sizeof(aColour));
  const bool bPixelByPixel = ClearPixelByPixel();
  DepthLayout oDepth = {};
  // The depth surface is known to exist here, because the checks above refuse these flags without
  // one.
  bool bDepth = (a_uiFlags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && GetDepthLayout(m_pDepthStencil->m_eFormat, a_fZ, a_uiStencil, &oDepth);
  // Only the requested parts are written: a depth-only clear of D24S8 has the mask 0xFFFFFF00 and
  // keeps the stencil byte.
  DWORD uiWriteMask = ((a_uiFlags & D3DCLEAR_ZBUFFER) ? oDepth.uiDepthMask : 0) | ((a_uiFlags & D3DCLEAR_STENCIL) ? oDepth.uiStencilMask : 0);
  DWORD uiDepthValue = oDepth.uiDepth | oDepth.uiStencil;

  // A clear of a whole image waits until its memory is used (the
  // pixel-by-pixel fill, kept to measure against, writes at once).
  Image* pDepth = bDepth ? &m_pDepthStencil->GetImage() : nullptr;
  if (bTarget && !bPixelByPixel && ClearCoversImage(oViewport, a_uiCount, a_pRects, rTarget))
  {
    // Colour is replaced as a whole, so the full mask also overrides whatever an earlier waiting
    // clear held.
    rTarget.ClearLater(uiPixelBytes, uiColourValue, 0xFFFFFFFFu);
    bTarget = false;
  }
  if (pDepth && !bPixelByPixel && ClearCoversImage(oViewport, a_uiCount, a_pRects, *pDepth))
  {
    pDepth->ClearLater(oDepth.uiBytes, uiDepthValue, uiWriteMask);
    bDepth = false;
  }
  // Taken only after the decision above. Bits writes out an older waiting clear first, so that
  // this partial one lands on top of it; a null pointer skips the fill below.
  BYTE* pTargetBits = bTarget ? rTarget.Bits() : nullptr;
  BYTE* pDepthBits = bDepth ? pDepth->Bits() : nullptr;

  // Without rectangles the loop runs once, for the whole viewport.
  UINT uiRects = a_uiCount ? a_uiCount : 1;
  for (UINT r = 0; r < uiRects; ++r)
  {
    RECT oRect = oViewport;
    if (a_uiCount)
    {
      RECT oGiven = {a_pRects[r].x1, a_pRects[r].y1, a_pRects[r].x2, a_pRects[r].y2};
      if (!Intersect(oRect, oGiven)) continue;
    }
    if (pTargetBits)
    {
      // Works on a copy, since the target and the depth image may differ in size and oRect is
      // needed again for the depth fill.
      RECT oClip = oRect;
      if (Intersect(oClip, RECT{0, 0, LONG(rTarget.uiWidth), LONG(rTarget.uiHeight)}))
        for (LONG y = oClip.top; y < oClip.bottom; ++y)
        {
          BYTE* pRow = pTargetBits + size_t(y) * rTarget.uiPitch;
          if (bPixelByPixel)
            for (LONG x = oClip.left; x < oClip.right; ++x) memcpy(pRow + size_t(x) * uiPixelBytes, aColour, uiPixelBytes);
          else
            FillPixels(pRow + size_t(oClip.left) * uiPixelBytes, size_t(oClip.right - oClip.left), uiPixelBytes, uiColourValue);
        }
    }
    if (pDepthBits)
    {
      RECT oClip = oRect;
      if (Intersect(oClip, RECT{0, 0, LONG(pDepth->uiWidth), LONG(pDepth->uiHeight)}))
        for (LONG y = oClip.top; y < oClip.bottom; ++y)
        {
          BYTE* pRow = pDepthBits + size_t(y) * pDepth->uiPitch;
          if (!bPixelByPixel)
          {
            FillDepthPixels(pRow + size_t(oClip.left) * oDepth.uiBytes, size_t(oClip.right - oClip.left), oDepth.uiBytes, uiDepthValue, uiWriteMask);
            continue;
          }
          for (LONG x = oClip.left; x < oClip.right; ++x)
          {
            BYTE* pPixel = pRow + size_t(x) * oDepth.uiBytes;
            DWORD uiOld = 0;
            memcpy(&uiOld, pPixel, oDepth.uiBytes);
            DWORD uiNew = (uiOld & ~uiWriteMask) | (uiDepthValue & uiWriteMask);
            memcpy(pPixel, &uiNew, oDepth.uiBytes);
          }
        }
    }
  }
  // The back end gets the arguments as the program gave them, uncut, and also when the fill of the
  // memory is still waiting.
  m_pBackend->Clear(this, a_uiCount, a_pRects, a_uiFlags, a_uiColour, a_fZ, a_uiStencil);
  D3D8_RETURN(szMethod, D3D_OK, ARGS);
#undef ARGS
}

HRESULT Device::CopyRects(IDirect3DSurface8* a_pSource, const RECT* a_pSourceRects, UINT a_uiCount, IDirect3DSurface8* a_pDest,
                          const POINT* a_pDestPoints)
{
  const char* szMethod = "IDirect3DDevice8::CopyRects";
#define ARGS "%p, %u, %p", static_cast<void*>(a_pSource), a_uiCount, static_cast<void*>(a_pDest)
  if (HRESULT hFail = TakeFailure(szMethod)) D3D8_RETURN(szMethod, hFail, ARGS);
  Surface* pSource = SurfaceOf(a_pSource);
  Surface* pDest = SurfaceOf(a_pDest);
  // A surface cannot be copied onto itself, which also means that the memcpy of rows below has two
  // different surfaces to work on.
  if (!pSource || !pDest || pSource == pDest || pSource->GetOwner() != this || pDest->GetOwner() != this)
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  Image& rSource = pSource->GetImage();
  Image& rDest = pDest->GetImage();
  if (rSource.eFormat != rDest.eFormat || D3D8Format::IsDepth(rSource.eFormat) || rSource.bLocked || rDest.bLocked ||
      pSource->m_eMultiSample != D3DMULTISAMPLE_NONE || pDest->m_eMultiSample != D3DMULTISAMPLE_NONE || (a_uiCount && !a_pSourceRects))
    D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
  D3D8Format::Info oInfo{};
  D3D8Format::GetInfo(rSource.eFormat, &oInfo);
  // Block-compressed formats store 4 by 4 pixels together, so a copy can only start on a multiple
  // of 4.
  UINT uiAlign = oInfo.uiBlockBytes ? 4 : 1;
  // Render targets hold what was drawn into them first.
  ReadBack(pSource);
  // The destination is read back as well, because the copy may replace only a part of it and the
  // rest has to be current.
  ReadBack(pDest);

  // Check every rectangle before copying any.
  UINT uiRects = a_uiCount ? a_uiCount : 1;
  // The first pass only checks and the second only copies, so a bad rectangle at the end of the
  // list leaves the destination's pixels unchanged by the earlier ones.
  for (int iPass = 0; iPass < 2; ++iPass)
  {
    for (UINT r = 0; r < uiRects; ++r)
    {
      RECT oRect = a_uiCount ? a_pSourceRects[r] : RECT{0, 0, LONG(rSource.uiWidth), LONG(rSource.uiHeight)};
      // Without destination points each rectangle lands at its own source position. Without
      // rectangles the whole source is copied, to the first point if points are given.
      POINT oAt = a_pDestPoints ? a_pDestPoints[r] : POINT{oRect.left, oRect.top};
      if (!a_uiCount && !a_pDestPoints) oAt = POINT{0, 0};
      LONG iWidth = oRect.right - oRect.left, iHeight = oRect.bottom - oRect.top;
      if (iPass == 0)
      {
        // Only the corners where a copy starts have to be aligned. The size may end inside a
        // block, as with small images, and is rounded up below.
        bool bBad = oRect.left < 0 || oRect.top < 0 || iWidth <= 0 || iHeight <= 0 || UINT(oRect.right) > rSource.uiWidth ||
                    UINT(oRect.bottom) > rSource.uiHeight || oAt.x < 0 || oAt.y < 0 || UINT(oAt.x + iWidth) > rDest.uiWidth ||
                    UINT(oAt.y + iHeight) > rDest.uiHeight || (oRect.left % uiAlign) || (oRect.top % uiAlign) || (oAt.x % uiAlign) ||
                    (oAt.y % uiAlign);
        if (bBad) D3D8_RETURN(szMethod, D3DERR_INVALIDCALL, ARGS);
        continue;
      }
      // Counts rows of blocks for compressed formats: a height of 6 gives (6 + 3) / 4 = 2 rows.
      UINT uiRows = oInfo.uiBlockBytes ? UINT(iHeight + 3) / 4 : UINT(iHeight);
      // A width of 10 pixels touches three blocks, so with 8 bytes per block each row copies 24
      // bytes.
      size_t uiRowBytes = oInfo.uiBlockBytes ? size_t((iWidth + 3) / 4) * oInfo.uiBlockBytes : size_t(iWidth) * (oInfo.uiBitsPerPixel / 8);
      size_t uiSourceX = oInfo.uiBlockBytes ? size_t(oRect.left / 4) * oInfo.uiBlockBytes : size_t(oRect.left) * (oInfo.uiBitsPerPixel / 8);
      size_t uiDestX = oInfo.uiBlockBytes ? size_t(oAt.x / 4) * oInfo.uiBlockBytes : size_t(oAt.x) * (oInfo.uiBitsPerPixel / 8);
      UINT uiSourceY = oInfo.uiBlockBytes ? UINT(oRect.top) / 4 : UINT(oRect.top);
      UINT uiDestY = oInfo.uiBlockBytes ? UINT(oAt.y) / 4 : UINT(oAt.y);
      // Going through Bits writes out a waiting clear of either image first; done after the copy,
      // it would wipe the pixels just written.
      BYTE* pDestBits = rDest.Bits();
      const BYTE* pSourceBits = rSource.Bits();
      for (UINT y = 0; y < uiRows; ++y)
        memcpy(pDestBits + size_t(uiDestY + y) * rDest.uiPitch + uiDestX, pSourceBits + size_t(uiSourceY + y) * rSource.uiPitch + uiSourceX,
               uiRowBytes);
    }
  }
  // Counted once for the call, however many rectangles it copied, and not reached when a check
  // fails.
  ++rDest.uiChanges;
  pDest->MarkChanged();
  D3D8_RETURN(szMethod, D3D_OK, ARGS);
#undef ARGS
}

}  // namespace D3D8Impl
