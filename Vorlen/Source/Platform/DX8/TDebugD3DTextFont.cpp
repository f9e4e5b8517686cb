/*
 * Turns a Windows font into a texture of glyphs, then draws or measures text with it on a Direct3D
 * 8 device. BuildTexture comes first: it keeps the device, fills the texture and stores the
 * coordinates of the glyphs. CreateDrawResources follows, and must run again after a rebuild,
 * because its state blocks record the texture pointer. DrawText looks up the coordinates character
 * by character and sends quads in batches, while MeasureText makes the same walk without the
 * device. The draw resources go before the texture, since ReleaseTexture clears the device needed
 * to delete state blocks.
 */
#include "Platform/DX8/TDebugD3DTextFont.h"

#include <cstring>
#include <initializer_list>

#include "GDI/GDI.h"

namespace Vorlen {

namespace {

// 300 vertices of 28 bytes make 8400 bytes, room for 50 glyphs of 6 vertices.
constexpr TUINT32 kVertexBufferSize = TDebugD3DTextFont::MAX_VERTICES * sizeof(TDebugD3DTextFont::Vertex);
// A batch is drawn once more than this many vertices are waiting.
constexpr TUINT32 kBatchVertices = 294;

// Order of the four floats kept per glyph. GetTexCoords hands them out in this order, so its
// callers depend on it too.
enum
{
  kLeft,
  kTop,
  kRight,
  kBottom
};

// Both state blocks record the same states: the first saves the caller's
// values of them, the second sets the font's.
void RecordFontStates(IDirect3DDevice8* a_pDevice, IDirect3DTexture8* a_pTexture, TBOOL a_bZEnable)
{
  a_pDevice->SetTexture(0, a_pTexture);
  a_pDevice->SetRenderState(D3DRS_ZENABLE, a_bZEnable ? TRUE : FALSE);
  a_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  a_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  a_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The alpha test drops texels that would add almost nothing. The faintest stored coverage, 1 of
  // 15, is 17 of 255 and passes with an opaque colour; with a colour alpha of 64 it falls to about
  // 4 and is rejected.
  a_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  a_pDevice->SetRenderState(D3DRS_ALPHAREF, 8);
  a_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  a_pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
  a_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  a_pDevice->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  a_pDevice->SetRenderState(D3DRS_CLIPPING, TRUE);
  a_pDevice->SetRenderState(D3DRS_EDGEANTIALIAS, FALSE);
  a_pDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  a_pDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  a_pDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
  a_pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  a_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  a_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  a_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  a_pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  a_pDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  a_pDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  a_pDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  a_pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  a_pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  a_pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

// Characters with a glyph: 32 to 126 (127 has none and is skipped).
TBOOL HasGlyph(char a_cChar)
{
  // Bytes from 128 up fail one of the two tests whether char is signed or unsigned, so they cannot
  // index outside the coordinate table.
  return a_cChar >= 32 && a_cChar < 127;
}

}  // namespace

TDebugD3DTextFont::TDebugD3DTextFont(const char* a_szName, TINT32 a_iHeight, TUINT32 a_uiFlags)
    : m_iHeight(a_iHeight),
      m_uiFlags(a_uiFlags),
      m_pDevice(TNULL),
      m_pTexture(TNULL),
      m_pVertexBuffer(TNULL),
      m_uiTextureWidth(0),
      m_uiTextureHeight(0),
      m_fTextScale(1.0f),
      m_uiSavedStateBlock(0),
      m_uiDrawStateBlock(0)
{
  // The name array holds 79 characters and the terminator.
  size_t uiLength = a_szName ? strlen(a_szName) : 0;
  if (uiLength > MAX_NAME_LENGTH - 1) uiLength = MAX_NAME_LENGTH - 1;
  if (uiLength) memcpy(m_szName, a_szName, uiLength);
  m_szName[uiLength] = '\0';
  // Until BuildTexture fills the table, the zeros make glyphs measure as zero wide and zero high.
  memset(m_aTexCoords, 0, sizeof(m_aTexCoords));
}

TDebugD3DTextFont::~TDebugD3DTextFont()
{
  // The state blocks need the device, which ReleaseTexture forgets.
  ReleaseDrawResources();
  ReleaseTexture();
}

const TFLOAT* TDebugD3DTextFont::GetTexCoords(TUINT32 a_uiChar) const
{
  // Character 127 passes, as 32 + 96 is 128, but its row stays zero because BuildTexture stops at
  // 126.
  if (a_uiChar < FIRST_CHAR || a_uiChar >= FIRST_CHAR + NUM_CHARS) return TNULL;
  return m_aTexCoords[a_uiChar - FIRST_CHAR];
}

HRESULT TDebugD3DTextFont::BuildTexture(IDirect3DDevice8* a_pDevice)
{
  if (!a_pDevice) return E_FAIL;
  // Building again replaces the old texture.
  if (m_pTexture)
  {
    m_pTexture->Release();
    m_pTexture = TNULL;
  }

  m_pDevice = a_pDevice;
  m_fTextScale = 1.0f;

  // The texture is square and grows with the font height: 20 gives 256 texels a side, 21 to 40
  // give 512, and 41 or more give 1024.
  TUINT32 uiSize = 256;
  if (m_iHeight > 40)
    uiSize = 1024;
  else if (m_iHeight > 20)
    uiSize = 512;
  m_uiTextureWidth = uiSize;
  m_uiTextureHeight = uiSize;

  D3DCAPS8 oCaps;
  memset(&oCaps, 0, sizeof(oCaps));
  a_pDevice->GetDeviceCaps(&oCaps);
  // A device with smaller textures gets a smaller glyph set, enlarged again when drawn: 1024
  // wanted with a limit of 512 gives a scale of 0.5. The structure was zeroed, so a limit that was
  // not filled in leaves the size alone.
  if (oCaps.MaxTextureWidth && m_uiTextureWidth > oCaps.MaxTextureWidth)
  {
    m_fTextScale = TFLOAT(oCaps.MaxTextureWidth) / TFLOAT(m_uiTextureWidth);
    m_uiTextureWidth = oCaps.MaxTextureWidth;
    m_uiTextureHeight = oCaps.MaxTextureWidth;
  }

  HRESULT hResult = a_pDevice->CreateTexture(m_uiTextureWidth, m_uiTextureHeight, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &m_pTexture);
  if (FAILED(hResult)) return hResult;

  BITMAPINFO oInfo;
  memset(&oInfo, 0, sizeof(oInfo));
  oInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  oInfo.bmiHeader.biWidth = LONG(m_uiTextureWidth);
  // A negative height makes the bitmap top-down, so its first row is the top one, as in the
  // texture, and the copy below needs no flip.
  oInfo.bmiHeader.biHeight = -LONG(m_uiTextureHeight);
  oInfo.bmiHeader.biPlanes = 1;
  oInfo.bmiHeader.biBitCount = 32;
  oInfo.bmiHeader.biCompression = BI_RGB;

  HDC hDC = CreateCompatibleDC(TNULL);
  DWORD* pBitmapBits = TNULL;
  HBITMAP hBitmap = CreateDIBSection(hDC, &oInfo, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBitmapBits), TNULL, 0);
  SetMapMode(hDC, MM_TEXT);

