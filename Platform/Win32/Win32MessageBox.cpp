// Message boxes: recorded, answered by a responder or printed; never shown.
#include "Win32/Win32Window.h"
#include "Win32/Win32WindowLayer.h"

#include <cstdio>
#include <mutex>

namespace {

constexpr size_t kMaxRecords = 256;

std::mutex s_oWin32MessageBoxMutex;
Win32Layer::MessageBoxResponder s_pfnWin32MessageBoxResponder = nullptr;
void* s_pWin32MessageBoxResponderUser = nullptr;
std::vector<Win32Layer::MessageBoxRecord>* s_pRecords = nullptr;

// Kept on the heap and never freed: boxes may come before and after static
// construction and destruction.
std::vector<Win32Layer::MessageBoxRecord>& Records()
{
  // Created on first use without a lock of its own, so callers must hold s_oWin32MessageBoxMutex.
  if (!s_pRecords) s_pRecords = new std::vector<Win32Layer::MessageBoxRecord>;
  return *s_pRecords;
}

// The answer of the box's default button; 0 for an unknown button set.
int DefaultAnswer(UINT a_uiType)
{
  // The row is the button set (low four bits of the type) and the column is the button position; 0
  // marks a button the set does not have.
  static const int s_aaButtons[6][3] = {
      {IDOK, 0, 0}, {IDOK, IDCANCEL, 0}, {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, 0},
      {IDRETRY, IDCANCEL, 0},
  };
  UINT uiButtons = a_uiType & 0xF;
  if (uiButtons > 5) return 0;
  UINT uiDefault = (a_uiType >> 8) & 0xF;
  // Type 0x104 picks row 4, column 1, which is IDNO. Type 0x204 asks for a third button that row 4
  // lacks, so it falls back to the first, IDYES.
  if (uiDefault > 2 || s_aaButtons[uiButtons][uiDefault] == 0) uiDefault = 0;
  return s_aaButtons[uiButtons][uiDefault];
}

}  // namespace

int MessageBoxA(HWND a_hOwner, LPCSTR a_szText, LPCSTR a_szCaption, UINT a_uiType)
{
  Win32Layer::MessageBoxRecord oBox;
  oBox.hOwner = a_hOwner;
  oBox.oText = a_szText ? a_szText : "";
  oBox.oCaption = a_szCaption ? a_szCaption : "Error";
  oBox.uiType = a_uiType;

  Win32Layer::MessageBoxResponder pfnResponder;
  void* pUser;
  {
    // The pair is copied under the lock and called after it is released, since a responder may
    // open a box itself and the mutex is not recursive.
    std::lock_guard<std::mutex> oLock(s_oWin32MessageBoxMutex);
    pfnResponder = s_pfnWin32MessageBoxResponder;
    pUser = s_pWin32MessageBoxResponderUser;
  }
  if (pfnResponder)
  {
    oBox.iAnswer = pfnResponder(oBox, pUser);
  }
  else
  {
    oBox.iAnswer = DefaultAnswer(a_uiType);
    fprintf(stderr, "%s: %s\n", oBox.oCaption.c_str(), oBox.oText.c_str());
  }

  // Recorded only once the answer is known, so a box opened by the responder comes before the
  // outer one in the list.
  std::lock_guard<std::mutex> oLock(s_oWin32MessageBoxMutex);
  std::vector<Win32Layer::MessageBoxRecord>& rRecords = Records();
  // Drops the oldest record at the limit, so the list keeps the latest 256.
  if (rRecords.size() == kMaxRecords) rRecords.erase(rRecords.begin());
  rRecords.push_back(oBox);
  return oBox.iAnswer;
}

namespace Win32Layer {

void SetMessageBoxResponder(MessageBoxResponder a_pfnResponder, void* a_pUser)
{
  // Both values change under one lock, so MessageBoxA cannot pair a responder with another's user
  // pointer.
  std::lock_guard<std::mutex> oLock(s_oWin32MessageBoxMutex);
  s_pfnWin32MessageBoxResponder = a_pfnResponder;
  s_pWin32MessageBoxResponderUser = a_pUser;
}

const std::vector<MessageBoxRecord>& GetMessageBoxes()
{
  std::lock_guard<std::mutex> oLock(s_oWin32MessageBoxMutex);
  return Records();
}

void ClearMessageBoxes()
{
  std::lock_guard<std::mutex> oLock(s_oWin32MessageBoxMutex);
  Records().clear();
}

}  // namespace Win32Layer
