#include "D3D8/D3D8Layer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "D3D8/D3D8GLBackend.h"
#include "D3D8/D3D8Objects.h"

namespace {

using D3D8Memory::SysAllocator;
using D3D8Memory::SysDeque;
using D3D8Memory::SysVector;
// Text on the C library's heap, so logging takes nothing from the engine heap and obeys the same
// allocation limit as the containers.
typedef std::basic_string<char, std::char_traits<char>, SysAllocator<char>> SysString;

// The method name is kept as a pointer, so it must outlive the log; the arguments are copied.
struct LoggedCall
{
  const char* szMethod;  // string literal
  SysString oArguments;
  HRESULT hResult;
};

// uiCount is the number of failures still to hand out. It is at least 1 while the entry is listed:
// FailNext refuses 0 and TakeFailure removes the entry on reaching 0.
struct D3D8LayerFailure
{
  SysString oMethod;
  HRESULT hResult;
  UINT uiCount;
};

std::mutex s_oMutex;
SysDeque<LoggedCall> s_aCalls;
// Until ResetLayer (which tests call first) a process keeps no call log, no
// draw records and no copies of draw data: a program that only draws pays
// for none of them.
bool s_bLogEnabled = false;
UINT s_uiLogLimit = 65536;
SysVector<D3D8LayerFailure> s_aFailures;
// Stays 0 until ResetLayer raises it to 4096.
UINT s_uiDrawLimit = 0;
bool s_bCaptureDrawData = false;
bool s_bKeepDrawRecords = false;
bool s_bKeepPresentedFrames = false;

bool ClearPixelByPixelFromEnvironment()
{
  // Exactly "1" selects the slow fill; an unset variable, an empty one or "true" leaves it off.
  const char* szValue = getenv("D3D8_CLEAR_PIXEL_BY_PIXEL");
  return szValue && strcmp(szValue, "1") == 0;
}
bool s_bClearPixelByPixel = ClearPixelByPixelFromEnvironment();

// "IDirect3DDevice8::Clear" matches "IDirect3DDevice8::Clear" and "Clear".
bool Matches(const char* a_szMethod, const char* a_szName)
{
  if (strcmp(a_szMethod, a_szName) == 0) return true;
  // The bare name is what follows "::", so "Clear" finds "IDirect3DDevice8::Clear". A name
  // containing a colon has to match in full, which keeps "IDirect3DTexture8::LockRect" from also
  // matching the cube texture's LockRect. The arguments are not interchangeable: the logged name
  // comes first.
  const char* szBare = strstr(a_szMethod, "::");
  return szBare && strchr(a_szName, ':') == nullptr && strcmp(szBare + 2, a_szName) == 0;
}

D3D8Impl::Device* Checked(IDirect3DDevice8* a_pDevice) { return D3D8Impl::DeviceOf(a_pDevice); }

}  // namespace

namespace D3D8Impl {

bool LogEnabled() { return s_bLogEnabled; }

void LogCall(const char* a_szMethod, HRESULT a_hResult, const char* a_szFormat, ...)
{
  char szArguments[512];
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  // Formats before taking the lock, to hold it briefly. Arguments beyond 511 characters are cut
  // off.
  vsnprintf(szArguments, sizeof(szArguments), a_szFormat, oArgs);
  va_end(oArgs);
  std::lock_guard<std::mutex> oLock(s_oMutex);
  // LogEnabled was asked without the lock, so the log may have been switched off since.
  if (!s_bLogEnabled) return;
  // Without memory for it, the record is dropped.
  if (FAILED(D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
        // The argument string is built inside the guarded call too, so running out of memory there
        // also just drops the record.
        s_aCalls.push_back(LoggedCall{a_szMethod, SysString(szArguments), a_hResult});
        return S_OK;
      })))
    return;
  while (s_aCalls.size() > s_uiLogLimit) s_aCalls.pop_front();
}