  // Converts points to pixels at 72 points an inch; the minus sign asks GDI for character height,
  // not cell height. Height 12 at 96 dots an inch gives -16, or -8 with a text scale of 0.5.
  const INT iFontHeight = -MulDiv(m_iHeight, INT(TFLOAT(GetDeviceCaps(hDC, LOGPIXELSY)) * m_fTextScale), 72);
  HFONT hFont = CreateFontA(iFontHeight, 0, 0, 0, (m_uiFlags & FLAGS_BOLD) ? FW_BOLD : FW_NORMAL, (m_uiFlags & FLAGS_ITALIC) ? TRUE : FALSE,
                            FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH,
                            m_szName);
  // The texture is already made at this point and stays in m_pTexture, to be released by the next
  // BuildTexture or by ReleaseTexture.
  if (!hFont || !hBitmap || !pBitmapBits)
  {
    if (hFont) DeleteObject(hFont);
    if (hBitmap) DeleteObject(hBitmap);
    if (hDC) DeleteDC(hDC);
    return E_FAIL;
  }

  SelectObject(hDC, hBitmap);
  SelectObject(hDC, hFont);
  // White on black makes each colour channel equal to the glyph's coverage, which is why the copy
  // can read just the low byte.
  SetTextColor(hDC, RGB(255, 255, 255));
  SetBkColor(hDC, 0x00000000);
  SetTextAlign(hDC, TA_TOP);

