#include "Vorlen/T2NamedPipeServer.h"

#include <cstdio>

#include "Vorlen/TDebug.h"

namespace Vorlen {

void T2NamedPipeServerThread::Main()
{
  T2NamedPipeServer* pServer = m_pServer;
  while (!IsStopRequested())
  {
    BOOL bConnected = ConnectNamedPipe(pServer->m_hPipe, NULL);
    DWORD uiError = bConnected ? ERROR_SUCCESS : GetLastError();
    // Stop closes the pipe to end a wait here: that is no failure.
    if (IsStopRequested()) break;

    if (bConnected || uiError == ERROR_PIPE_CONNECTED)
    {
      pServer->Serve();
    }
    else if (uiError == ERROR_NO_DATA)
    {
      DisconnectNamedPipe(pServer->m_hPipe);
      TDebug_FinalPrintf("A client has disconnected from the '%s' named pipe\n", pServer->m_szName);
      pServer->m_bConnected.store(TFALSE, std::memory_order_release);
    }
    else
    {
      TASSERT_MSG(TFALSE, "Failed ConnectNamedPipe");
    }

    WaitForStop(pServer->m_uiInterval);
  }
}

T2NamedPipeServer::T2NamedPipeServer()
    : m_pThread(TNULL),
      m_pUserData(TNULL),
      m_szName(TNULL),
      m_pUpdateCallback(TNULL),
      m_uiInterval(0),
      m_pStream(TNULL),
      m_uiStreamSize(0),
      m_hPipe(INVALID_HANDLE_VALUE),
      m_bConnected(TFALSE),
      m_bStarted(TFALSE)
{
}

T2NamedPipeServer& T2NamedPipeServer::operator=(const T2NamedPipeServer& a_rOther)
{
  // The thread and the pipe belong to one server: sharing them would end
  // them twice.
  m_pUserData = a_rOther.m_pUserData;
  m_szName = a_rOther.m_szName;
  m_pUpdateCallback = a_rOther.m_pUpdateCallback;
  m_uiInterval = a_rOther.m_uiInterval;
  m_pStream = a_rOther.m_pStream;
  m_uiStreamSize = a_rOther.m_uiStreamSize;
  return *this;
}

TBOOL T2NamedPipeServer::Start(const char* a_szName, TUINT32 a_uiInterval, TUINT32 a_uiOutBufferSize, TUINT32 a_uiInBufferSize)
{
  if (!TVERIFY(TNULL != a_szName)) return TFALSE;
  // A second thread would serve the same fields.
  if (!TVERIFY(TFALSE == m_bStarted)) return TFALSE;

  m_uiInterval = a_uiInterval;
  m_szName = a_szName;

  char szPipeName[256];
  snprintf(szPipeName, sizeof(szPipeName), "\\\\.\\pipe\\%s", a_szName);
  m_hPipe = CreateNamedPipeA(szPipeName, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_MESSAGE | PIPE_WAIT, 1, a_uiOutBufferSize,
                             a_uiInBufferSize, 0, NULL);
  // Without a pipe the thread would only fail each pass.
  if (!TVERIFY(INVALID_HANDLE_VALUE != m_hPipe)) return TFALSE;

  m_pThread = new T2NamedPipeServerThread(this);
  m_bStarted = m_pThread->Create(0, THREAD_PRIORITY_LOWEST, 0);
  if (m_bStarted) TDebug_FinalPrintf("Started named pipe '%s'\n", a_szName);
  TASSERT(TTRUE == m_bStarted);

  if (!m_bStarted)
  {
    delete m_pThread;
    m_pThread = TNULL;
    CloseHandle(m_hPipe);
    m_hPipe = INVALID_HANDLE_VALUE;
  }
  return m_bStarted;
}

void T2NamedPipeServer::Stop()
{
  if (!m_bStarted || !m_pThread) return;

  // The thread is told to stop, then closing the pipe ends a wait for a
  // client or a blocked write; the thread holds no lock when it ends.
  m_pThread->RequestStop();
  CloseHandle(m_hPipe);
  m_pThread->Destroy();
  delete m_pThread;
  m_pThread = TNULL;
  m_hPipe = INVALID_HANDLE_VALUE;
  m_bConnected.store(TFALSE, std::memory_order_release);
  m_bStarted = TFALSE;
}

void T2NamedPipeServer::Serve()
{
  if (!m_bConnected.load(std::memory_order_acquire))
  {
    TDebug_FinalPrintf("A client has connected to the '%s' named pipe\n", m_szName);
    m_bConnected.store(TTRUE, std::memory_order_release);
  }

  if (m_pUpdateCallback) m_pUpdateCallback(m_pStream, m_uiStreamSize, m_pUserData);

  if (m_pStream && m_uiStreamSize != 0)
  {
    // A failed write shows as the client's leaving on the next pass.
    DWORD uiWritten = 0;
    WriteFile(m_hPipe, m_pStream, m_uiStreamSize, &uiWritten, NULL);
  }
}

}  // namespace Vorlen