HRESULT TakeFailure(const char* a_szMethod)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  // The oldest matching entry answers first. After FailNext("Clear", A, 1) and FailNext("Clear",
  // B, 2), four calls of Clear get A, B, B and S_OK.
  for (size_t i = 0; i < s_aFailures.size(); ++i)
  {
    D3D8LayerFailure& rFailure = s_aFailures[i];
    if (!Matches(a_szMethod, rFailure.oMethod.c_str())) continue;
    // Copied out before the erase below, which would leave rFailure dangling.
    HRESULT hResult = rFailure.hResult;
    if (--rFailure.uiCount == 0) s_aFailures.erase(s_aFailures.begin() + ptrdiff_t(i));
    return hResult;
  }
  return S_OK;
}

UINT DrawLimit() { return s_uiDrawLimit; }
bool CaptureDrawData() { return s_bCaptureDrawData; }
bool KeepDrawRecords() { return s_bKeepDrawRecords; }
bool KeepPresentedFrames() { return s_bKeepPresentedFrames; }
bool ClearPixelByPixel() { return s_bClearPixelByPixel; }

}  // namespace D3D8Impl

namespace D3D8Layer {

void ResetLayer()
{
  SetScript(DefaultScript());
  std::lock_guard<std::mutex> oLock(s_oMutex);
  s_aCalls.clear();
  s_bLogEnabled = true;
  s_uiLogLimit = 65536;
  s_aFailures.clear();
  s_uiDrawLimit = 4096;
  s_bCaptureDrawData = true;
  s_bKeepDrawRecords = false;
  s_bKeepPresentedFrames = false;
  s_bClearPixelByPixel = ClearPixelByPixelFromEnvironment();
}

void FailNext(const char* a_szMethod, HRESULT a_hResult, UINT a_uiCount)
{
  // A count of 0 must not be listed: the decrement in TakeFailure would wrap it to the largest
  // UINT and the method would go on failing.
  if (!a_szMethod || a_uiCount == 0) return;
  std::lock_guard<std::mutex> oLock(s_oMutex);
  s_aFailures.push_back(D3D8LayerFailure{SysString(a_szMethod), a_hResult, a_uiCount});
}

void ClearFailures()
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  s_aFailures.clear();
}

void LoseDevice(IDirect3DDevice8* a_pDevice, UINT a_uiLostAnswers)
{
  if (D3D8Impl::Device* pDevice = Checked(a_pDevice)) pDevice->Lose(a_uiLostAnswers);
}

void LoseDeviceOnPresent(IDirect3DDevice8* a_pDevice, UINT a_uiLostAnswers)
{
  if (D3D8Impl::Device* pDevice = Checked(a_pDevice)) pDevice->LoseOnPresent(a_uiLostAnswers);
}

void MakeDeviceResettable(IDirect3DDevice8* a_pDevice)
{
  if (D3D8Impl::Device* pDevice = Checked(a_pDevice)) pDevice->MakeResettable();
}

bool IsDeviceLost(IDirect3DDevice8* a_pDevice)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice && pDevice->IsLost();
}

std::vector<Call> GetCalls()
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  // Copies into ordinary strings, so the caller's list stays as it is when the log is cleared or
  // trimmed later.
  std::vector<Call> aCalls;
  aCalls.reserve(s_aCalls.size());
  for (const LoggedCall& rCall : s_aCalls) aCalls.push_back(Call{rCall.szMethod, rCall.oArguments.c_str(), rCall.hResult});
  return aCalls;
}

void ClearCalls()
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  s_aCalls.clear();
}

void EnableCallLog(bool a_bEnable)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  // Switching the log off keeps the calls already in it.
  s_bLogEnabled = a_bEnable;
}

void SetCallLogLimit(UINT a_uiLimit)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  // A limit of 0 empties the log, and LogCall then drops each new record right after adding it.
  s_uiLogLimit = a_uiLimit;
  while (s_aCalls.size() > s_uiLogLimit) s_aCalls.pop_front();
}

UINT CountCalls(const char* a_szMethod)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  UINT uiCount = 0;
  for (const LoggedCall& rCall : s_aCalls)
    if (Matches(rCall.szMethod, a_szMethod)) ++uiCount;
  return uiCount;
}

