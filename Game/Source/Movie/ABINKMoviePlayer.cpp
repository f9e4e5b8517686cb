/*
 * Plays Bink movies through Direct3D 8. PlayMovie opens the file, builds a target to decode into
 * and runs the first OnUpdate itself; after that OnUpdate decodes the frames as they fall due,
 * CopyFrame moves them into the target, and Render puts the latest one on the back buffer.
 * m_bDirect chooses between the two kinds of target, an image surface or GUI tiles, and CopyFrame
 * and Render both branch on it. The targets need an open movie, since its size decides their kind
 * and layout, and StopMovie releases them with it.
 */
#include "Movie/ABINKMoviePlayer.h"

#include <cstdio>
#include <cstring>

#include "Bink/Bink.h"
#include "Core/TMemory.h"
#include "D3D8/D3D8.h"
#include "FMOD/FMOD.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUIRenderer.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Render/TTextureFactory.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32.h"

using namespace Vorlen;

TDEFINE_CLASS(ABINKMoviePlayer, AMoviePlayer, 0, 1)

namespace {

void* BINKMoviePlayerAlloc(uint32_t a_uiBytes)
{
  return TMalloc(a_uiBytes);
}

void BINKMoviePlayerFree(void* a_pMemory)
{
  TFree(a_pMemory);
}

// Rounds up: 640 gives 1024, 512 stays 512 and 0 gives 1. The value must not exceed 0x80000000,
// the highest power of two that 32 bits hold.
TUINT32 BINKMoviePlayerNextPowerOfTwo(TUINT32 a_uiValue)
{
  TUINT32 uiPower = 1;
  while (uiPower < a_uiValue) uiPower <<= 1;
  return uiPower;
}

// A plain substring search over the whole command line, so an option also matches inside a longer
// word.
TBOOL BINKMoviePlayerCommandLineHas(const char* a_szOption)
{
  const char* szCommandLine = GetCommandLineA();
  return szCommandLine && strstr(szCommandLine, a_szOption) != TNULL;
}

IDirect3DDevice8* BINKMoviePlayerDevice()
{
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  return pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
}

}  // namespace

// Tiles

TBOOL ABINKMoviePlayer::Tile::Create(TUINT32 a_uiX, TUINT32 a_uiY, TUINT32 a_uiWidth, TUINT32 a_uiHeight, const TVector2& a_rCorner,
                                     const TVector2& a_rSize, TUINT32 a_uiFormat)
{
  m_uiX = a_uiX;
  m_uiY = a_uiY;
  m_uiWidth = a_uiWidth;
  m_uiHeight = a_uiHeight;
  m_vTopLeft = a_rCorner;
  m_vBottomRight.Set(a_rCorner.x + a_rSize.x, a_rCorner.y + a_rSize.y);
  // The texture is larger than the picture unless both sides are powers of two. A 640x480 tile
  // gets a 1024x512 texture, at 4 bytes a pixel a buffer of 2097152 bytes, and the UV corner below
  // becomes (0.625, 0.9375) so that the unused border is not drawn.
  const TUINT32 uiTextureWidth = BINKMoviePlayerNextPowerOfTwo(a_uiWidth);
  const TUINT32 uiTextureHeight = BINKMoviePlayerNextPowerOfTwo(a_uiHeight);
  TUINT32 uiBytes = 0;
  // R8G8B8 also counts 4 bytes: GetTileFormat uses it for X8R8G8B8, whose pixels carry an unused
  // byte. Other formats leave 0, which fails below before anything is allocated.
  if (a_uiFormat == TTEXTURERESOURCEFORMAT_R8G8B8A8 || a_uiFormat == TTEXTURERESOURCEFORMAT_R8G8B8)
    uiBytes = 4;
  else if (a_uiFormat == TTEXTURERESOURCEFORMAT_R5G5B5A1)
    uiBytes = 2;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TTextureFactory* pFactory =
      pRenderer ? static_cast<TTextureFactory*>(pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_TEXTUREFACTORY)) : TNULL;
  T2GUIRenderer* pGUI = AGUI2::GetRenderer();
  if (!uiBytes || !pFactory || !pGUI) return TFALSE;
  const TUINT32 uiSize = uiBytes * uiTextureWidth * uiTextureHeight;
  // The buffer is zeroed, so texels the movie does not reach start at zero. A failure from here on
  // leaves what was made in the members, for Destroy to release.
  m_pPixels = new TUINT8[uiSize]();
  m_pTexture = pFactory->CreateEx(m_pPixels, uiSize, uiTextureWidth, uiTextureHeight, 1, TTEXTURERESOURCEFORMAT(a_uiFormat), 4);
  if (!m_pTexture) return TFALSE;
  if (m_pTexture->IsA(&TGetClass(TTextureResourceHAL)))
  {
    // Clamping keeps filtering at the tile's edges from wrapping round to the opposite side of the
    // texture.
    static_cast<TTextureResourceHAL*>(m_pTexture)->SetAddressUState(ADDRESSINGMODE_CLAMP);
    static_cast<TTextureResourceHAL*>(m_pTexture)->SetAddressVState(ADDRESSINGMODE_CLAMP);
  }
  m_pMaterial = pGUI->CreateMaterial(m_pTexture);
  m_vUVTopLeft.Set(0.0f, 0.0f);
  m_vUVBottomRight.Set(TFLOAT(a_uiWidth) / TFLOAT(uiTextureWidth), TFLOAT(a_uiHeight) / TFLOAT(uiTextureHeight));
  return m_pMaterial != TNULL;
}