  // Glyphs row by row, one pixel apart.
  LONG iX = 0;
  LONG iY = 0;
  for (TUINT32 uiChar = FIRST_CHAR; uiChar < 127; uiChar++)
  {
    const char szChar[2] = {char(uiChar), '\0'};
    SIZE oSize = {0, 0};
    GetTextExtentPoint32A(hDC, szChar, 1, &oSize);
    // The extra pixel keeps a gap to the next glyph, so that filtering does not pick up its edge.
    // In a 256 texture, a glyph 6 wide at 250 needs 257 and starts a new row.
    if (TUINT32(iX + oSize.cx + 1) > m_uiTextureWidth)
    {
      iX = 0;
      iY += oSize.cy + 1;
    }
    ExtTextOutA(hDC, iX, iY, ETO_OPAQUE, TNULL, szChar, 1, TNULL);

    TFLOAT* pCoords = m_aTexCoords[uiChar - FIRST_CHAR];
    // The coordinates also carry the glyph's size, which is stored nowhere else. A glyph at 64 and
    // 8 wide in a 256 texture runs from 0.25 to 0.28125, and the difference times 256 gives 8
    // again.
    pCoords[kLeft] = TFLOAT(iX) / TFLOAT(m_uiTextureWidth);
    pCoords[kTop] = TFLOAT(iY) / TFLOAT(m_uiTextureHeight);
    pCoords[kRight] = TFLOAT(iX + oSize.cx) / TFLOAT(m_uiTextureWidth);
    pCoords[kBottom] = TFLOAT(iY + oSize.cy) / TFLOAT(m_uiTextureHeight);
    iX += oSize.cx + 1;
  }

  // White texels carrying the glyph's coverage as alpha.
  D3DLOCKED_RECT oLocked;
  if (SUCCEEDED(m_pTexture->LockRect(0, &oLocked, TNULL, 0)))
  {
    BYTE* pDstRow = static_cast<BYTE*>(oLocked.pBits);
    for (TUINT32 uiY = 0; uiY < m_uiTextureHeight; uiY++)
    {
      WORD* pDst = reinterpret_cast<WORD*>(pDstRow);
      const DWORD* pSrc = pBitmapBits + size_t(uiY) * m_uiTextureWidth;
      for (TUINT32 uiX = 0; uiX < m_uiTextureWidth; uiX++)
      {
        // Keeps the top four bits of the coverage: 0x80 becomes 0x8FFF, while anything under 0x10
        // becomes fully transparent.
        const BYTE uiAlpha = BYTE((pSrc[uiX] & 0xFF) >> 4);
        pDst[uiX] = uiAlpha > 0 ? WORD((uiAlpha << 12) | 0x0FFF) : WORD(0);
      }
      // The driver may pad texture rows, so the target moves by the pitch; the 32-bit source rows
      // have no padding.
      pDstRow += oLocked.Pitch;
    }
    m_pTexture->UnlockRect(0);
  }

