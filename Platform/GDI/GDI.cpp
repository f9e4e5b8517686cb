// GDI stand-in: memory contexts, bitmap sections and fonts as plain objects;
// text rasterised from the built-in font into the bitmap's real pixels.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "D3D8/D3D8Memory.h"
#include "GDI/GDI.h"
#include "GDI/GDIFont.h"
#include "GDI/GDILayer.h"

namespace {

// Tags the real type behind an HGDIOBJ, which is a plain void*: Free and SelectObject read it to
// choose between the bitmap and the font cast.
enum ObjectType
{
  OBJECT_BITMAP = 1,
  OBJECT_FONT = 2,
};

// Common part of bitmaps and fonts. iSelections counts the contexts an object sits in;
// bDeletePending marks one whose deletion was asked for while that count was above zero. Stock
// objects carry bStock and stay out of the counting.
struct GdiObject : public D3D8Memory::SysObject
{
  int iType;
  bool bStock = false;
  bool bDeletePending = false;
  int iSelections = 0;
};

}  // namespace

// The defaults describe a 1x1 bitmap without pixels, which is what the stock bitmap stays. A
// created bitmap owns pBits; uiStride is the byte distance between rows, padding included.
struct HBITMAP__ : public GdiObject
{
  int iWidth = 1;
  int iHeight = 1;
  int iBits = 1;
  bool bTopDown = true;
  UINT uiStride = 0;
  BYTE* pBits = nullptr;
};

// Metrics are in output pixels. fScale leads back to the font grid: 16 pixels over 9 grid rows is
// about 1.78 pixels per grid cell. iAdvance already includes iBoldWidth.
struct HFONT__ : public GdiObject
{
  int iCellHeight = 16;
  float fScale = 16.0f / GDIFont::kRows;
  int iAdvance = 11;
  int iAscent = 12;
  int iBoldWidth = 0;
  bool bItalic = false;
  bool bUnderline = false;
  bool bStrikeOut = false;
};

// pBitmap and pFont are set at creation and afterwards swapped for other objects, not cleared, so
// the drawing code uses them without a null check.
struct HDC__ : public D3D8Memory::SysObject
{
  HBITMAP__* pBitmap;
  HFONT__* pFont;
  COLORREF uiTextColour = RGB(0, 0, 0);
  COLORREF uiBackColour = RGB(255, 255, 255);
  int iBackMode = OPAQUE;
  UINT uiAlign = TA_TOP | TA_LEFT;
  int iMapMode = MM_TEXT;
};

