// The bitmap font of the Direct3D debug text: the glyphs of a Windows font
// are rasterised once with GDI into one A4R4G4B4 texture, and text is drawn
// as screen-space textured quads under two state blocks of its own (one
// saves the caller's states, the other sets the font's). The texture lives
// in the managed pool and survives a device reset; the vertex buffer and the
// state blocks are released before a reset and made again after it.
#pragma once

#include "Core/Types.h"
#include "D3D8/D3D8.h"

namespace Vorlen {

class TDebugD3DTextFont
{
public:
  static constexpr TUINT32 MAX_NAME_LENGTH = 80;
  static constexpr TUINT32 FIRST_CHAR = 32;
  static constexpr TUINT32 NUM_CHARS = 96;
  static constexpr TUINT32 MAX_VERTICES = 300;
  static constexpr DWORD VERTEX_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

  enum FLAGS : TUINT32
  {
    FLAGS_BOLD = 0x1,
    FLAGS_ITALIC = 0x2,
    // Depth testing while drawing.
    FLAGS_ZENABLE = 0x4,
  };

  enum DRAWFLAGS : TUINT32
  {
    // Linear texture filtering in place of point sampling.
    DRAWFLAGS_FILTERED = 0x4,
  };

  struct Vertex
  {
    TFLOAT fX, fY, fZ, fRHW;
    D3DCOLOR uiColour;
    TFLOAT fU, fV;
  };
  static_assert(sizeof(Vertex) == 28, "a font vertex is 28 bytes");

  // Touches neither Direct3D nor Windows. A name of 80 characters or more is
  // cut to 79.
  TDebugD3DTextFont(const char* a_szName, TINT32 a_iHeight, TUINT32 a_uiFlags);
  // Releases the draw resources, then the texture.
  ~TDebugD3DTextFont();
  TDebugD3DTextFont(const TDebugD3DTextFont&) = delete;
  TDebugD3DTextFont& operator=(const TDebugD3DTextFont&) = delete;

  // Rasterises the glyphs into a new texture for the device (kept, not
  // owned). E_FAIL when the Windows font cannot be made.
  HRESULT BuildTexture(IDirect3DDevice8* a_pDevice);
  // The vertex buffer and the two state blocks.
  HRESULT CreateDrawResources();
  HRESULT ReleaseDrawResources();
  // Releases the texture and forgets the device.
  HRESULT ReleaseTexture();

  HRESULT BuildGlyphTexture(IDirect3DDevice8* a_pDevice) { return BuildTexture(a_pDevice); }
  HRESULT ReleaseGlyphTexture() { return ReleaseTexture(); }

  // Screen pixels; a newline goes back to a_fX one glyph row down.
  HRESULT DrawText(TFLOAT a_fX, TFLOAT a_fY, D3DCOLOR a_uiColour, const char* a_szText, TUINT32 a_uiDrawFlags);
  // In texels, without the text scale.
  HRESULT MeasureText(const char* a_szText, SIZE* a_pSize);
  // Sees every text that a font draws, with its place and colour; null:
  // none.
  typedef void (*t_TraceCallback)(TFLOAT a_fX, TFLOAT a_fY, D3DCOLOR a_uiColour, const char* a_szText);
  static void SetTraceCallback(t_TraceCallback a_fnTrace) { ms_fnTrace = a_fnTrace; }

  const char* GetName() const { return m_szName; }
  TINT32 GetHeight() const { return m_iHeight; }
  TUINT32 GetFlags() const { return m_uiFlags; }
  IDirect3DDevice8* GetDevice() const { return m_pDevice; }
  IDirect3DTexture8* GetTexture() const { return m_pTexture; }
  IDirect3DVertexBuffer8* GetVertexBuffer() const { return m_pVertexBuffer; }
  TUINT32 GetTextureWidth() const { return m_uiTextureWidth; }
  TUINT32 GetTextureHeight() const { return m_uiTextureHeight; }
  TFLOAT GetTextScale() const { return m_fTextScale; }
  // Left, top, right, bottom of a character's glyph in [0, 1]; null outside
  // 32 to 127.
  const TFLOAT* GetTexCoords(TUINT32 a_uiChar) const;
  DWORD GetSavedStateBlock() const { return m_uiSavedStateBlock; }
  DWORD GetDrawStateBlock() const { return m_uiDrawStateBlock; }

private:
  static t_TraceCallback ms_fnTrace;
  char m_szName[MAX_NAME_LENGTH];
  TINT32 m_iHeight;
  TUINT32 m_uiFlags;
  IDirect3DDevice8* m_pDevice;
  IDirect3DTexture8* m_pTexture;
  IDirect3DVertexBuffer8* m_pVertexBuffer;
  TUINT32 m_uiTextureWidth;
  TUINT32 m_uiTextureHeight;
  TFLOAT m_fTextScale;
  TFLOAT m_aTexCoords[NUM_CHARS][4];
  DWORD m_uiSavedStateBlock;
  DWORD m_uiDrawStateBlock;
};

// The name the render back end's debug text uses for the same font.
typedef TDebugD3DTextFont TD3DDebugFont;

}  // namespace Vorlen
