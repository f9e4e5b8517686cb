#include <gtest/gtest.h>

#include <cstring>

#include "GDI/GDI.h"
#include "GDI/GDILayer.h"

namespace {

// A memory context with a 32-bit bitmap section selected, as the debug font makes it.
struct Canvas
{
  Canvas(int a_iWidth, int a_iHeight, bool a_bTopDown = true) : iWidth(a_iWidth), iHeight(a_iHeight)
  {
    BITMAPINFO oInfo = {};
    oInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    oInfo.bmiHeader.biWidth = a_iWidth;
    oInfo.bmiHeader.biHeight = a_bTopDown ? -a_iHeight : a_iHeight;
    oInfo.bmiHeader.biPlanes = 1;
    oInfo.bmiHeader.biBitCount = 32;
    oInfo.bmiHeader.biCompression = BI_RGB;
    hDC = CreateCompatibleDC(nullptr);
    hBitmap = CreateDIBSection(hDC, &oInfo, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    SelectObject(hDC, hBitmap);
    SetMapMode(hDC, MM_TEXT);
  }

  ~Canvas()
  {
    DeleteObject(hBitmap);
    DeleteDC(hDC);
  }

  // The pixel at (x, y) from the top, as stored (blue, green, red, 0).
  DWORD At(int a_iX, int a_iY, bool a_bTopDown = true) const
  {
    int iRow = a_bTopDown ? a_iY : iHeight - 1 - a_iY;
    DWORD uiPixel;
    memcpy(&uiPixel, pBits + (iRow * iWidth + a_iX) * 4, 4);
    return uiPixel;
  }

  // Lit (white) pixels inside a box, and anywhere.
  int Lit(int a_iLeft, int a_iTop, int a_iRight, int a_iBottom, bool a_bTopDown = true) const
  {
    int iCount = 0;
    for (int y = a_iTop; y < a_iBottom; ++y)
      for (int x = a_iLeft; x < a_iRight; ++x)
        if (At(x, y, a_bTopDown) == 0x00FFFFFF) ++iCount;
    return iCount;
  }

  int iWidth, iHeight;
  HDC hDC = nullptr;
  HBITMAP hBitmap = nullptr;
  BYTE* pBits = nullptr;
};

HFONT MakeFont(int a_iHeight, int a_iWeight = FW_NORMAL, DWORD a_bItalic = FALSE)
{
  return CreateFontA(a_iHeight, 0, 0, 0, a_iWeight, a_bItalic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, VARIABLE_PITCH, "Arial");
}

}  // namespace

TEST(GDIText, TextLightsPixelsInsideItsExtent)
{
  Canvas oCanvas(64, 32);
  ASSERT_NE(oCanvas.pBits, nullptr);
  int iHeight = -MulDiv(10, GetDeviceCaps(oCanvas.hDC, LOGPIXELSY), 72);
  EXPECT_EQ(iHeight, -13);
  HFONT hFont = MakeFont(iHeight, FW_BOLD);
  ASSERT_NE(hFont, nullptr);
  SelectObject(oCanvas.hDC, hFont);
  SetTextColor(oCanvas.hDC, RGB(255, 255, 255));
  SetBkColor(oCanvas.hDC, 0x00000000);
  SetTextAlign(oCanvas.hDC, TA_TOP);
  memset(oCanvas.pBits, 0x7F, 64 * 32 * 4);

  SIZE oSize;
  ASSERT_TRUE(GetTextExtentPoint32A(oCanvas.hDC, "A", 1, &oSize));
  EXPECT_GT(oSize.cx, 5);
  EXPECT_GE(oSize.cy, 13);
  ASSERT_TRUE(ExtTextOutA(oCanvas.hDC, 3, 2, ETO_OPAQUE, nullptr, "A", 1, nullptr));
  int iInside = oCanvas.Lit(3, 2, 3 + oSize.cx, 2 + oSize.cy);
  EXPECT_GT(iInside, 10);
  EXPECT_EQ(oCanvas.Lit(0, 0, 64, 32), iInside);
  // The cell's other pixels get the background colour; outside it nothing changes.
  EXPECT_EQ(oCanvas.At(3, 2), 0x00000000u);  // the top-left corner of an 'A' is empty
  EXPECT_EQ(oCanvas.At(2, 2), 0x7F7F7F7Fu);
  EXPECT_EQ(oCanvas.At(3 + oSize.cx, 2), 0x7F7F7F7Fu);

  // A string's extent is its characters' together, and taller fonts are bigger.
  SIZE oTwo;
  GetTextExtentPoint32A(oCanvas.hDC, "AB", 2, &oTwo);
  EXPECT_EQ(oTwo.cx, 2 * oSize.cx);
  HFONT hBig = MakeFont(2 * iHeight, FW_BOLD);
  SelectObject(oCanvas.hDC, hBig);
  SIZE oBig;
  GetTextExtentPoint32A(oCanvas.hDC, "A", 1, &oBig);
  EXPECT_NEAR(double(oBig.cy), 2.0 * oSize.cy, 1.0);
  EXPECT_GT(oBig.cx, oSize.cx);
  SelectObject(oCanvas.hDC, hFont);
  DeleteObject(hBig);
  DeleteObject(hFont);  // still selected: goes when the context does
}

TEST(GDIText, EveryPrintableCharacterHasAGlyphExceptSpace)
{
  Canvas oCanvas(32, 32);
  HFONT hFont = MakeFont(-13);
  SelectObject(oCanvas.hDC, hFont);
  SetTextColor(oCanvas.hDC, RGB(255, 255, 255));
  SetBkColor(oCanvas.hDC, RGB(0, 0, 0));
  for (int c = 32; c <= 126; ++c)
  {
    char szChar[2] = {char(c), 0};
    SIZE oSize;
    GetTextExtentPoint32A(oCanvas.hDC, szChar, 1, &oSize);
    memset(oCanvas.pBits, 0, 32 * 32 * 4);
    ExtTextOutA(oCanvas.hDC, 0, 0, ETO_OPAQUE, nullptr, szChar, 1, nullptr);
    int iLit = oCanvas.Lit(0, 0, oSize.cx, oSize.cy);
    if (c == ' ')
      EXPECT_EQ(iLit, 0);
    else
      EXPECT_GT(iLit, 0) << char(c);
    EXPECT_EQ(oCanvas.Lit(0, 0, 32, 32), iLit) << char(c);
  }
  DeleteObject(hFont);
}

TEST(GDIText, AlignmentAndBottomUpBitmaps)
{
  Canvas oCanvas(48, 40, false);
  HFONT hFont = MakeFont(18);
  SelectObject(oCanvas.hDC, hFont);
  SetTextColor(oCanvas.hDC, RGB(255, 255, 255));
  SetBkMode(oCanvas.hDC, TRANSPARENT);
  SIZE oSize;
  GetTextExtentPoint32A(oCanvas.hDC, "I", 1, &oSize);
  EXPECT_EQ(oSize.cy, 18);  // a positive height is the cell's

  // Drawn at the top of a bottom-up bitmap: lit rows are the last in memory.
  ExtTextOutA(oCanvas.hDC, 0, 0, 0, nullptr, "I", 1, nullptr);
  EXPECT_GT(oCanvas.Lit(0, 0, oSize.cx, oSize.cy, false), 0);
  EXPECT_EQ(oCanvas.Lit(0, oSize.cy, 48, 40, false), 0);
  EXPECT_EQ(oCanvas.At(0, 39, false), 0u);  // transparent background: untouched

  // Right and bottom alignment put the text to the left of and above the point.
  memset(oCanvas.pBits, 0, 48 * 40 * 4);
  SetTextAlign(oCanvas.hDC, TA_RIGHT | TA_BOTTOM);
  ExtTextOutA(oCanvas.hDC, 48, 40, 0, nullptr, "I", 1, nullptr);
  EXPECT_GT(oCanvas.Lit(48 - oSize.cx, 40 - oSize.cy, 48, 40, false), 0);
  EXPECT_EQ(oCanvas.Lit(0, 0, 48, 40 - oSize.cy, false), 0);

  // A clipping rectangle keeps the drawing inside it.
  memset(oCanvas.pBits, 0, 48 * 40 * 4);
  SetTextAlign(oCanvas.hDC, TA_TOP | TA_LEFT);
  const RECT oClip = {0, 0, 48, 5};
  ExtTextOutA(oCanvas.hDC, 0, 0, ETO_CLIPPED, &oClip, "IIII", 4, nullptr);
  EXPECT_GT(oCanvas.Lit(0, 0, 48, 5, false), 0);
  EXPECT_EQ(oCanvas.Lit(0, 5, 48, 40, false), 0);
  DeleteObject(hFont);
}

TEST(GDIObjects, SelectedObjectsAreDeletedWithTheirContext)
{
  int iBefore = GDILayer::GetLiveObjectCount();
  {
    Canvas oCanvas(8, 8);
    HFONT hFont = MakeFont(12);
    HGDIOBJ hStockFont = SelectObject(oCanvas.hDC, hFont);
    EXPECT_NE(hStockFont, nullptr);
    EXPECT_EQ(GDILayer::GetLiveObjectCount(), iBefore + 3);
    // A bitmap sits in one context at a time.
    HDC hOther = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(hOther, oCanvas.hBitmap), nullptr);
    DeleteDC(hOther);
    // Deleting selected objects waits for the context to let them go.
    EXPECT_TRUE(DeleteObject(hFont));
    EXPECT_FALSE(DeleteObject(hFont));
    EXPECT_EQ(GDILayer::GetLiveObjectCount(), iBefore + 3);
    EXPECT_EQ(SelectObject(oCanvas.hDC, hStockFont), hFont);
    EXPECT_EQ(GDILayer::GetLiveObjectCount(), iBefore + 2);
  }
  EXPECT_EQ(GDILayer::GetLiveObjectCount(), iBefore);
  EXPECT_FALSE(DeleteDC(nullptr));
  EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);

  BITMAPINFO oInfo = {};
  oInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  oInfo.bmiHeader.biWidth = 4;
  oInfo.bmiHeader.biHeight = 4;
  oInfo.bmiHeader.biPlanes = 1;
  oInfo.bmiHeader.biBitCount = 8;  // palettes are not made
  void* pBits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(nullptr, &oInfo, DIB_RGB_COLORS, &pBits, nullptr, 0), nullptr);
  EXPECT_EQ(pBits, nullptr);
}

TEST(GDIMath, MulDivRoundsToTheNearest)
{
  EXPECT_EQ(MulDiv(10, 96, 72), 13);
  EXPECT_EQ(MulDiv(-10, 96, 72), -13);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);  // halves round away from zero
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(10, 48, 72), 7);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(MulDiv(0x7FFFFFFF, 4, 1), -1);
}
