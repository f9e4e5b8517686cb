// Named mutexes as file locks in the user's run-time folder.
#include "Win32/Win32Handle.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32RegularFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The lock file and the owner are kept apart: the open file keeps the name taken, the thread id
// tells who owns the mutex. Releasing ownership leaves the file locked, so the name stays taken
// until the lock is closed.
class MutexObject : public Win32Layer::KernelObject
{
public:
  // a_iLockFile: the open, locked file of a named mutex this handle holds, or -1.
  MutexObject(int a_iLockFile, bool a_bOwned) : m_iLockFile(a_iLockFile), m_uiOwner(a_bOwned ? GetCurrentThreadId() : 0) {}
  ~MutexObject() override { CloseLock(); }

  BOOL ReleaseOwnership()
  {
    DWORD uiOwner = GetCurrentThreadId();
    // Compare and clear are one atomic step. A second release by the same thread finds 0 instead
    // of its id and fails.
    if (!m_uiOwner.compare_exchange_strong(uiOwner, 0))
    {
      SetLastError(ERROR_NOT_OWNER);
      return FALSE;
    }
    return TRUE;
  }

protected:
  void OnLastHandleClosed() override { CloseLock(); }

private:
  void CloseLock()
  {
    // The exchange hands the descriptor to one caller, so the last handle's closing and the
    // destructor after it do not close the same number twice.
    const int iFile = m_iLockFile.exchange(-1);
    // Closing the file drops its lock.
    if (iFile >= 0) close(iFile);
  }

  std::atomic<int> m_iLockFile;
  std::atomic<DWORD> m_uiOwner;
};

}  // namespace

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL a_bInitialOwner, LPCSTR a_szName)
{
  if (!a_szName)
  {
    SetLastError(ERROR_SUCCESS);
    return Win32Layer::RegisterHandle(new MutexObject(-1, a_bInitialOwner != FALSE));
  }
  // A separator would lead the lock file out of the run-time folder.
  if (!a_szName[0] || strchr(a_szName, '/') || strchr(a_szName, '\\'))
  {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }

  char szFolder[256];
  char szPath[512];
  if (!Win32Layer::GetRuntimeFolder(szFolder, sizeof(szFolder)) ||
      snprintf(szPath, sizeof(szPath), "%s/%s.lock", szFolder, a_szName) >= int(sizeof(szPath)))
  {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }

  const int iFile = Win32Layer::OpenRegularFile(szPath, O_RDWR | O_CREAT, 0600);
  if (iFile < 0)
  {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  int iResult;
  do
  {
    // The lock belongs to this opening of the file, so a second call for the same name is refused
    // even within one process.
    iResult = flock(iFile, LOCK_EX | LOCK_NB);
  } while (iResult != 0 && errno == EINTR);

  if (iResult != 0)
  {
    // Someone holds the name: a handle to the existing mutex, not owned.
    const bool bHeld = errno == EWOULDBLOCK;
    close(iFile);
    if (!bHeld)
    {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    HANDLE hMutex = Win32Layer::RegisterHandle(new MutexObject(-1, false));
    // Set after the registration, so that this is the code the caller reads: it alone tells a
    // second holder from the first.
    SetLastError(ERROR_ALREADY_EXISTS);
    return hMutex;
  }

  HANDLE hMutex = Win32Layer::RegisterHandle(new MutexObject(iFile, a_bInitialOwner != FALSE));
  SetLastError(ERROR_SUCCESS);
  return hMutex;
}

BOOL ReleaseMutex(HANDLE a_hMutex)
{
  Win32Layer::HandleRef<MutexObject> oMutex(a_hMutex);
  if (!oMutex) return FALSE;
  return oMutex->ReleaseOwnership();
}
