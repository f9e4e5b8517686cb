/*
 * Maps opaque HANDLE numbers to reference-counted kernel objects and implements the Win32 calls
 * that work on such handles. One mutex-guarded table serves all threads: registering enters an
 * object, acquiring looks it up and adds a reference, and closing takes it out. Waits and writes
 * hold an acquired reference for the length of the call and forward to the object's virtual method
 * with the table unlocked. Failures found here are reported through a per-thread error code.
 */
#include "Win32/Win32Handle.h"

#include <mutex>
#include <unordered_map>

namespace {

thread_local DWORD t_uiLastError = ERROR_SUCCESS;

// Never destroyed: threads may close handles while the process exits.
struct HandleTable
{
  std::mutex oMutex;
  std::unordered_map<UINT_PTR, Win32Layer::KernelObject*> oObjects;
  // Goes up by 4 per handle (0x100, 0x104, 0x108) and is not wound back on close, so a stale
  // handle fails the lookup instead of reaching a newer object.
  UINT_PTR uiNext = 0x100;
};

HandleTable& Table()
{
  static HandleTable* s_pTable = new HandleTable;
  return *s_pTable;
}

const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(LONG_PTR(-1));

}  // namespace

DWORD GetLastError()
{
  return t_uiLastError;
}

void SetLastError(DWORD a_uiError)
{
  t_uiLastError = a_uiError;
}

namespace Win32Layer {

HANDLE RegisterHandle(KernelObject* a_pObject)
{
  HandleTable& rTable = Table();
  std::lock_guard<std::mutex> oLock(rTable.oMutex);
  UINT_PTR uiHandle = rTable.uiNext;
  rTable.uiNext += 4;
  rTable.oObjects[uiHandle] = a_pObject;
  a_pObject->m_iHandles++;
  return reinterpret_cast<HANDLE>(uiHandle);
}

KernelObject* AcquireHandle(HANDLE a_hHandle)
{
  HandleTable& rTable = Table();
  std::lock_guard<std::mutex> oLock(rTable.oMutex);
  auto it = rTable.oObjects.find(reinterpret_cast<UINT_PTR>(a_hHandle));
  if (it == rTable.oObjects.end())
  {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The reference must be added before the lock is dropped, or another thread could close the
  // handle and free the object first.
  it->second->AddRef();
  return it->second;
}

}  // namespace Win32Layer

BOOL CloseHandle(HANDLE a_hObject)
{
  Win32Layer::KernelObject* pObject = nullptr;
  bool bLast = false;
  {
    HandleTable& rTable = Table();
    std::lock_guard<std::mutex> oLock(rTable.oMutex);
    auto it = rTable.oObjects.find(reinterpret_cast<UINT_PTR>(a_hObject));
    if (it == rTable.oObjects.end())
    {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    pObject = it->second;
    rTable.oObjects.erase(it);
    bLast = --pObject->m_iHandles == 0;
  }
  // Runs after the table lock is released, because the mutex is not recursive and an override may
  // use handles itself. It comes before Release, which may delete the object.
  if (bLast) pObject->OnLastHandleClosed();
  pObject->Release();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE a_hHandle, DWORD a_uiMilliseconds)
{
  Win32Layer::HandleRef<Win32Layer::KernelObject> oObject(a_hHandle);
  if (!oObject) return WAIT_FAILED;
  return oObject->Wait(a_uiMilliseconds);
}

HANDLE GetCurrentProcess()
{
  return kCurrentProcess;
}

BOOL DuplicateHandle(HANDLE a_hSourceProcess, HANDLE a_hSource, HANDLE a_hTargetProcess, HANDLE* a_pTarget, DWORD,
                     BOOL, DWORD a_uiOptions)
{
  if (a_hSourceProcess != kCurrentProcess || a_hTargetProcess != kCurrentProcess || !a_pTarget)
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Win32Layer::KernelObject* pObject = Win32Layer::AcquireHandle(a_hSource);
  if (!pObject) return FALSE;
  // The reference taken above goes to the new handle.
  *a_pTarget = Win32Layer::RegisterHandle(pObject);
  // Closing the source after registering takes a sole handle's count from 1 to 2 and back to 1, so
  // OnLastHandleClosed does not run during the move.
  if (a_uiOptions & DUPLICATE_CLOSE_SOURCE) CloseHandle(a_hSource);
  return TRUE;
}

BOOL WriteFile(HANDLE a_hFile, LPCVOID a_pBuffer, DWORD a_uiBytes, LPDWORD a_pWritten, LPOVERLAPPED a_pOverlapped)
{
  if (a_pOverlapped)
  {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  Win32Layer::HandleRef<Win32Layer::KernelObject> oObject(a_hFile);
  if (!oObject) return FALSE;
  return oObject->Write(a_pBuffer, a_uiBytes, a_pWritten);
}