void ABINKMoviePlayer::Tile::Destroy()
{
  // Released in the reverse order of Create: the material built on the texture, then the texture,
  // then the pixels it was created from. Members that were never set are skipped, so a half-made
  // tile can be destroyed too.
  if (m_pMaterial)
    if (T2GUIRenderer* pGUI = AGUI2::GetRenderer()) pGUI->DestroyMaterial(m_pMaterial);
  m_pMaterial = TNULL;
  if (m_pTexture) m_pTexture->DestroyResource();
  m_pTexture = TNULL;
  delete[] m_pPixels;
  m_pPixels = TNULL;
}

// The player

ABINKMoviePlayer::ABINKMoviePlayer()
    : m_pMovie(TNULL), m_bPlaying(TFALSE), m_bPaused(TFALSE), m_bFrameReady(TFALSE), m_szFileName(), m_pSurface(TNULL), m_uiCopyFlags(0),
      m_bDirect(TFALSE), m_pTiles(TNULL), m_iNumTiles(0)
{
}

// OnDestroy does nothing, so an open movie and its targets are released here. Within a destructor
// the call reaches this class's own StopMovie.
ABINKMoviePlayer::~ABINKMoviePlayer()
{
  StopMovie();
}

// The result becomes the pixel layout part of m_uiCopyFlags, so it has to describe the same format
// as the target that CopyFrame locks.
TUINT32 ABINKMoviePlayer::GetSurfaceType(TUINT32 a_uiD3DFormat)
{
  switch (a_uiD3DFormat)
  {
    case D3DFMT_R8G8B8: return BINKSURFACE24R;
    case D3DFMT_A8R8G8B8: return BINKSURFACE32A;
    case D3DFMT_X8R8G8B8: return BINKSURFACE32;
    case D3DFMT_R5G6B5: return BINKSURFACE565;
    case D3DFMT_X1R5G5B5: return BINKSURFACE555;
    case D3DFMT_A1R5G5B5: return BINKSURFACE5551;
    case D3DFMT_A4R4G4B4: return BINKSURFACE4444;
    default: return 0;
  }
}

// Covers fewer formats than GetSurfaceType. On an R5G6B5 back buffer, for example, a movie plays
// only if it has the back buffer's size, because CreateTiles fails on 0.
TUINT32 ABINKMoviePlayer::GetTileFormat(TUINT32 a_uiD3DFormat)
{
  switch (a_uiD3DFormat)
  {
    case D3DFMT_A8R8G8B8: return TTEXTURERESOURCEFORMAT_R8G8B8A8;
    case D3DFMT_X8R8G8B8: return TTEXTURERESOURCEFORMAT_R8G8B8;
    case D3DFMT_A1R5G5B5: return TTEXTURERESOURCEFORMAT_R5G5B5A1;
    default: return 0;
  }
}

