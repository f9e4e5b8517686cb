// The movie player on Bink and Direct3D 8: a child of the root task. A movie
// of the back buffer's size is decoded into an image surface and copied to
// the back buffer; any other size is decoded into the texture of the first
// of its tiles (sides the next powers of two) and stretched over the GUI
// area. Frames are decoded as they fall due, and the movie ends itself after
// its last frame.
#pragma once

#include "Math/TVector2.h"
#include "Movie/AMoviePlayer.h"

struct BINK;
struct IDirect3DSurface8;

namespace Vorlen {
class T2GUIMaterial;
class TTexture;
}  // namespace Vorlen

class ABINKMoviePlayer : public AMoviePlayer
{
  TDECLARE_CLASS(ABINKMoviePlayer, AMoviePlayer)

public:
  static constexpr Vorlen::TINT32 FILE_NAME_SIZE = 64;
  static constexpr Vorlen::TUINT32 COPY_ALL = 0x80000000u;

  // One textured GUI rectangle of the movie.
  struct Tile
  {
    Vorlen::TBOOL Create(Vorlen::TUINT32 a_uiX, Vorlen::TUINT32 a_uiY, Vorlen::TUINT32 a_uiWidth, Vorlen::TUINT32 a_uiHeight,
                         const Vorlen::TVector2& a_rCorner, const Vorlen::TVector2& a_rSize, Vorlen::TUINT32 a_uiFormat);
    void Destroy();

    Vorlen::TUINT32 m_uiX = 0;
    Vorlen::TUINT32 m_uiY = 0;
    Vorlen::TUINT32 m_uiWidth = 0;
    Vorlen::TUINT32 m_uiHeight = 0;
    Vorlen::TVector2 m_vTopLeft;
    Vorlen::TVector2 m_vBottomRight;
    Vorlen::TVector2 m_vUVTopLeft;
    Vorlen::TVector2 m_vUVBottomRight;
    Vorlen::T2GUIMaterial* m_pMaterial = TNULL;
    Vorlen::TTexture* m_pTexture = TNULL;
    Vorlen::TUINT8* m_pPixels = TNULL;
  };

  ABINKMoviePlayer();
  ~ABINKMoviePlayer() override;

  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;

  Vorlen::TBOOL PlayMovie(const char* a_szFileName, Vorlen::TINT32 a_iFlags) override;
  void StopMovie() override;
  void SetPausedFlag(Vorlen::TBOOL a_bPaused) override { m_bPaused = a_bPaused; }
  Vorlen::TBOOL IsMoviePlaying() override { return m_bPlaying; }
  Vorlen::TBOOL GetPausedFlag() override { return m_bPaused; }
  void Render(Vorlen::TFLOAT a_fDeltaTime) override;
  virtual void BuildFileName(const char* a_szName);

  // The Bink surface type of a Direct3D format, 0 for none.
  static Vorlen::TUINT32 GetSurfaceType(Vorlen::TUINT32 a_uiD3DFormat);
  // The engine texture format of a tile for a Direct3D format, 0 for none.
  static Vorlen::TUINT32 GetTileFormat(Vorlen::TUINT32 a_uiD3DFormat);

  BINK* GetMovie() const { return m_pMovie; }
  const char* GetFileName() const { return m_szFileName; }
  Vorlen::TBOOL IsFrameReady() const { return m_bFrameReady; }
  Vorlen::TBOOL IsDirect() const { return m_bDirect; }
  IDirect3DSurface8* GetSurface() const { return m_pSurface; }
  Vorlen::TUINT32 GetCopyFlags() const { return m_uiCopyFlags; }
  Vorlen::TINT32 GetNumTiles() const { return m_iNumTiles; }
  const Tile* GetTiles() const { return m_pTiles; }

private:
  Vorlen::TBOOL CreateRenderTargets();
  Vorlen::TBOOL CreateTiles(Vorlen::TUINT32 a_uiWidth, Vorlen::TUINT32 a_uiHeight, Vorlen::TUINT32 a_uiFormat);
  void DestroyRenderTargets();
  // Decodes the due frame into the target.
  void DecodeFrame();
  void CopyFrame();

  BINK* m_pMovie;
  Vorlen::TBOOL m_bPlaying;
  Vorlen::TBOOL m_bPaused;
  Vorlen::TBOOL m_bFrameReady;
  char m_szFileName[FILE_NAME_SIZE];
  IDirect3DSurface8* m_pSurface;
  Vorlen::TUINT32 m_uiCopyFlags;
  Vorlen::TBOOL m_bDirect;
  Tile* m_pTiles;
  Vorlen::TINT32 m_iNumTiles;
};