namespace {

// Guards the live list, the contexts and the selection counts. The helpers below don't lock it;
// the public functions take it once before calling them, because a std::mutex must not be locked
// twice by one thread.
std::mutex s_oMutex;
D3D8Memory::SysVector<void*> s_apLive;
int s_iPixelsPerInch = 96;

// Derives every metric from the height. For -14 the cell is 14 * 9 / 7 = 18 pixels, so the scale
// is 2, the ascent 14 and the advance 12; a bold weight adds 2 to that advance. Height 0 means 16.
void ScaleFont(HFONT__* a_pFont, int a_iHeight, int a_iWeight)
{
  // A negative height is the character height: the glyph's ascent.
  int iCell = a_iHeight > 0 ? a_iHeight : a_iHeight < 0 ? int(lround(-a_iHeight * double(GDIFont::kRows) / GDIFont::kAscent)) : 16;
  if (iCell < 1) iCell = 1;
  a_pFont->iCellHeight = iCell;
  a_pFont->fScale = float(iCell) / GDIFont::kRows;
  a_pFont->iAscent = int(lround(GDIFont::kAscent * a_pFont->fScale));
  // Bold strokes are widened to the right: by one pixel below scale 1.5, from there on by the
  // rounded scale.
  a_pFont->iBoldWidth = a_iWeight >= FW_BOLD ? (a_pFont->fScale < 1.5f ? 1 : int(lround(a_pFont->fScale))) : 0;
  int iAdvance = int(lround(GDIFont::kAdvance * a_pFont->fScale));
  a_pFont->iAdvance = (iAdvance < 2 ? 2 : iAdvance) + a_pFont->iBoldWidth;
}

HBITMAP__* StockBitmap()
{
  // Built on first use, shared by the contexts and never freed. It has no pixels, so PutPixel
  // ignores drawing into a context that has no other bitmap selected.
  static HBITMAP__* s_pBitmap = [] {
    HBITMAP__* pBitmap = new HBITMAP__();
    pBitmap->iType = OBJECT_BITMAP;
    pBitmap->bStock = true;
    return pBitmap;
  }();
  return s_pBitmap;
}

HFONT__* StockFont()
{
  static HFONT__* s_pFont = [] {
    HFONT__* pFont = new HFONT__();
    pFont->iType = OBJECT_FONT;
    pFont->bStock = true;
    ScaleFont(pFont, 16, FW_NORMAL);
    return pFont;
  }();
  return s_pFont;
}

bool IsLive(const void* a_pObject)
{
  if (!a_pObject) return false;
  for (void* pLive : s_apLive)
    if (pLive == a_pObject) return true;
  return false;
}

void Forget(const void* a_pObject)
{
  for (size_t i = 0; i < s_apLive.size(); ++i)
    if (s_apLive[i] == a_pObject)
    {
      s_apLive.erase(s_apLive.begin() + ptrdiff_t(i));
      return;
    }
}

GdiObject* ObjectOf(HGDIOBJ a_hObject)
{
  // The stock objects are recognised by address, since they are never entered in s_apLive and
  // IsLive would refuse them.
  if (a_hObject == StockBitmap() || a_hObject == StockFont()) return static_cast<GdiObject*>(a_hObject);
  if (!IsLive(a_hObject)) return nullptr;
  return static_cast<GdiObject*>(a_hObject);
}

HDC__* ContextOf(HDC a_hDC) { return IsLive(a_hDC) ? a_hDC : nullptr; }

void Free(GdiObject* a_pObject)
{
  Forget(a_pObject);
  if (a_pObject->iType == OBJECT_BITMAP)
  {
    HBITMAP__* pBitmap = static_cast<HBITMAP__*>(a_pObject);
    free(pBitmap->pBits);
    delete pBitmap;
  }
  else
    delete static_cast<HFONT__*>(a_pObject);
}

// An object leaves a context: deleted now when a deletion waited for it.
void Deselect(GdiObject* a_pObject)
{
  // May free the object, so a caller must not dereference it afterwards.
  if (--a_pObject->iSelections == 0 && a_pObject->bDeletePending) Free(a_pObject);
}

void PutPixel(HBITMAP__* a_pBitmap, int a_iX, int a_iY, COLORREF a_uiColour)
{
  // Clips to the bitmap, which lets the text code pass coordinates that lie partly or wholly
  // outside.
  if (!a_pBitmap->pBits || a_iX < 0 || a_iY < 0 || a_iX >= a_pBitmap->iWidth || a_iY >= a_pBitmap->iHeight) return;
  // A bottom-up bitmap stores its last line first: in one of height 10, y = 0 is row 9 in memory.
  int iRow = a_pBitmap->bTopDown ? a_iY : a_pBitmap->iHeight - 1 - a_iY;
  BYTE* pPixel = a_pBitmap->pBits + size_t(iRow) * a_pBitmap->uiStride + size_t(a_iX) * (a_pBitmap->iBits / 8);
  // Pixels lie in memory as blue, green, red, the reverse of COLORREF, which has red in its lowest
  // byte.
  pPixel[0] = GetBValue(a_uiColour);
  pPixel[1] = GetGValue(a_uiColour);
  pPixel[2] = GetRValue(a_uiColour);
  if (a_pBitmap->iBits == 32) pPixel[3] = 0;
}

bool Inside(const RECT* a_pClip, int a_iX, int a_iY)
{
  // Right and bottom edges are exclusive; without a rectangle nothing is clipped.
  return !a_pClip || (a_iX >= a_pClip->left && a_iX < a_pClip->right && a_iY >= a_pClip->top && a_iY < a_pClip->bottom);
}

// Whether a pixel of a character cell (from its top-left corner) is lit.
bool GlyphCovers(const HFONT__* a_pFont, unsigned char a_uiChar, int a_iX, int a_iY)
{
  int iRow = int(a_iY / a_pFont->fScale);
  // Slants by a quarter pixel per line around the baseline. With an ascent of 12, the top line
  // looks up 3 pixels further left, which moves its strokes 3 pixels to the right.
  if (a_pFont->bItalic) a_iX -= int(lround((a_pFont->iAscent - a_iY) * 0.25f));
  // The sign is tested before dividing because the cast truncates towards zero: pixel -1 at scale
  // 1.78 would become column 0 and light a stray edge.
  auto Covers = [&](int a_iPixel) { return a_iPixel >= 0 && GDIFont::IsSet(a_uiChar, int(a_iPixel / a_pFont->fScale), iRow); };
  if (Covers(a_iX)) return true;
  for (int i = 1; i <= a_pFont->iBoldWidth; ++i)
    if (Covers(a_iX - i)) return true;
  // The two lines ignore a_iX, so they run across the whole cell and join up between characters.
  if (a_pFont->bUnderline && a_iY == a_pFont->iAscent + 1) return true;
  if (a_pFont->bStrikeOut && a_iY == a_pFont->iAscent / 2) return true;
  return false;
}

}  // namespace