TBOOL ABINKMoviePlayer::OnCreate()
{
  // Set before a movie is opened, so that Bink's memory comes from the engine's allocator and goes
  // back to it.
  BinkSetMemory(BINKMoviePlayerAlloc, BINKMoviePlayerFree);
  const int iOutput = FSOUND_GetOutput();
  // Bink follows the output FMOD already uses: 1 is wave out, 2 is DirectSound, where Bink shares
  // FMOD's own device object. With other outputs no sound system is set.
  if (iOutput == 1)
    BinkSetSoundSystem(BinkOpenWaveOut, 0);
  else if (iOutput == 2)
    if (void* pHandle = FSOUND_GetOutputHandle()) BinkSetSoundSystem(BinkOpenDirectSound, reinterpret_cast<uintptr_t>(pHandle));
  return TTRUE;
}

void ABINKMoviePlayer::OnDestroy() {}

void ABINKMoviePlayer::BuildFileName(const char* a_szName)
{
  // The fixed parts take 16 of the 63 usable characters, so a name may have up to 47; a longer one
  // is cut and loses its extension.
  snprintf(m_szFileName, sizeof(m_szFileName), "Data/Movies/%s.bik", a_szName);
}

TBOOL ABINKMoviePlayer::PlayMovie(const char* a_szFileName, TINT32)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_szFileName ))) return TFALSE;
  BuildFileName(a_szFileName);
  // Has to precede BinkOpen, which reads the track selection; zero tracks open the movie without
  // sound.
  if (BINKMoviePlayerCommandLineHas("-background") || BINKMoviePlayerCommandLineHas("-mute")) BinkSetSoundTrack(0, TNULL);
  m_pMovie = BinkOpen(m_szFileName, 0);
  if (m_pMovie)
  {
    if (!CreateRenderTargets())
    {
      // CreateTiles may have cleaned up already; a second call finds everything cleared and does
      // nothing.
      DestroyRenderTargets();
      BinkClose(m_pMovie);
      m_pMovie = TNULL;
      return TFALSE;
    }
    m_bPlaying = TTRUE;
    m_bFrameReady = TFALSE;
    m_bPaused = TFALSE;
    // Decodes the first frame at once, so that Render has a picture before the task's next update.
    // The flags are set first because OnUpdate returns early unless m_bPlaying is set.
    OnUpdate(0.0f);
  }
  return m_pMovie != TNULL;
}

TBOOL ABINKMoviePlayer::CreateRenderTargets()
{
  IDirect3DDevice8* pDevice = BINKMoviePlayerDevice();
  IDirect3DSurface8* pBackBuffer = TNULL;
  // GetBackBuffer adds a reference, which the Release at the end gives back whether or not a
  // target was made.
  if (!pDevice || FAILED(pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer)) || !pBackBuffer) return TFALSE;
  D3DSURFACE_DESC oDesc;
  TBOOL bMade = SUCCEEDED(pBackBuffer->GetDesc(&oDesc));
  if (bMade)
  {
    if (const TUINT32 uiType = GetSurfaceType(oDesc.Format)) m_uiCopyFlags = uiType;
    // Only an exact match of both sides can go direct, since CopyRects neither stretches nor
    // converts; for the same reason the surface takes the back buffer's format.
    m_bDirect = oDesc.Width == m_pMovie->Width && oDesc.Height == m_pMovie->Height;
    if (m_bDirect)
      bMade = SUCCEEDED(pDevice->CreateImageSurface(oDesc.Width, oDesc.Height, oDesc.Format, &m_pSurface)) && m_pSurface;
    else
      bMade = CreateTiles(oDesc.Width, oDesc.Height, oDesc.Format);
  }
  pBackBuffer->Release();
  return bMade;
}

