// Icons, stock objects, accelerator tables, global memory blocks and the
// clipboard.
#include "Win32/Win32Window.h"
#include "Win32/Win32WindowPrivate.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

struct HICON__
{
  HINSTANCE hInstance;
  WORD uiID;
};

// The address of one of these records serves as the stock object's handle.
struct HBRUSH__
{
  int iStockObject;
};

struct HACCEL__
{
  std::vector<ACCEL> oEntries;
};

namespace {

// Icons found when no module is given; hInstance stays null in them.
HICON__ s_aSystemIcons[] = {{nullptr, 32512}, {nullptr, 32513}, {nullptr, 32514},
                            {nullptr, 32515}, {nullptr, 32516}, {nullptr, 32517}};
// Module icons handed out so far, so that asking for the same number again gives the same handle.
std::vector<HICON__*> s_apModuleIcons;

// Indexed directly by the stock object number, so the order must follow the constants from
// WHITE_BRUSH to NULL_BRUSH.
HBRUSH__ s_aStockBrushes[] = {{WHITE_BRUSH}, {LTGRAY_BRUSH}, {GRAY_BRUSH}, {DKGRAY_BRUSH}, {BLACK_BRUSH}, {NULL_BRUSH}};

std::vector<HACCEL> s_aAcceleratorTables;

// A global block; its handle is the address of its data.
struct GlobalBlock
{
  unsigned char* pData;
  // The size asked for, which may be 0 although one byte is then allocated.
  SIZE_T uiSize;
  UINT uiFlags;
  // Rises only for GMEM_MOVEABLE blocks.
  int iLocks;
  bool bClipboard;  // owned by the clipboard
};

std::vector<GlobalBlock> s_aBlocks;

// The result points into s_aBlocks, so it holds only until a block is added or removed; look it up
// again after that.
GlobalBlock* FindBlock(HGLOBAL a_hMem)
{
  if (!a_hMem) return nullptr;
  for (GlobalBlock& rBlock : s_aBlocks)
    if (rBlock.pData == a_hMem) return &rBlock;
  return nullptr;
}

// Frees whatever the lock count or clipboard ownership; GlobalFree makes the ownership check
// before calling this. An unknown handle does nothing.
void FreeBlock(HGLOBAL a_hMem)
{
  for (size_t i = 0; i < s_aBlocks.size(); i++)
  {
    if (s_aBlocks[i].pData != a_hMem) continue;
    free(s_aBlocks[i].pData);
    s_aBlocks.erase(s_aBlocks.begin() + ptrdiff_t(i));
    return;
  }
}

bool s_bClipboardOpen = false;
HGLOBAL s_hClipboardData = nullptr;  // the text block the clipboard owns
std::string s_oLocalClipboard;       // used when SDL has no clipboard

void ReleaseClipboardData()
{
  if (s_hClipboardData) FreeBlock(s_hClipboardData);
  s_hClipboardData = nullptr;
}

void StoreClipboardText(const std::string& a_rAnsi)
{
  // The local copy is kept even when SDL takes the text, so LoadClipboardText has something to
  // fall back on.
  s_oLocalClipboard = a_rAnsi;
  if (Win32Window::EnsureVideo()) SDL_SetClipboardText(Win32Window::AnsiToUtf8(a_rAnsi.c_str()).c_str());
}

std::string LoadClipboardText()
{
  if (!Win32Window::EnsureVideo()) return s_oLocalClipboard;
  char* szText = SDL_GetClipboardText();
  if (!szText) return s_oLocalClipboard;
  std::string oText = Win32Window::Utf8ToAnsi(szText);
  SDL_free(szText);
  return oText;
}

}  // namespace

HICON LoadIconA(HINSTANCE a_hInstance, LPCSTR a_szName)
{
  // A numbered resource passes its number in place of the pointer, so anything above the low 16
  // bits means a real string: 32512 >> 16 is 0 and passes, 65536 >> 16 is 1 and is refused.
  if ((UINT_PTR(a_szName) >> 16) != 0) return nullptr;  // only numbered resources
  WORD uiID = WORD(UINT_PTR(a_szName));
  if (!a_hInstance)
  {
    for (HICON__& rIcon : s_aSystemIcons)
      if (rIcon.uiID == uiID) return &rIcon;
    return nullptr;
  }
  if (a_hInstance != GetModuleHandleA(nullptr)) return nullptr;
  for (HICON__* pIcon : s_apModuleIcons)
    if (pIcon->uiID == uiID) return pIcon;
  // No resource is looked up: the first request for any number in this module creates its record.
  HICON__* pIcon = new HICON__{a_hInstance, uiID};
  s_apModuleIcons.push_back(pIcon);
  return pIcon;
}

HGDIOBJ GetStockObject(int a_iObject)
{
  if (a_iObject < WHITE_BRUSH || a_iObject > NULL_BRUSH) return nullptr;
  return &s_aStockBrushes[a_iObject];
}

HACCEL CreateAcceleratorTableA(ACCEL* a_pEntries, int a_iCount)
{
  if (!a_pEntries || a_iCount <= 0) return nullptr;
  HACCEL__* pTable = new HACCEL__;
  pTable->oEntries.assign(a_pEntries, a_pEntries + a_iCount);
  s_aAcceleratorTables.push_back(pTable);
  return pTable;
}