namespace GDILayer {

int GetLiveObjectCount()
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  return int(s_apLive.size());
}

void SetPixelsPerInch(int a_iPixelsPerInch) { s_iPixelsPerInch = a_iPixelsPerInch; }

}  // namespace GDILayer

HDC CreateCompatibleDC(HDC hdc)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  HDC__* pDC = new HDC__();
  if (!pDC) return nullptr;
  // The stock objects fill both places without being counted, so leaving them later needs no
  // Deselect.
  pDC->pBitmap = StockBitmap();
  pDC->pFont = StockFont();
  s_apLive.push_back(pDC);
  return pDC;
}

BOOL DeleteDC(HDC hdc)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  HDC__* pDC = ContextOf(hdc);
  if (!pDC) return FALSE;
  // Selected objects leave the context before it goes: one with a waiting deletion is freed here,
  // any other survives and can be selected elsewhere.
  if (!pDC->pBitmap->bStock) Deselect(pDC->pBitmap);
  if (!pDC->pFont->bStock) Deselect(pDC->pFont);
  Forget(pDC);
  delete pDC;
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
  switch (index)
  {
  case LOGPIXELSX:
  case LOGPIXELSY: return s_iPixelsPerInch;
  case BITSPIXEL: return 32;
  default: return 0;
  }
}

