/*
 * Exercises the server side of named pipes, which are carried by Unix domain sockets, with plain
 * socket clients at the other end. A test creates a pipe, connects a client to the socket path
 * derived from the pipe's name, and then takes it through ConnectNamedPipe, WriteFile and
 * DisconnectNamedPipe in that order. The remaining tests cover the mapping of names, closing
 * during a wait, a client that leaves and a leftover socket file.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "Win32/Win32.h"
#include "Win32/Win32Layer.h"

namespace {

// The process id keeps test runs that go on at the same time from claiming the same pipe name.
std::string PipeName(const char* a_szTag)
{
  return std::string("\\\\.\\pipe\\VorlenTest-") + std::to_string(getpid()) + "-" + a_szTag;
}

std::string SocketPath(const std::string& a_rName)
{
  char szPath[256];
  EXPECT_TRUE(Win32Layer::GetNamedPipePath(a_rName.c_str(), szPath, sizeof(szPath)));
  return szPath;
}

// A reader of the pipe as a tool would connect to it.
int ConnectClient(const std::string& a_rName)
{
  // SOCK_SEQPACKET keeps message boundaries, so one recv returns one WriteFile even when several
  // are waiting.
  int iSocket = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un oAddress = {};
  oAddress.sun_family = AF_UNIX;
  std::string oPath = SocketPath(a_rName);
  memcpy(oAddress.sun_path, oPath.c_str(), oPath.size() + 1);
  if (connect(iSocket, reinterpret_cast<sockaddr*>(&oAddress), sizeof(oAddress)) != 0)
  {
    close(iSocket);
    return -1;
  }
  return iSocket;
}

HANDLE CreateTestPipe(const std::string& a_rName)
{
  return CreateNamedPipeA(a_rName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_MESSAGE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
}

}  // namespace

TEST(Win32Pipe, PipeNamesMapToSocketsInThePrivateRuntimeFolder)
{
  char szFolder[256];
  ASSERT_TRUE(Win32Layer::GetRuntimeFolder(szFolder, sizeof(szFolder)));
  struct stat oStat;
  ASSERT_EQ(stat(szFolder, &oStat), 0);
  // No permission bit may be set for the group or for others, so only the owner can reach the
  // sockets inside.
  EXPECT_EQ(oStat.st_mode & 077, 0u);
  EXPECT_EQ(oStat.st_uid, geteuid());

  char szPath[256];
  EXPECT_TRUE(Win32Layer::GetNamedPipePath("\\\\.\\PIPE\\stats", szPath, sizeof(szPath)));
  EXPECT_EQ(std::string(szPath), std::string(szFolder) + "/stats");
  // A name must have the local pipe prefix and a single plain part after it; a slash or ".." could
  // lead out of the runtime folder.
  for (const char* szBad : {"stats", "\\\\.\\pipe\\", "\\\\.\\pipe\\a/b", "\\\\.\\pipe\\..", "\\\\server\\pipe\\x"})
    EXPECT_FALSE(Win32Layer::GetNamedPipePath(szBad, szPath, sizeof(szPath))) << szBad;
  // 200 characters are more than the 108 bytes that a Linux socket address holds for its path.
  std::string oLong = "\\\\.\\pipe\\" + std::string(200, 'x');
  EXPECT_FALSE(Win32Layer::GetNamedPipePath(oLong.c_str(), szPath, sizeof(szPath)));

  EXPECT_EQ(CreateTestPipe("\\\\.\\pipe\\a/b"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_NAME));
}

TEST(Win32Pipe, ServesOneClientAtATimeWithWholeMessages)
{
  std::string oName = PipeName("serve");
  HANDLE hPipe = CreateTestPipe(oName);
  ASSERT_NE(hPipe, INVALID_HANDLE_VALUE);
  struct stat oStat;
  ASSERT_EQ(stat(SocketPath(oName).c_str(), &oStat), 0);
  EXPECT_EQ(oStat.st_mode & 0777, 0600u);

  // One instance: the name is taken while the pipe lives.
  EXPECT_EQ(CreateTestPipe(oName), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_BUSY));

  DWORD uiWritten = 1;
  EXPECT_FALSE(WriteFile(hPipe, "x", 1, &uiWritten, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_LISTENING));
  EXPECT_FALSE(DisconnectNamedPipe(hPipe));

  // The connection succeeds before the server accepts it, because the listening socket queues it.
  // ConnectNamedPipe then finds it waiting and returns without blocking.
  int iFirst = ConnectClient(oName);
  ASSERT_GE(iFirst, 0);
  EXPECT_TRUE(ConnectNamedPipe(hPipe, nullptr));
  EXPECT_FALSE(ConnectNamedPipe(hPipe, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_CONNECTED));

  // A second client waits in the backlog, unserved.
  int iSecond = ConnectClient(oName);
  ASSERT_GE(iSecond, 0);

  EXPECT_TRUE(WriteFile(hPipe, "hello", 5, &uiWritten, nullptr));
  EXPECT_EQ(uiWritten, 5u);
  EXPECT_TRUE(WriteFile(hPipe, "world!", 6, &uiWritten, nullptr));
  char acBuffer[64];
  EXPECT_EQ(recv(iFirst, acBuffer, sizeof(acBuffer), 0), 5);
  EXPECT_EQ(std::string(acBuffer, 5), "hello");
  EXPECT_EQ(recv(iFirst, acBuffer, sizeof(acBuffer), 0), 6);
  // A timeout of 0 only looks: nothing written so far may have reached the second client.
  pollfd oPoll = {iSecond, POLLIN, 0};
  EXPECT_EQ(poll(&oPoll, 1, 0), 0);

  // The first client leaves: the server sees it and disconnects.
  close(iFirst);
  // After the client has gone, the instance stays occupied and reports ERROR_NO_DATA until
  // DisconnectNamedPipe frees it for the next one.
  EXPECT_FALSE(ConnectNamedPipe(hPipe, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_DATA));
  EXPECT_FALSE(WriteFile(hPipe, "x", 1, &uiWritten, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_DATA));
  EXPECT_TRUE(DisconnectNamedPipe(hPipe));

  EXPECT_TRUE(ConnectNamedPipe(hPipe, nullptr));
  EXPECT_TRUE(WriteFile(hPipe, "next", 4, &uiWritten, nullptr));
  EXPECT_EQ(recv(iSecond, acBuffer, sizeof(acBuffer), 0), 4);

  // Closing the pipe ends the client's connection and frees the name.
  EXPECT_TRUE(CloseHandle(hPipe));
  // A result of 0 is the orderly end of the connection, not an empty message.
  EXPECT_EQ(recv(iSecond, acBuffer, sizeof(acBuffer), 0), 0);
  close(iSecond);
  EXPECT_NE(stat(SocketPath(oName).c_str(), &oStat), 0);
  EXPECT_EQ(ConnectClient(oName), -1);
}

TEST(Win32Pipe, ClosingThePipeReleasesABlockedWait)
{
  std::string oName = PipeName("close");
  HANDLE hPipe = CreateTestPipe(oName);
  ASSERT_NE(hPipe, INVALID_HANDLE_VALUE);
  std::atomic<bool> bReturned{false};
  DWORD uiError = 0;
  std::thread oServer([&] {
    EXPECT_FALSE(ConnectNamedPipe(hPipe, nullptr));
    // The last error belongs to the calling thread, so it must be read here; the main thread looks
    // at the copy only after the join.
    uiError = GetLastError();
    bReturned = true;
  });
  // Gives the server thread time to enter its wait, so that the close below meets a blocked call.
  Sleep(30);
  EXPECT_FALSE(bReturned);
  CloseHandle(hPipe);
  oServer.join();
  EXPECT_EQ(uiError, DWORD(ERROR_INVALID_HANDLE));

  // The same name can be served again at once.
  HANDLE hAgain = CreateTestPipe(oName);
  EXPECT_NE(hAgain, INVALID_HANDLE_VALUE);
  CloseHandle(hAgain);
}

TEST(Win32Pipe, AClientThatLeavesMidWriteFailsTheWriteWithoutASignal)
{
  std::string oName = PipeName("midwrite");
  HANDLE hPipe = CreateTestPipe(oName);
  ASSERT_NE(hPipe, INVALID_HANDLE_VALUE);
  int iClient = ConnectClient(oName);
  ASSERT_TRUE(ConnectNamedPipe(hPipe, nullptr));

  // Large messages the client never reads: the writes block until it leaves.
  std::string oBlock(256 * 1024, 'b');
  std::thread oLeaver([&] {
    Sleep(50);
    close(iClient);
  });
  DWORD uiWritten = 0;
  BOOL bResult = TRUE;
  // 200 messages of 256 KiB are 50 MiB, far more than socket buffers usually hold, so the loop is
  // expected to block. It stops at the first failure, which keeps that error for the check below.
  // An unhandled SIGPIPE would end the whole test process here.
  for (int i = 0; i < 200 && bResult; i++) bResult = WriteFile(hPipe, oBlock.data(), DWORD(oBlock.size()), &uiWritten, nullptr);
  oLeaver.join();
  EXPECT_FALSE(bResult);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_DATA));
  EXPECT_TRUE(DisconnectNamedPipe(hPipe));
  CloseHandle(hPipe);
}

TEST(Win32Pipe, AStaleSocketFileIsReplaced)
{
  std::string oName = PipeName("stale");
  std::string oPath = SocketPath(oName);
  // A socket left behind by a server that has gone.
  int iOld = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un oAddress = {};
  oAddress.sun_family = AF_UNIX;
  memcpy(oAddress.sun_path, oPath.c_str(), oPath.size() + 1);
  ASSERT_EQ(bind(iOld, reinterpret_cast<sockaddr*>(&oAddress), sizeof(oAddress)), 0);
  // Closing a bound socket leaves its file in place, and a new bind to that path fails until the
  // file is removed.
  close(iOld);

  HANDLE hPipe = CreateTestPipe(oName);
  ASSERT_NE(hPipe, INVALID_HANDLE_VALUE);
  int iClient = ConnectClient(oName);
  EXPECT_GE(iClient, 0);
  EXPECT_TRUE(ConnectNamedPipe(hPipe, nullptr));
  close(iClient);
  CloseHandle(hPipe);
}