TBOOL ABINKMoviePlayer::CreateTiles(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiFormat)
{
  IDirect3DDevice8* pDevice = BINKMoviePlayerDevice();
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  AGUI2* pGUI = AGUI2::GetSingleton();
  D3DCAPS8 oCaps;
  if (!pDevice || !pRenderer || !pGUI || FAILED(pDevice->GetDeviceCaps(&oCaps))) return TFALSE;
  // A reported limit of 0 becomes 1, which keeps the divisions below valid.
  const TUINT32 uiMaxWidth = oCaps.MaxTextureWidth ? oCaps.MaxTextureWidth : 1;
  const TUINT32 uiMaxHeight = oCaps.MaxTextureHeight ? oCaps.MaxTextureHeight : 1;
  const TUINT32 uiMovieWidth = m_pMovie->Width;
  const TUINT32 uiMovieHeight = m_pMovie->Height;
  const TUINT32 uiFormat = GetTileFormat(a_uiFormat);
  if (!uiFormat) return TFALSE;
  // Rounds up, so a remainder gets its own tile: 640 pixels at a limit of 256 make 3 columns, of
  // 256, 256 and 128.
  const TUINT32 uiRows = (uiMovieHeight + uiMaxHeight - 1) / uiMaxHeight;
  const TUINT32 uiColumns = (uiMovieWidth + uiMaxWidth - 1) / uiMaxWidth;
  m_pTiles = new Tile[uiRows * uiColumns];

  const TRenderInterface::DISPLAYPARAMS* pDisplay = pRenderer->GetCurrentDisplayParams();
  TFLOAT fGUIWidth, fGUIHeight;
  pGUI->GetDimensions(fGUIWidth, fGUIHeight);
  // GUI units per movie pixel. With a back buffer and display 800 wide, a GUI 640 wide and a movie
  // of 320, this is 800 / (1.25 * 320) = 2, so the movie spans the full 640 units.
  const TFLOAT fScaleX = TFLOAT(a_uiWidth) / (TFLOAT(pDisplay->uiWidth) / fGUIWidth * TFLOAT(uiMovieWidth));
  const TFLOAT fScaleY = TFLOAT(a_uiHeight) / (TFLOAT(pDisplay->uiHeight) / fGUIHeight * TFLOAT(uiMovieHeight));

  for (TUINT32 y = 0; y < uiMovieHeight;)
  {
    const TUINT32 uiTileHeight = (uiMovieHeight - y) < uiMaxHeight ? uiMovieHeight - y : uiMaxHeight;
    for (TUINT32 x = 0; x < uiMovieWidth; x += (uiMovieWidth < uiMaxWidth ? uiMovieWidth : uiMaxWidth))
    {
      const TUINT32 uiTileWidth = (uiMovieWidth - x) < uiMaxWidth ? uiMovieWidth - x : uiMaxWidth;
      // The GUI origin is the centre of the picture: in the example above the left edge is (0 -
      // 160) * 2 = -320.
      const TVector2 vCorner((TFLOAT(x) - TFLOAT(uiMovieWidth) / 2.0f) * fScaleX, (TFLOAT(y) - TFLOAT(uiMovieHeight) / 2.0f) * fScaleY);
      const TVector2 vSize(TFLOAT(uiTileWidth) * fScaleX, TFLOAT(uiTileHeight) * fScaleY);
      // Counted before Create runs, so that DestroyRenderTargets also reaches a tile that failed
      // halfway.
      Tile& rTile = m_pTiles[m_iNumTiles++];
      if (!rTile.Create(x, y, uiTileWidth, uiTileHeight, vCorner, vSize, uiFormat))
      {
        TASSERT_MSG(TFALSE, "ABINKMoviePlayer: Unable to create rectangle");
        DestroyRenderTargets();
        return TFALSE;
      }
    }
    y += uiTileHeight;
  }
  return TTRUE;
}

void ABINKMoviePlayer::DestroyRenderTargets()
{
  // The pointers and the count are reset along with the release, so repeated calls are harmless
  // and OnUpdate can tell that no target exists.
  if (m_pSurface) m_pSurface->Release();
  m_pSurface = TNULL;
  for (TINT32 i = 0; i < m_iNumTiles; i++) m_pTiles[i].Destroy();
  delete[] m_pTiles;
  m_pTiles = TNULL;
  m_iNumTiles = 0;
}