int SetMapMode(HDC hdc, int iMode)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  HDC__* pDC = ContextOf(hdc);
  if (!pDC || iMode != MM_TEXT) return 0;  // only text mapping exists
  int iOld = pDC->iMapMode;
  pDC->iMapMode = iMode;
  return iOld;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD offset)
{
  // Cleared first, so that the caller finds null there after every failure below.
  if (ppvBits) *ppvBits = nullptr;
  if (!pbmi || usage != DIB_RGB_COLORS || hSection) return nullptr;
  const BITMAPINFOHEADER& rHeader = pbmi->bmiHeader;
  if (rHeader.biSize < sizeof(BITMAPINFOHEADER) || rHeader.biPlanes != 1 || rHeader.biCompression != BI_RGB) return nullptr;
  if (rHeader.biBitCount != 24 && rHeader.biBitCount != 32) return nullptr;
  // Widened before the sign is turned, because the smallest 32-bit height has no positive 32-bit
  // counterpart.
  int64_t iHeight = rHeader.biHeight < 0 ? -int64_t(rHeader.biHeight) : rHeader.biHeight;
  // The limit also keeps the stride arithmetic small: 32768 pixels of 32 bits are 1048576 bits per
  // row.
  if (rHeader.biWidth <= 0 || iHeight <= 0 || rHeader.biWidth > 32768 || iHeight > 32768) return nullptr;
  HBITMAP__* pBitmap = new HBITMAP__();
  if (!pBitmap) return nullptr;
  pBitmap->iType = OBJECT_BITMAP;
  pBitmap->iWidth = rHeader.biWidth;
  pBitmap->iHeight = int(iHeight);
  pBitmap->iBits = rHeader.biBitCount;
  pBitmap->bTopDown = rHeader.biHeight < 0;
  // Rows are padded to a multiple of four bytes. At 24 bits, 5 pixels take 120 bits; (120 + 31) /
  // 32 is 4, which makes 16 bytes.
  pBitmap->uiStride = UINT(((rHeader.biWidth * rHeader.biBitCount + 31) / 32) * 4);
  // Zeroed, so a new bitmap starts black. The caller gets this same memory through ppvBits, but
  // the bitmap keeps ownership and Free releases it.
  pBitmap->pBits = static_cast<BYTE*>(calloc(size_t(pBitmap->uiStride) * pBitmap->iHeight, 1));
  if (!pBitmap->pBits)
  {
    delete pBitmap;
    return nullptr;
  }
  std::lock_guard<std::mutex> oLock(s_oMutex);
  s_apLive.push_back(pBitmap);
  if (ppvBits) *ppvBits = pBitmap->pBits;
  return pBitmap;
}

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic, DWORD bUnderline,
                  DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                  LPCSTR pszFaceName)
{
  if (cWeight < 0 || cWeight > 1000) return nullptr;
  HFONT__* pFont = new HFONT__();
  if (!pFont) return nullptr;
  pFont->iType = OBJECT_FONT;
  // Height and weight shape the glyphs, together with the three style flags below; the width,
  // angles, character set and face name have no effect.
  ScaleFont(pFont, cHeight, cWeight);
  pFont->bItalic = bItalic != 0;
  pFont->bUnderline = bUnderline != 0;
  pFont->bStrikeOut = bStrikeOut != 0;
  std::lock_guard<std::mutex> oLock(s_oMutex);
  s_apLive.push_back(pFont);
  return pFont;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  HDC__* pDC = ContextOf(hdc);
  GdiObject* pObject = ObjectOf(h);
  if (!pDC || !pObject || pObject->bDeletePending) return nullptr;
  if (pObject->iType == OBJECT_BITMAP)
  {
    HBITMAP__* pBitmap = static_cast<HBITMAP__*>(pObject);
    // Reselecting the current bitmap must return before the next test, which would otherwise
    // refuse it as already in use.
    if (pBitmap == pDC->pBitmap) return pBitmap;
    if (!pBitmap->bStock && pBitmap->iSelections > 0) return nullptr;  // a bitmap sits in one context at a time
    HBITMAP__* pOld = pDC->pBitmap;
    pDC->pBitmap = pBitmap;
    if (!pBitmap->bStock) ++pBitmap->iSelections;
    // Runs after the new bitmap is in place, since it may free the old one and the context must
    // not be left pointing at it.
    if (!pOld->bStock) Deselect(pOld);
    return pOld;
  }
  HFONT__* pFont = static_cast<HFONT__*>(pObject);
  HFONT__* pOld = pDC->pFont;
  if (pFont == pOld) return pOld;
  pDC->pFont = pFont;
  // Unlike a bitmap, a font may sit in several contexts at once, which is why iSelections is a
  // count and not a flag.
  if (!pFont->bStock) ++pFont->iSelections;
  if (!pOld->bStock) Deselect(pOld);
  return pOld;
}

BOOL DeleteObject(HGDIOBJ ho)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  GdiObject* pObject = ObjectOf(ho);
  if (!pObject || pObject->bDeletePending) return FALSE;
  // Stock objects report success and stay as they are.
  if (pObject->bStock) return TRUE;
  if (pObject->iSelections > 0)
    pObject->bDeletePending = true;
  else
    Free(pObject);
  return TRUE;
}

BOOL GdiFlush() { return TRUE; }

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  HDC__* pDC = ContextOf(hdc);
  if (!pDC) return CLR_INVALID;
  COLORREF uiOld = pDC->uiTextColour;
  // Dropping the top byte keeps a stored colour from ever equalling CLR_INVALID, the failure
  // result.
  pDC->uiTextColour = color & 0x00FFFFFF;
  return uiOld;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  HDC__* pDC = ContextOf(hdc);
  if (!pDC) return CLR_INVALID;
  COLORREF uiOld = pDC->uiBackColour;
  pDC->uiBackColour = color & 0x00FFFFFF;
  return uiOld;
}

int SetBkMode(HDC hdc, int mode)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  HDC__* pDC = ContextOf(hdc);
  if (!pDC || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int iOld = pDC->iBackMode;
  pDC->iBackMode = mode;
  return iOld;
}