  DeleteObject(hBitmap);
  DeleteDC(hDC);
  DeleteObject(hFont);
  return S_OK;
}

HRESULT TDebugD3DTextFont::CreateDrawResources()
{
  if (!m_pDevice) return E_FAIL;
  // Made again: the old ones go first.
  if (m_pVertexBuffer || m_uiSavedStateBlock || m_uiDrawStateBlock) ReleaseDrawResources();

  // A default-pool buffer has to be released before a device reset. The dynamic usage is what
  // permits the discarding locks in DrawText.
  HRESULT hResult =
      m_pDevice->CreateVertexBuffer(kVertexBufferSize, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &m_pVertexBuffer);
  if (FAILED(hResult)) return hResult;

  const TBOOL bZEnable = (m_uiFlags & FLAGS_ZENABLE) != 0;
  // Between begin and end the calls are recorded and not applied, so the device keeps its current
  // states here.
  for (DWORD* pBlock : {&m_uiSavedStateBlock, &m_uiDrawStateBlock})
  {
    m_pDevice->BeginStateBlock();
    RecordFontStates(m_pDevice, m_pTexture, bZEnable);
    m_pDevice->EndStateBlock(pBlock);
  }
  return S_OK;
}

HRESULT TDebugD3DTextFont::ReleaseDrawResources()
{
  if (m_pVertexBuffer)
  {
    m_pVertexBuffer->Release();
    m_pVertexBuffer = TNULL;
  }
  if (m_pDevice)
  {
    if (m_uiSavedStateBlock) m_pDevice->DeleteStateBlock(m_uiSavedStateBlock);
    if (m_uiDrawStateBlock) m_pDevice->DeleteStateBlock(m_uiDrawStateBlock);
  }
  // Cleared handles make a second release do nothing.
  m_uiSavedStateBlock = 0;
  m_uiDrawStateBlock = 0;
  return S_OK;
}

HRESULT TDebugD3DTextFont::ReleaseTexture()
{
  if (m_pTexture)
  {
    m_pTexture->Release();
    m_pTexture = TNULL;
  }
  // From here CreateDrawResources and DrawText return E_FAIL until BuildTexture supplies a device
  // again.
  m_pDevice = TNULL;
  return S_OK;
}

TDebugD3DTextFont::t_TraceCallback TDebugD3DTextFont::ms_fnTrace = TNULL;

HRESULT TDebugD3DTextFont::DrawText(TFLOAT a_fX, TFLOAT a_fY, D3DCOLOR a_uiColour, const char* a_szText, TUINT32 a_uiDrawFlags)
{
  // The check stands before the trace, so the callback does not see text refused here.
  if (!m_pDevice || !m_pVertexBuffer || !a_szText) return E_FAIL;
  if (ms_fnTrace) ms_fnTrace(a_fX, a_fY, a_uiColour, a_szText);

  // The capture has to come before the apply, or it would save the font's states as the caller's.
  // Later exits apply the saved block again.
  m_pDevice->CaptureStateBlock(m_uiSavedStateBlock);
  m_pDevice->ApplyStateBlock(m_uiDrawStateBlock);

  // The state blocks do not record the shaders or the stream, so they are set on each call.
  m_pDevice->SetVertexShader(VERTEX_FVF);
  m_pDevice->SetPixelShader(0);
  m_pDevice->SetStreamSource(0, m_pVertexBuffer, sizeof(Vertex));
  // Set after the draw block, which selects point sampling. Both filters are among the saved
  // states, so the override ends with the call.
  if (a_uiDrawFlags & DRAWFLAGS_FILTERED)
  {
    m_pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    m_pDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  }

  Vertex* pVertices = TNULL;
  // Discarding gives fresh memory, so the processor need not wait for a batch that is still being
  // drawn.
  HRESULT hResult = m_pVertexBuffer->Lock(0, 0, reinterpret_cast<BYTE**>(&pVertices), D3DLOCK_DISCARD);
  if (FAILED(hResult))
  {
    m_pDevice->ApplyStateBlock(m_uiSavedStateBlock);
    return hResult;
  }

  // GDI reports the same height for all characters of a font, so the space, first in the table,
  // gives the row height.
  const TFLOAT* pSpace = m_aTexCoords[0];
  const TFLOAT fRowHeight = (pSpace[kBottom] - pSpace[kTop]) * TFLOAT(m_uiTextureHeight);
  const TFLOAT fStartX = a_fX;
  TFLOAT fX = a_fX;
  TFLOAT fY = a_fY;
  DWORD uiTriangles = 0;
  TUINT32 uiVertex = 0;

  for (const char* pChar = a_szText; *pChar; pChar++)
  {
    const char cChar = *pChar;
    if (cChar == '\n')
    {
      fX = fStartX;
      fY += fRowHeight;
      continue;
    }
    if (!HasGlyph(cChar)) continue;

    const TFLOAT* pCoords = m_aTexCoords[cChar - FIRST_CHAR];
    const TFLOAT fLeft = pCoords[kLeft], fTop = pCoords[kTop], fRight = pCoords[kRight], fBottom = pCoords[kBottom];
    // Dividing by the text scale undoes the shrinking for small textures: 8 texels at a scale of
    // 0.5 cover 16 pixels.
    const TFLOAT fW = (fRight - fLeft) * TFLOAT(m_uiTextureWidth) / m_fTextScale;
    const TFLOAT fH = (fBottom - fTop) * TFLOAT(m_uiTextureHeight) / m_fTextScale;

    if (cChar != ' ')
    {
      // Two triangles, both clockwise on screen because the font's states cull counter-clockwise
      // ones. The half pixel lines texels up with pixel centres in Direct3D 8. The positions are
      // already in screen space, and the depth of 0.9 matters only with FLAGS_ZENABLE.
      const Vertex aQuad[6] = {
          {fX - 0.5f, fY + fH - 0.5f, 0.9f, 1.0f, a_uiColour, fLeft, fBottom},
          {fX - 0.5f, fY - 0.5f, 0.9f, 1.0f, a_uiColour, fLeft, fTop},
          {fX + fW - 0.5f, fY + fH - 0.5f, 0.9f, 1.0f, a_uiColour, fRight, fBottom},
          {fX + fW - 0.5f, fY - 0.5f, 0.9f, 1.0f, a_uiColour, fRight, fTop},
          {fX + fW - 0.5f, fY + fH - 0.5f, 0.9f, 1.0f, a_uiColour, fRight, fBottom},
          {fX - 0.5f, fY - 0.5f, 0.9f, 1.0f, a_uiColour, fLeft, fTop},
      };
      memcpy(pVertices + uiVertex, aQuad, sizeof(aQuad));
      uiVertex += 6;
      uiTriangles += 2;

      // After 49 glyphs there are 294 vertices and one more quad fits. The 50th makes 300, which
      // fills the buffer, so it is drawn and locked afresh before another copy.
      if (uiTriangles * 3 > kBatchVertices)
      {
        m_pVertexBuffer->Unlock();
        m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, uiTriangles);
        pVertices = TNULL;
        uiVertex = 0;
        uiTriangles = 0;
        hResult = m_pVertexBuffer->Lock(0, 0, reinterpret_cast<BYTE**>(&pVertices), D3DLOCK_DISCARD);
        if (FAILED(hResult))
        {
          m_pDevice->ApplyStateBlock(m_uiSavedStateBlock);
          return hResult;
        }
      }
    }
    // Spaces advance here as well, though they add no quad.
    fX += fW;
  }