BOOL DestroyAcceleratorTable(HACCEL a_hAccel)
{
  // The handle is searched for by address before it is used, so null or an unlisted one gives
  // FALSE and is never dereferenced.
  for (size_t i = 0; i < s_aAcceleratorTables.size(); i++)
  {
    if (s_aAcceleratorTables[i] != a_hAccel) continue;
    s_aAcceleratorTables.erase(s_aAcceleratorTables.begin() + ptrdiff_t(i));
    delete a_hAccel;
    return TRUE;
  }
  return FALSE;
}

int CopyAcceleratorTableA(HACCEL a_hAccel, ACCEL* a_pEntries, int a_iCount)
{
  for (HACCEL hTable : s_aAcceleratorTables)
  {
    if (hTable != a_hAccel) continue;
    int iTotal = int(hTable->oEntries.size());
    // Without a buffer the answer is the entry count, whatever a_iCount says; with one, a table of
    // 5 and room for 3 copies 3.
    if (!a_pEntries) return iTotal;
    int iCopied = a_iCount < iTotal ? a_iCount : iTotal;
    if (iCopied <= 0) return 0;
    memcpy(a_pEntries, hTable->oEntries.data(), sizeof(ACCEL) * size_t(iCopied));
    return iCopied;
  }
  return 0;
}

HGLOBAL GlobalAlloc(UINT a_uiFlags, SIZE_T a_uiBytes)
{
  // At least one byte is allocated because malloc(0) may return null, and the address must serve
  // as the handle.
  unsigned char* pData = static_cast<unsigned char*>(malloc(a_uiBytes ? a_uiBytes : 1));
  if (!pData) return nullptr;
  if (a_uiFlags & GMEM_ZEROINIT) memset(pData, 0, a_uiBytes ? a_uiBytes : 1);
  s_aBlocks.push_back({pData, a_uiBytes, a_uiFlags, 0, false});
  return pData;
}

LPVOID GlobalLock(HGLOBAL a_hMem)
{
  GlobalBlock* pBlock = FindBlock(a_hMem);
  if (!pBlock) return nullptr;
  // Fixed blocks are not counted, so GlobalUnlock finds 0 locks on them and returns FALSE.
  if (pBlock->uiFlags & GMEM_MOVEABLE) pBlock->iLocks++;
  return pBlock->pData;
}

BOOL GlobalUnlock(HGLOBAL a_hMem)
{
  GlobalBlock* pBlock = FindBlock(a_hMem);
  if (!pBlock || pBlock->iLocks == 0) return FALSE;
  pBlock->iLocks--;
  // TRUE means still locked: after two locks the first unlock gives TRUE and the second FALSE.
  return pBlock->iLocks > 0;
}

SIZE_T GlobalSize(HGLOBAL a_hMem)
{
  GlobalBlock* pBlock = FindBlock(a_hMem);
  // 0 stands both for an unknown handle and for a block allocated with size 0.
  return pBlock ? pBlock->uiSize : 0;
}

HGLOBAL GlobalFree(HGLOBAL a_hMem)
{
  GlobalBlock* pBlock = FindBlock(a_hMem);
  // A block the clipboard owns is not the caller's to free.
  if (!pBlock || pBlock->bClipboard) return a_hMem;
  FreeBlock(a_hMem);
  return nullptr;
}

BOOL OpenClipboard(HWND)
{
  // One flag serves the whole program: a second open fails until CloseClipboard, whichever window
  // asks.
  if (s_bClipboardOpen) return FALSE;
  s_bClipboardOpen = true;
  return TRUE;
}

BOOL CloseClipboard()
{
  if (!s_bClipboardOpen) return FALSE;
  s_bClipboardOpen = false;
  return TRUE;
}

BOOL EmptyClipboard()
{
  if (!s_bClipboardOpen) return FALSE;
  ReleaseClipboardData();
  // Storing empty text makes a later GetClipboardData return null unless new text has arrived.
  StoreClipboardText(std::string());
  return TRUE;
}

HANDLE SetClipboardData(UINT a_uiFormat, HANDLE a_hData)
{
  GlobalBlock* pBlock = FindBlock(a_hData);
  if (!s_bClipboardOpen || a_uiFormat != CF_TEXT || !pBlock) return nullptr;
  const char* szText = reinterpret_cast<const char*>(pBlock->pData);
  // The text ends at its first zero byte or at the block's size, so a block without a terminator
  // is not read past its end.
  StoreClipboardText(std::string(szText, strnlen(szText, pBlock->uiSize)));
  if (s_hClipboardData != a_hData) ReleaseClipboardData();
  pBlock->bClipboard = true;
  s_hClipboardData = a_hData;
  return a_hData;
}

HANDLE GetClipboardData(UINT a_uiFormat)
{
  if (!s_bClipboardOpen || a_uiFormat != CF_TEXT) return nullptr;
  std::string oText = LoadClipboardText();
  if (oText.empty()) return nullptr;
  // Each successful call replaces the previous block, so a handle from an earlier call, or one
  // given to SetClipboardData, is no longer valid afterwards.
  ReleaseClipboardData();
  HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, oText.size() + 1);
  if (!hData) return nullptr;
  memcpy(hData, oText.c_str(), oText.size() + 1);
  // Marks the block as the clipboard's, so GlobalFree refuses it; it is looked up only now because
  // GlobalAlloc may have moved the list.
  FindBlock(hData)->bClipboard = true;
  s_hClipboardData = hData;
  return hData;
}
