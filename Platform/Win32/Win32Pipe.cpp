/*
 * Serves the writing end of named pipes over Unix sequenced-packet sockets, whose files lie in a
 * folder private to the user. A pipe is created bound and listening, takes one client in Connect,
 * sends it one message per Write, and must be disconnected before the next client is taken.
 * Blocking waits run without the object's mutex and also poll an eventfd, through which the
 * closing of the last handle wakes them. A process-wide set of live socket paths keeps a second
 * server in this process from taking over a name in use.
 */
#include "Win32/Win32Handle.h"
#include "Win32/Win32Layer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char kPipePrefix[] = "\\\\.\\pipe\\";

bool IsPrivateFolder(const char* a_szPath)
{
  struct stat oStat;
  if (lstat(a_szPath, &oStat) != 0) return false;
  // No right may be given to group or others: 0700 & 077 is 0 and passes, 0750 & 077 is 050 and
  // fails. As lstat does not follow links, a symbolic link is refused too.
  return S_ISDIR(oStat.st_mode) && oStat.st_uid == geteuid() && (oStat.st_mode & 077) == 0;
}

// Socket paths of the pipes this process serves.
std::mutex s_oLivePipesMutex;
std::set<std::string>* s_pLivePipes = nullptr;

// Adding returns false when the path was already there, which tells the caller that the name is
// taken. Removing returns true either way.
bool MarkLive(const std::string& a_rPath, bool a_bLive)
{
  std::lock_guard<std::mutex> oLock(s_oLivePipesMutex);
  if (!s_pLivePipes) s_pLivePipes = new std::set<std::string>;
  if (a_bLive) return s_pLivePipes->insert(a_rPath).second;
  s_pLivePipes->erase(a_rPath);
  return true;
}

// The mutex guards the connection and the two flags; the listening socket and the eventfd stay the
// same for the object's life.
class PipeObject : public Win32Layer::KernelObject
{
public:
  PipeObject(const std::string& a_rPath, int a_iListen, int a_iWake, DWORD a_uiOutBufferSize)
      : m_oPath(a_rPath), m_iListen(a_iListen), m_iWake(a_iWake), m_uiOutBufferSize(a_uiOutBufferSize)
  {
  }

  ~PipeObject() override
  {
    // The descriptors stay open until here, since calls on other threads may still poll them after
    // the last handle is closed.
    if (m_iConnection >= 0) close(m_iConnection);
    close(m_iListen);
    close(m_iWake);
  }

  BOOL Connect();
  BOOL Disconnect();
  BOOL Write(LPCVOID a_pBuffer, DWORD a_uiBytes, LPDWORD a_pWritten) override;

protected:
  // The pipe goes away at once: its name is free again, the client sees the
  // end, and calls blocked on other threads return.
  void OnLastHandleClosed() override
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_bClosed = true;
    unlink(m_oPath.c_str());
    MarkLive(m_oPath, false);
    // Shut down, not closed: the client sees the end while the number stays valid for a Write that
    // is still using it.
    if (m_iConnection >= 0) shutdown(m_iConnection, SHUT_RDWR);
    uint64_t uiOne = 1;
    // Nothing reads the eventfd, so it stays readable and wakes every later poll as well as the
    // waiting ones.
    ssize_t iIgnored = write(m_iWake, &uiOne, sizeof(uiOne));
    (void)iIgnored;
  }

private:
  bool PeerGone(int a_iConnection)
  {
    // No events are asked for, as hang-up and error are reported anyway; the zero timeout makes
    // this a mere look.
    pollfd oPoll = {a_iConnection, 0, 0};
    return poll(&oPoll, 1, 0) > 0 && (oPoll.revents & (POLLHUP | POLLERR));
  }

  std::mutex m_oMutex;
  std::string m_oPath;
  int m_iListen;
  int m_iWake;  // readable once the pipe is closed
  int m_iConnection = -1;
  bool m_bBroken = false;  // the client has gone; waits for DisconnectNamedPipe
  bool m_bClosed = false;
  DWORD m_uiOutBufferSize;
};