  m_pVertexBuffer->Unlock();
  // Text of only spaces or newlines leaves no triangles, and a draw call for none is skipped.
  if (uiTriangles > 0) m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, uiTriangles);

  m_pDevice->ApplyStateBlock(m_uiSavedStateBlock);
  return S_OK;
}

HRESULT TDebugD3DTextFont::MeasureText(const char* a_szText, SIZE* a_pSize)
{
  if (!a_szText || !a_pSize) return E_FAIL;

  const TFLOAT* pSpace = m_aTexCoords[0];
  const TFLOAT fRowHeight = (pSpace[kBottom] - pSpace[kTop]) * TFLOAT(m_uiTextureHeight);
  // Starts at one row, so text without a newline has a height; each newline adds another, even at
  // the end.
  TFLOAT fHeight = fRowHeight;
  TFLOAT fRowWidth = 0.0f;
  TFLOAT fWidth = 0.0f;

  for (const char* pChar = a_szText; *pChar; pChar++)
  {
    const char cChar = *pChar;
    if (cChar == '\n')
    {
      fRowWidth = 0.0f;
      fHeight += fRowHeight;
      continue;
    }
    if (!HasGlyph(cChar)) continue;

    const TFLOAT* pCoords = m_aTexCoords[cChar - FIRST_CHAR];
    fRowWidth += (pCoords[kRight] - pCoords[kLeft]) * TFLOAT(m_uiTextureWidth);
    // The result is the widest row, not the last one.
    if (fRowWidth > fWidth) fWidth = fRowWidth;
  }

  // The conversion drops fractions, so 41.9 becomes 41.
  a_pSize->cx = LONG(fWidth);
  a_pSize->cy = LONG(fHeight);
  return S_OK;
}

}  // namespace Vorlen