UINT SetTextAlign(HDC hdc, UINT align)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  HDC__* pDC = ContextOf(hdc);
  if (!pDC) return GDI_ERROR;
  UINT uiOld = pDC->uiAlign;
  pDC->uiAlign = align;
  return uiOld;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, SIZE* psizl)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  HDC__* pDC = ContextOf(hdc);
  if (!pDC || !psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
  // Each character has the same advance: five in the stock font measure 5 * 11 = 55 by 16 pixels.
  psizl->cx = LONG(c) * pDC->pFont->iAdvance;
  psizl->cy = pDC->pFont->iCellHeight;
  return TRUE;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  HDC__* pDC = ContextOf(hdc);
  if (!pDC || (c > 0 && !lpString) || c > 8192) return FALSE;
  const HFONT__* pFont = pDC->pFont;
  HBITMAP__* pBitmap = pDC->pBitmap;

  int iWidth = 0;
  // The total is needed before drawing, to place right-aligned and centred text.
  for (UINT i = 0; i < c; ++i) iWidth += lpDx ? lpDx[i] : pFont->iAdvance;
  int iLeft = x, iTop = y;
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the full pattern is tested first;
  // TA_BASELINE (24) and TA_BOTTOM (8) below work the same way.
  if ((pDC->uiAlign & TA_CENTER) == TA_CENTER)
    iLeft -= iWidth / 2;
  else if (pDC->uiAlign & TA_RIGHT)
    iLeft -= iWidth;
  if ((pDC->uiAlign & TA_BASELINE) == TA_BASELINE)
    iTop -= pFont->iAscent;
  else if (pDC->uiAlign & TA_BOTTOM)
    iTop -= pFont->iCellHeight;

  const RECT* pClip = (options & ETO_CLIPPED) ? lprect : nullptr;
  // Painted before the characters so that they land on top of it.
  if ((options & ETO_OPAQUE) && lprect)
    for (LONG py = lprect->top; py < lprect->bottom; ++py)
      for (LONG px = lprect->left; px < lprect->right; ++px) PutPixel(pBitmap, px, py, pDC->uiBackColour);

  bool bFillCells = pDC->iBackMode == OPAQUE || ((options & ETO_OPAQUE) && !lprect);
  int iCellX = iLeft;
  for (UINT i = 0; i < c; ++i)
  {
    unsigned char uiChar = static_cast<unsigned char>(lpString[i]);
    int iAdvance = lpDx ? lpDx[i] : pFont->iAdvance;
    // When lpDx is narrower than the font's advance, the full glyph width is still scanned, so the
    // glyph isn't cut off. When wider, the gap belongs to the cell and is filled too.
    int iCellWidth = iAdvance > pFont->iAdvance ? iAdvance : pFont->iAdvance;
    for (int py = 0; py < pFont->iCellHeight; ++py)
    {
      for (int px = 0; px < iCellWidth; ++px)
      {
        int iX = iCellX + px, iY = iTop + py;
        if (!Inside(pClip, iX, iY)) continue;
        // Lit pixels may reach past the advance, but the background stops at it and leaves those
        // columns to the next character.
        if (GlyphCovers(pFont, uiChar, px, py))
          PutPixel(pBitmap, iX, iY, pDC->uiTextColour);
        else if (bFillCells && px < iAdvance)
          PutPixel(pBitmap, iX, iY, pDC->uiBackColour);
      }
    }
    iCellX += iAdvance;
  }
  return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
  // Checked here because the cast below would turn a negative count into a huge one. The lock is
  // left to ExtTextOutA.
  if (c < 0) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, UINT(c), nullptr);
}

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
  if (nDenominator == 0) return -1;
  int64_t iProduct = int64_t(nNumber) * nNumerator;
  bool bNegative = (iProduct < 0) != (nDenominator < 0);
  uint64_t uiProduct = iProduct < 0 ? uint64_t(-iProduct) : uint64_t(iProduct);
  uint64_t uiDivisor = nDenominator < 0 ? uint64_t(-int64_t(nDenominator)) : uint64_t(nDenominator);
  // Adding half the divisor to the magnitudes rounds halves away from zero: 7 * 3 / 2 is (21 + 1)
  // / 2 = 11, and -7 * 3 / 2 gives -11.
  uint64_t uiQuotient = (uiProduct + uiDivisor / 2) / uiDivisor;
  if (uiQuotient > 0x7FFFFFFFu) return -1;
  return bNegative ? -int(uiQuotient) : int(uiQuotient);
}