TBOOL ABINKMoviePlayer::OnUpdate(TFLOAT)
{
  if (!m_bPlaying) return TTRUE;
  // Tested before decoding, so the last frame stays on screen until the update after the one that
  // decoded it.
  if (m_pMovie->LastFrameNum == m_pMovie->Frames)
  {
    StopMovie();
    return TTRUE;
  }
  // m_bPaused remembers the state, so that Bink is told only when it changes and not on each
  // update.
  if (g_oSystemManager.IsPaused())
  {
    if (!m_bPaused)
    {
      BinkPause(m_pMovie, 1);
      BinkSetSoundOnOff(m_pMovie, 0);
      m_bPaused = TTRUE;
    }
  }
  else if (m_bPaused)
  {
    BinkPause(m_pMovie, 0);
    BinkSetSoundOnOff(m_pMovie, 1);
    m_bPaused = TFALSE;
  }
  // Nonzero means the frame is not due yet, and the target keeps the previous picture.
  if (BinkWait(m_pMovie) == 0)
  {
    if (BinkDoFrame(m_pMovie) == 0)
    {
      if (!m_pSurface && m_iNumTiles == 0)
      {
        if (!CreateRenderTargets()) return TTRUE;
        // A new target holds no earlier frame, so the first copy must write all pixels. The bit is
        // added after CreateRenderTargets because that call overwrites the flags with the surface
        // type.
        m_uiCopyFlags |= COPY_ALL;
      }
      CopyFrame();
    }
    BinkNextFrame(m_pMovie);
  }
  m_bFrameReady = TTRUE;
  return TTRUE;
}

void ABINKMoviePlayer::CopyFrame()
{
  // The image surface is borrowed from the member, while GetSurfaceLevel hands out a new
  // reference; hence the Release at the end is for the texture path only.
  IDirect3DSurface8* pTarget = m_pSurface;
  if (!m_bDirect)
  {
    TTextureResourceHAL* pTexture =
        (m_iNumTiles > 0 && m_pTiles[0].m_pTexture && m_pTiles[0].m_pTexture->IsA(&TGetClass(TTextureResourceHAL)))
            ? static_cast<TTextureResourceHAL*>(m_pTiles[0].m_pTexture)
            : TNULL;
    IDirect3DTexture8* pD3DTexture = pTexture ? pTexture->GetD3DTexture() : TNULL;
    if (!pD3DTexture || FAILED(pD3DTexture->GetSurfaceLevel(0, &pTarget))) return;
  }
  D3DSURFACE_DESC oDesc;
  D3DLOCKED_RECT oLocked;
  if (pTarget && SUCCEEDED(pTarget->GetDesc(&oDesc)) && SUCCEEDED(pTarget->LockRect(&oLocked, TNULL, 0)))
  {
    // The copy stays inside the locked surface: its rows and its pitch.
    BinkCopyToBuffer(m_pMovie, oLocked.pBits, oLocked.Pitch, oDesc.Height, 0, 0, m_uiCopyFlags);
    // The full copy is asked for once; it stays pending if the surface could not be locked.
    m_uiCopyFlags &= ~COPY_ALL;
    pTarget->UnlockRect();
  }
  if (!m_bDirect && pTarget) pTarget->Release();
}

void ABINKMoviePlayer::Render(TFLOAT)
{
  if (!m_bPlaying || !m_bFrameReady) return;
  if (m_bDirect)
  {
    IDirect3DDevice8* pDevice = BINKMoviePlayerDevice();
    IDirect3DSurface8* pBackBuffer = TNULL;
    if (!pDevice || !m_pSurface || FAILED(pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer))) return;
    // Null rectangles copy the whole surface, which fits because m_bDirect requires equal sizes.
    pDevice->CopyRects(m_pSurface, TNULL, 0, pBackBuffer, TNULL);
    pBackBuffer->Release();
    return;
  }
  T2GUIRenderer* pGUI = AGUI2::GetRenderer();
  if (!pGUI) return;
  pGUI->BeginScene();
  for (TINT32 i = 0; i < m_iNumTiles; i++)
  {
    const Tile& rTile = m_pTiles[i];
    pGUI->SetMaterial(rTile.m_pMaterial);
    pGUI->RenderRectangle(rTile.m_vTopLeft, rTile.m_vBottomRight, rTile.m_vUVTopLeft, rTile.m_vUVBottomRight);
  }
  pGUI->EndScene();
}

void ABINKMoviePlayer::StopMovie()
{
  // Without a movie there are no targets to release, so a repeated call only clears the flags.
  if (m_pMovie)
  {
    BinkClose(m_pMovie);
    m_pMovie = TNULL;
    DestroyRenderTargets();
  }
  m_bPlaying = TFALSE;
  m_bFrameReady = TFALSE;
  m_bPaused = TFALSE;
}