// Returns TRUE for a newly taken client. With a client already there it returns FALSE, and the
// error tells whether that client is still connected or has gone.
BOOL PipeObject::Connect()
{
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    if (m_bClosed)
    {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (m_iConnection >= 0)
    {
      if (m_bBroken || PeerGone(m_iConnection))
      {
        m_bBroken = true;
        SetLastError(ERROR_NO_DATA);
      }
      else
      {
        SetLastError(ERROR_PIPE_CONNECTED);
      }
      return FALSE;
    }
  }

  for (;;)
  {
    // The mutex is free during the wait; otherwise OnLastHandleClosed could not get in to wake it.
    pollfd aPoll[2] = {{m_iListen, POLLIN, 0}, {m_iWake, POLLIN, 0}};
    if (poll(aPoll, 2, -1) < 0)
    {
      if (errno == EINTR) continue;
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Looked at before the listener, so that a closed pipe takes no waiting client.
    if (aPoll[1].revents)
    {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (!aPoll[0].revents) continue;

    // The listener does not block, so a client that left after the poll leads back to the wait and
    // not to a hang here.
    int iClient = accept4(m_iListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (iClient < 0) continue;  // gone before it was taken, or spurious

    // The folder already keeps other users out; the peer's identity is checked anyway.
    ucred oCred;
    socklen_t uiLen = sizeof(oCred);
    if (getsockopt(iClient, SOL_SOCKET, SO_PEERCRED, &oCred, &uiLen) != 0 || oCred.uid != geteuid())
    {
      close(iClient);
      continue;
    }
    int iSendBuffer = int(m_uiOutBufferSize);
    // A size of zero, or one that turns negative as an int, keeps the system's default.
    if (iSendBuffer > 0) setsockopt(iClient, SOL_SOCKET, SO_SNDBUF, &iSendBuffer, sizeof(iSendBuffer));

    std::lock_guard<std::mutex> oLock(m_oMutex);
    // The pipe may have been closed since the poll; a client stored now would miss the shutdown
    // done there.
    if (m_bClosed)
    {
      close(iClient);
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    m_iConnection = iClient;
    m_bBroken = false;
    return TRUE;
  }
}

// Makes room for the next client: Connect refuses to take one while a connection is stored, even a
// broken one.
BOOL PipeObject::Disconnect()
{
  std::lock_guard<std::mutex> oLock(m_oMutex);
  if (m_iConnection < 0)
  {
    SetLastError(ERROR_PIPE_NOT_CONNECTED);
    return FALSE;
  }
  close(m_iConnection);
  m_iConnection = -1;
  m_bBroken = false;
  return TRUE;
}

// Sends the buffer as one message, waiting while the client's queue is full. The socket keeps
// message bounds, so a message goes out whole or not at all.
BOOL PipeObject::Write(LPCVOID a_pBuffer, DWORD a_uiBytes, LPDWORD a_pWritten)
{
  if (a_pWritten) *a_pWritten = 0;
  int iConnection;
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    if (m_bClosed)
    {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (m_iConnection < 0)
    {
      SetLastError(ERROR_PIPE_LISTENING);
      return FALSE;
    }
    if (m_bBroken)
    {
      SetLastError(ERROR_NO_DATA);
      return FALSE;
    }
    iConnection = m_iConnection;
  }

  bool bGrown = false;
  for (;;)
  {
    // Never SIGPIPE: a client that has gone is a failed write.
    ssize_t iSent = send(iConnection, a_pBuffer, a_uiBytes, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (iSent >= 0)
    {
      if (a_pWritten) *a_pWritten = DWORD(iSent);
      return TRUE;
    }
    if (errno == EINTR) continue;
    if (errno == EMSGSIZE && !bGrown)
    {
      // One message must fit the send buffer.
      int iSize = int(a_uiBytes) + 4096;
      // Tried once: a message of 10000 bytes asks for 14096. The system may grant less, and a
      // second EMSGSIZE then ends in ERROR_NOT_ENOUGH_MEMORY.
      setsockopt(iConnection, SOL_SOCKET, SO_SNDBUF, &iSize, sizeof(iSize));
      bGrown = true;
      continue;
    }
    if (errno == EAGAIN)
    {
      pollfd aPoll[2] = {{iConnection, POLLOUT, 0}, {m_iWake, POLLIN, 0}};
      // An interrupted poll leaves both revents at zero, so the send is simply tried again.
      if (poll(aPoll, 2, -1) < 0 && errno != EINTR) break;
      if (aPoll[1].revents)
      {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
      }
      if (aPoll[0].revents & (POLLHUP | POLLERR)) break;
      continue;
    }
    if (errno == EMSGSIZE)
    {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    break;
  }

  std::lock_guard<std::mutex> oLock(m_oMutex);
  // No lock was held while sending, so Disconnect may have run meanwhile; a connection that is no
  // longer the stored one must not mark the pipe broken.
  if (m_iConnection == iConnection) m_bBroken = true;
  SetLastError(ERROR_NO_DATA);
  return FALSE;
}

typedef Win32Layer::HandleRef<PipeObject> PipeRef;

// Binds the socket to a_rPath. A socket file left behind by a server that
// has gone is replaced; a live one (of this process or another) is not.
DWORD BindPipe(int a_iSocket, const std::string& a_rPath)
{
  sockaddr_un oAddress = {};
  oAddress.sun_family = AF_UNIX;
  // The path must fit with its terminator; GetNamedPipePath refuses longer ones.
  memcpy(oAddress.sun_path, a_rPath.c_str(), a_rPath.size() + 1);

  if (bind(a_iSocket, reinterpret_cast<sockaddr*>(&oAddress), sizeof(oAddress)) == 0) return ERROR_SUCCESS;
  if (errno != EADDRINUSE) return ERROR_ACCESS_DENIED;

  struct stat oStat;
  // Whatever else lies at the path, or belongs to another user, is left alone.
  if (lstat(a_rPath.c_str(), &oStat) != 0 || !S_ISSOCK(oStat.st_mode) || oStat.st_uid != geteuid())
    return ERROR_ACCESS_DENIED;

  {
    std::lock_guard<std::mutex> oLock(s_oLivePipesMutex);
    // Asked before the probe, which would put a false client into the queue of this process's own
    // pipe.
    if (s_pLivePipes && s_pLivePipes->count(a_rPath)) return ERROR_PIPE_BUSY;
  }

  int iProbe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (iProbe < 0) return ERROR_NOT_ENOUGH_MEMORY;
  int iResult = connect(iProbe, reinterpret_cast<sockaddr*>(&oAddress), sizeof(oAddress));
  // Saved because close may change errno.
  int iError = errno;
  close(iProbe);
  // A refused connection means a socket file that nobody listens on; every other outcome counts as
  // in use.
  if (iResult == 0 || iError != ECONNREFUSED) return ERROR_PIPE_BUSY;

  unlink(a_rPath.c_str());
  if (bind(a_iSocket, reinterpret_cast<sockaddr*>(&oAddress), sizeof(oAddress)) == 0) return ERROR_SUCCESS;
  // EADDRINUSE here means that another server took the name between the unlink and the bind.
  return errno == EADDRINUSE ? ERROR_PIPE_BUSY : ERROR_ACCESS_DENIED;
}

}  // namespace

namespace Win32Layer {

// Prefers the session's run-time folder if it is absolute and private, else makes one under /tmp.
// False also when the path would be cut.
bool GetRuntimeFolder(char* a_szPath, size_t a_uiSize)
{
  const char* szRuntime = getenv("XDG_RUNTIME_DIR");
  if (szRuntime && szRuntime[0] == '/' && IsPrivateFolder(szRuntime))
    return snprintf(a_szPath, a_uiSize, "%s", szRuntime) < int(a_uiSize);

  char szPrivate[64];
  snprintf(szPrivate, sizeof(szPrivate), "/tmp/pastrel-%u", unsigned(geteuid()));
  if (mkdir(szPrivate, 0700) != 0 && errno != EEXIST) return false;
  // The folder may have existed before, made by anyone, so its owner and rights are checked after
  // the mkdir.
  if (!IsPrivateFolder(szPrivate)) return false;
  return snprintf(a_szPath, a_uiSize, "%s", szPrivate) < int(a_uiSize);
}

// Turns \\.\pipe\demo into /run/user/1000/demo: the prefix of 9 characters goes, in any case, and
// the rest becomes a file name of 14 + 1 + 4 = 19 characters. Names that would leave the folder or
// mean the folder itself are refused.
bool GetNamedPipePath(const char* a_szPipeName, char* a_szPath, size_t a_uiSize)
{
  const size_t uiPrefix = sizeof(kPipePrefix) - 1;
  if (!a_szPipeName || strncasecmp(a_szPipeName, kPipePrefix, uiPrefix) != 0) return false;
  const char* szName = a_szPipeName + uiPrefix;
  if (!szName[0] || strchr(szName, '/') || !strcmp(szName, ".") || !strcmp(szName, "..")) return false;

  char szFolder[256];
  if (!GetRuntimeFolder(szFolder, sizeof(szFolder))) return false;
  size_t uiLength = strlen(szFolder) + 1 + strlen(szName);
  if (uiLength >= sizeof(sockaddr_un::sun_path) || uiLength >= a_uiSize) return false;
  snprintf(a_szPath, a_uiSize, "%s/%s", szFolder, szName);
  return true;
}

}  // namespace Win32Layer

HANDLE CreateNamedPipeA(LPCSTR a_szName, DWORD a_uiOpenMode, DWORD a_uiPipeMode, DWORD, DWORD a_uiOutBufferSize, DWORD,
                        DWORD, LPSECURITY_ATTRIBUTES)
{
  // PIPE_ACCESS_DUPLEX is both direction bits together, so either direction passes this test.
  if ((a_uiOpenMode & PIPE_ACCESS_DUPLEX) == 0 || (a_uiPipeMode & PIPE_NOWAIT))
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }

  char szPath[sizeof(sockaddr_un::sun_path)];
  if (!Win32Layer::GetNamedPipePath(a_szName, szPath, sizeof(szPath)))
  {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  std::string oPath(szPath);

  int iListen = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (iListen < 0)
  {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  DWORD uiError = BindPipe(iListen, oPath);
  if (uiError == ERROR_SUCCESS && !MarkLive(oPath, true)) uiError = ERROR_PIPE_BUSY;
  if (uiError != ERROR_SUCCESS)
  {
    close(iListen);
    SetLastError(uiError);
    return INVALID_HANDLE_VALUE;
  }
  // The folder is private already; the socket itself is the user's only too.
  chmod(szPath, 0600);

  int iWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Clients can connect from the listen on, so the eventfd is made before it.
  if (iWake < 0 || listen(iListen, 8) != 0)
  {
    if (iWake >= 0) close(iWake);
    close(iListen);
    unlink(szPath);
    MarkLive(oPath, false);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }

  // From here on the object owns both descriptors and the socket file.
  return Win32Layer::RegisterHandle(new PipeObject(oPath, iListen, iWake, a_uiOutBufferSize));
}

BOOL ConnectNamedPipe(HANDLE a_hPipe, LPOVERLAPPED a_pOverlapped)
{
  if (a_pOverlapped)
  {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  PipeRef oPipe(a_hPipe);
  if (!oPipe) return FALSE;
  return oPipe->Connect();
}

BOOL DisconnectNamedPipe(HANDLE a_hPipe)
{
  PipeRef oPipe(a_hPipe);
  if (!oPipe) return FALSE;
  return oPipe->Disconnect();
}