std::vector<Call> FindCalls(const char* a_szMethod)
{
  std::lock_guard<std::mutex> oLock(s_oMutex);
  std::vector<Call> aCalls;
  for (const LoggedCall& rCall : s_aCalls)
    if (Matches(rCall.szMethod, a_szMethod)) aCalls.push_back(Call{rCall.szMethod, rCall.oArguments.c_str(), rCall.hResult});
  return aCalls;
}

const DrawList& GetDraws(IDirect3DDevice8* a_pDevice)
{
  static const DrawList s_oEmpty;
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  // This is the recorder's live list, not a copy: later draws and ClearDraws change what the
  // caller sees, and the reference must not be used after the device is gone.
  return pDevice ? pDevice->GetRecorder().m_oDraws : s_oEmpty;
}

void ClearDraws(IDirect3DDevice8* a_pDevice)
{
  if (D3D8Impl::Device* pDevice = Checked(a_pDevice)) pDevice->GetRecorder().m_oDraws.clear();
}

bool EnableDrawing(IDirect3DDevice8* a_pDevice)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice && pDevice->EnableDrawing();
}

std::string GetDrawingRenderer(IDirect3DDevice8* a_pDevice)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice ? D3D8GL::RendererName(pDevice->Backend()) : "";
}

void KeepDrawRecords(bool a_bKeep) { s_bKeepDrawRecords = a_bKeep; }

void KeepPresentedFrames(bool a_bKeep) { s_bKeepPresentedFrames = a_bKeep; }

bool GetPresentedFrame(IDirect3DDevice8* a_pDevice, std::vector<DWORD>* a_pPixels, UINT* a_pWidth, UINT* a_pHeight)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice && D3D8GL::PresentedFrame(pDevice->Backend(), a_pPixels, a_pWidth, a_pHeight);
}

void SetDrawLimit(UINT a_uiLimit) { s_uiDrawLimit = a_uiLimit; }
void CaptureDrawData(bool a_bCapture) { s_bCaptureDrawData = a_bCapture; }
void ClearPixelByPixel(bool a_bEnable) { s_bClearPixelByPixel = a_bEnable; }

void SetDrawBackend(IDirect3DDevice8* a_pDevice, D3D8DrawBackend* a_pBackend)
{
  if (D3D8Impl::Device* pDevice = Checked(a_pDevice)) pDevice->SetBackend(a_pBackend);
}

UINT GetPresentCount(IDirect3DDevice8* a_pDevice)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice ? pDevice->PresentCount() : 0;
}

bool IsInScene(IDirect3DDevice8* a_pDevice)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice && pDevice->InScene();
}

POINT GetCursorPosition(IDirect3DDevice8* a_pDevice)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice ? pDevice->CursorPosition() : POINT{0, 0};
}

bool IsCursorVisible(IDirect3DDevice8* a_pDevice)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice && pDevice->CursorVisible();
}

UINT GetLiveResourceCount(IDirect3DDevice8* a_pDevice)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice ? pDevice->LiveResources() : 0;
}

UINT GetVideoMemoryUsed(IDirect3DDevice8* a_pDevice)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice ? pDevice->VideoMemoryUsed() : 0;
}

DWORD GetGammaRampFlags(IDirect3DDevice8* a_pDevice)
{
  D3D8Impl::Device* pDevice = Checked(a_pDevice);
  return pDevice ? pDevice->GammaFlags() : 0;
}

BYTE* GetSurfaceBits(IDirect3DSurface8* a_pSurface, UINT* a_pPitch)
{
  D3D8Impl::Surface* pSurface = D3D8Impl::SurfaceOf(a_pSurface);
  if (!pSurface) return nullptr;
  // Has to come before Bits(): first the back end brings over what it drew, then Bits() writes a
  // clear that is still pending.
  pSurface->GetOwner()->ReadBack(pSurface);
  if (a_pPitch) *a_pPitch = pSurface->GetImage().uiPitch;
  return pSurface->GetImage().Bits();
}

}  // namespace D3D8Layer
