// Publishes one block of memory to one reader over the named pipe
// "\\.\pipe\<name>": a thread of its own waits for a client and writes the
// whole block to it as one message per interval until it leaves, then waits
// for the next client.
#pragma once

#include <atomic>

#include "Thread/TThread.h"
#include "Win32/Win32.h"

namespace Vorlen {

class T2NamedPipeServer;

class T2NamedPipeServerThread : public TThread
{
public:
  explicit T2NamedPipeServerThread(T2NamedPipeServer* a_pServer) : m_pServer(a_pServer) {}

  // The server loop, until a stop is requested.
  void Main() override;

private:
  T2NamedPipeServer* m_pServer;
};

class T2NamedPipeServer
{
public:
  // Called on the server thread before each write; may replace the stream.
  typedef void (*t_UpdateCallback)(void*& a_rpStream, TUINT32& a_ruiSize, void* a_pUserData);

  T2NamedPipeServer();
  ~T2NamedPipeServer() { Stop(); }
  T2NamedPipeServer(const T2NamedPipeServer&) = delete;
  // Copies the settings (name, interval, stream, callback, user data); the
  // target keeps its own thread and pipe.
  T2NamedPipeServer& operator=(const T2NamedPipeServer& a_rOther);

  // The name is not copied: it must outlive the server. False when the pipe
  // or the thread could not be made.
  TBOOL Start(const char* a_szName, TUINT32 a_uiInterval, TUINT32 a_uiOutBufferSize, TUINT32 a_uiInBufferSize);
  // Stops the thread and closes the pipe; a later Start may use the name again.
  void Stop();

  // Set before Start, or refresh from the update callback only.
  void SetMemoryStream(void* a_pStream, TUINT32 a_uiSize)
  {
    m_pStream = a_pStream;
    m_uiStreamSize = a_uiSize;
  }
  void SetMemoryStreamUpdateCallback(t_UpdateCallback a_pCallback) { m_pUpdateCallback = a_pCallback; }
  void SetUserData(void* a_pUserData) { m_pUserData = a_pUserData; }

  TBOOL HasConnectedClient() const { return m_bConnected.load(std::memory_order_acquire); }
  TBOOL IsStarted() const { return m_bStarted; }

private:
  friend class T2NamedPipeServerThread;

  // One pass with a connected client.
  void Serve();

  T2NamedPipeServerThread* m_pThread;
  void* m_pUserData;
  const char* m_szName;
  t_UpdateCallback m_pUpdateCallback;
  TUINT32 m_uiInterval;
  void* m_pStream;
  TUINT32 m_uiStreamSize;
  HANDLE m_hPipe;
  std::atomic<TBOOL> m_bConnected;
  TBOOL m_bStarted;
};

}  // namespace Vorlen
