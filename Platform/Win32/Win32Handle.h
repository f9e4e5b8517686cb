// Kernel objects behind HANDLE values; internal to the Win32 stand-in.
//
// An object is reference counted: the handle table holds one reference per
// open handle, and a call in progress holds one (AcquireHandle), so closing a
// handle while another thread is blocked in a call on it is safe: the call
// sees the close (OnLastHandleClosed) and the object goes when the call
// returns.
#pragma once

#include <atomic>

#include "Win32/Win32.h"

namespace Win32Layer {

class KernelObject
{
public:
  KernelObject() : m_iRefs(1), m_iHandles(0) {}
  virtual ~KernelObject() = default;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  void AddRef() { m_iRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release()
  {
    if (m_iRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // WaitForSingleObject; objects that cannot be waited for fail.
  virtual DWORD Wait(DWORD a_uiMilliseconds)
  {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }

  // WriteFile; objects that cannot be written fail.
  virtual BOOL Write(LPCVOID a_pBuffer, DWORD a_uiBytes, LPDWORD a_pWritten)
  {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }

protected:
  // The last handle to the object was closed; calls in progress may still hold it.
  virtual void OnLastHandleClosed() {}

private:
  friend HANDLE RegisterHandle(KernelObject*);
  friend BOOL(::CloseHandle)(HANDLE);
  friend BOOL(::DuplicateHandle)(HANDLE, HANDLE, HANDLE, HANDLE*, DWORD, BOOL, DWORD);

  std::atomic<int> m_iRefs;
  int m_iHandles;  // under the table's lock
};

// Enters a new handle for the object, taking over one reference of the caller.
HANDLE RegisterHandle(KernelObject* a_pObject);

// The object of a handle with a reference added (release it when done), or
// null with ERROR_INVALID_HANDLE.
KernelObject* AcquireHandle(HANDLE a_hHandle);

template <class T>
T* AcquireHandleAs(HANDLE a_hHandle)
{
  KernelObject* pObject = AcquireHandle(a_hHandle);
  if (!pObject) return nullptr;
  T* pTyped = dynamic_cast<T*>(pObject);
  if (!pTyped)
  {
    pObject->Release();
    SetLastError(ERROR_INVALID_HANDLE);
  }
  return pTyped;
}

// Holds an acquired object for one call.
template <class T>
class HandleRef
{
public:
  explicit HandleRef(HANDLE a_hHandle) : m_pObject(AcquireHandleAs<T>(a_hHandle)) {}
  ~HandleRef()
  {
    if (m_pObject) m_pObject->Release();
  }
  HandleRef(const HandleRef&) = delete;
  HandleRef& operator=(const HandleRef&) = delete;

  T* operator->() const { return m_pObject; }
  T* Get() const { return m_pObject; }
  explicit operator bool() const { return m_pObject != nullptr; }

private:
  T* m_pObject;
};

}  // namespace Win32Layer
