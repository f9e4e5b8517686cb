/*
 * Runs T2NamedPipeServer against real clients, which connect through the Unix socket that stands
 * behind the pipe name. The fixture gives each test its own name and helpers to connect, receive
 * one message within a time limit, and wait for a condition. The server works on its own thread,
 * so state that a test shares with it is either locked or left alone while it runs. Stream buffers
 * and callback data are declared before the server, because it keeps using them until it stops.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "support/TAssertCounter.h"
#include "Vorlen/T2NamedPipeServer.h"
#include "Win32/Win32Layer.h"

using namespace Vorlen;

namespace {

// A steady clock cannot be set back or forward, so the measured intervals do not depend on changes
// to the system time.
typedef std::chrono::steady_clock Clock;

// Collects the debug output for the test's pipe name.
struct OutputCapture
{
  // Registers this object's address with a process-wide sink. The destructor has to clear it, or
  // later output would reach a dead object. It clears the sink and does not restore an earlier
  // one, so captures must not overlap.
  explicit OutputCapture(const std::string& a_rName) : oName(a_rName) { Win32Layer::SetDebugOutputSink(&Sink, this); }
  ~OutputCapture() { Win32Layer::SetDebugOutputSink(nullptr, nullptr); }

  static void Sink(const char* a_szText, void* a_pUser)
  {
    OutputCapture* pSelf = static_cast<OutputCapture*>(a_pUser);
    // Output can arrive from the server thread while the test counts lines.
    std::lock_guard<std::mutex> oLock(pSelf->oMutex);
    // Both quotes are part of the search, so a name that ends in -1 does not also match the output
    // of one that ends in -11.
    if (strstr(a_szText, ("'" + pSelf->oName + "'").c_str())) pSelf->oLines.push_back(a_szText);
  }

  int Count(const char* a_szStart)
  {
    std::lock_guard<std::mutex> oLock(oMutex);
    int iCount = 0;
    for (const std::string& rLine : oLines)
      if (rLine.rfind(a_szStart, 0) == 0) iCount++;
    // rfind with position 0 can match only at the start of the line, which makes the test above a
    // prefix check.
    return iCount;
  }

  std::string oName;
  std::mutex oMutex;
  std::vector<std::string> oLines;
};

struct PipeServerFixture : ::testing::Test
{
  void SetUp() override
  {
    // The process id separates test programs that run at the same time, and the counter separates
    // the tests within one process.
    static int s_iCounter = 0;
    oName = "VorlenServerTest-" + std::to_string(getpid()) + "-" + std::to_string(++s_iCounter);
  }

  // Translates the pipe name to its socket path and connects. Returns -1 on failure; otherwise the
  // caller owns the socket and must close it.
  int Connect()
  {
    char szPath[256];
    EXPECT_TRUE(Win32Layer::GetNamedPipePath(("\\\\.\\pipe\\" + oName).c_str(), szPath, sizeof(szPath)));
    // SOCK_SEQPACKET keeps message boundaries, so each recv returns data from a single message and
    // never two joined together.
    int iSocket = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un oAddress = {};
    oAddress.sun_family = AF_UNIX;
    strcpy(oAddress.sun_path, szPath);
    if (connect(iSocket, reinterpret_cast<sockaddr*>(&oAddress), sizeof(oAddress)) != 0)
    {
      close(iSocket);
      return -1;
    }
    return iSocket;
  }

  // One message, or "<none>" when none comes within the time.
  static std::string Receive(int a_iSocket, int a_iMilliseconds = 3000)
  {
    pollfd oPoll = {a_iSocket, POLLIN, 0};
    // A timeout gives 0 and a failed poll a negative value; both count as no message.
    if (poll(&oPoll, 1, a_iMilliseconds) <= 0) return "<none>";
    // One mebibyte. A message longer than the buffer would be cut off; the largest stream here has
    // 192 * 1024 = 196608 bytes.
    std::vector<char> oBuffer(1 << 20);
    ssize_t iSize = recv(a_iSocket, oBuffer.data(), oBuffer.size(), 0);
    // A connection closed by the server reads as size 0 and yields an empty string, which differs
    // from both marker texts.
    return iSize < 0 ? "<error>" : std::string(oBuffer.data(), size_t(iSize));
  }

  static bool WaitFor(const std::function<bool()>& a_fnCondition)
  {
    // Up to 3000 tries with a sleep of at least a millisecond after each, so it gives up after
    // about three seconds or somewhat more.
    for (int i = 0; i < 3000; i++)
    {
      if (a_fnCondition()) return true;
      Sleep(1);
    }
    return false;
  }

  std::string oName;
};

}  // namespace

TEST_F(PipeServerFixture, AClientGetsTheStreamOncePerInterval)
{
  // The callback numbers each pass and notes when it ran.
  struct Passes
  {
    // The callback adds times on the server thread while the test reads them.
    std::mutex oMutex;
    std::vector<Clock::time_point> oTimes;
    char szText[16];
  } oPasses;
  OutputCapture oOutput(oName);
  T2NamedPipeServer oServer;
  oServer.SetUserData(&oPasses);
  oServer.SetMemoryStreamUpdateCallback([](void*& a_rpStream, TUINT32& a_ruiSize, void* a_pUserData) {
    Passes* pPasses = static_cast<Passes*>(a_pUserData);
    std::lock_guard<std::mutex> oLock(pPasses->oMutex);
    pPasses->oTimes.push_back(Clock::now());
    // snprintf returns the length without the terminating null, 6 for "pass 1", so the client
    // receives exactly the text compared below.
    a_ruiSize = TUINT32(snprintf(pPasses->szText, sizeof(pPasses->szText), "pass %zu", pPasses->oTimes.size()));
    // The server reads the text after the callback has returned, so it must live in the shared
    // struct and not on the callback's stack.
    a_rpStream = pPasses->szText;
  });
  ASSERT_TRUE(oServer.Start(oName.c_str(), 40, 4096, 0));
  EXPECT_EQ(oOutput.Count("Started named pipe"), 1);
  EXPECT_FALSE(oServer.HasConnectedClient());

  int iClient = Connect();
  ASSERT_GE(iClient, 0);
  // The numbers start at 1 although the server was running before the client came: no pass is made
  // while nobody is connected.
  for (int i = 1; i <= 5; i++) EXPECT_EQ(Receive(iClient), "pass " + std::to_string(i));
  {
    std::lock_guard<std::mutex> oLock(oPasses.oMutex);
    for (size_t i = 1; i < oPasses.oTimes.size(); i++)
      EXPECT_GE(oPasses.oTimes[i] - oPasses.oTimes[i - 1], std::chrono::milliseconds(39));
  }
  EXPECT_TRUE(oServer.HasConnectedClient());
  EXPECT_EQ(oOutput.Count("A client has connected to the '"), 1);

  close(iClient);
  // The server notices the closed socket on its own thread some time later, so the test has to
  // wait before it checks the output.
  EXPECT_TRUE(WaitFor([&] { return !oServer.HasConnectedClient(); }));
  EXPECT_EQ(oOutput.Count("A client has disconnected from the '"), 1);
  oServer.Stop();
}

TEST_F(PipeServerFixture, TheNextClientIsServedAfterTheFirstLeaves)
{
  OutputCapture oOutput(oName);
  char acStream[] = "abc";
  T2NamedPipeServer oServer;
  // The size leaves out the terminating null of the array, so the client sees three bytes.
  oServer.SetMemoryStream(acStream, 3);
  ASSERT_TRUE(oServer.Start(oName.c_str(), 10, 4096, 0));
  int iFirst = Connect();
  EXPECT_EQ(Receive(iFirst), "abc");
  // Connecting succeeds while the first client is still being served. This one waits in the queue
  // and gets nothing for 100 ms, ten intervals of the server.
  int iSecond = Connect();
  ASSERT_GE(iSecond, 0);
  EXPECT_EQ(Receive(iSecond, 100), "<none>");
  close(iFirst);
  EXPECT_EQ(Receive(iSecond), "abc");
  // Two connections but one departure, as the second client is still there.
  EXPECT_EQ(oOutput.Count("A client has connected to the '"), 2);
  EXPECT_EQ(oOutput.Count("A client has disconnected from the '"), 1);
  close(iSecond);
}

TEST_F(PipeServerFixture, WithoutAStreamAClientGetsNothingButIsSeen)
{
  OutputCapture oOutput(oName);
  T2NamedPipeServer oServer;
  ASSERT_TRUE(oServer.Start(oName.c_str(), 5, 4096, 0));
  int iClient = Connect();
  EXPECT_TRUE(WaitFor([&] { return oServer.HasConnectedClient(); }));
  // Twenty intervals of 5 ms pass without a message, yet the connection is noticed and reported.
  EXPECT_EQ(Receive(iClient, 100), "<none>");
  EXPECT_EQ(oOutput.Count("A client has connected to the '"), 1);
  close(iClient);
}

TEST_F(PipeServerFixture, TheUpdateCallbackRefreshesTheStreamOnTheServerThread)
{
  struct State
  {
    // Needs no lock: once the server has started, only the callback touches this struct.
    int iPasses = 0;
    char szText[16];
  } oState;
  T2NamedPipeServer oServer;
  oServer.SetUserData(&oState);
  oServer.SetMemoryStreamUpdateCallback([](void*& a_rpStream, TUINT32& a_ruiSize, void* a_pUserData) {
    State* pState = static_cast<State*>(a_pUserData);
    a_ruiSize = TUINT32(snprintf(pState->szText, sizeof(pState->szText), "pass %d", ++pState->iPasses));
    a_rpStream = pState->szText;
  });
  ASSERT_TRUE(oServer.Start(oName.c_str(), 5, 4096, 0));
  int iClient = Connect();
  EXPECT_EQ(Receive(iClient), "pass 1");
  EXPECT_EQ(Receive(iClient), "pass 2");
  oServer.Stop();
  close(iClient);
}

TEST_F(PipeServerFixture, StopIsPromptAndTheNameCanBeServedAgain)
{
  char acStream[] = "again";
  T2NamedPipeServer oServer;
  oServer.SetMemoryStream(acStream, 5);

  // Waiting for a client.
  ASSERT_TRUE(oServer.Start(oName.c_str(), 10000, 4096, 0));
  // Gives the server thread time to reach its wait for a client, so that Stop has to interrupt
  // that wait.
  Sleep(20);
  Clock::time_point oStart = Clock::now();
  oServer.Stop();
  // The interval is 10000 ms. A Stop that waited for it to run out would miss this limit by far.
  EXPECT_LT(Clock::now() - oStart, std::chrono::milliseconds(500));
  EXPECT_FALSE(oServer.IsStarted());

  // Sleeping between passes, with a client.
  ASSERT_TRUE(oServer.Start(oName.c_str(), 10000, 4096, 0));
  int iClient = Connect();
  // Once the message is here, the pass has been written and the server is about to sleep for ten
  // seconds, the state that Stop must end now.
  EXPECT_EQ(Receive(iClient), "again");
  oStart = Clock::now();
  oServer.Stop();
  EXPECT_LT(Clock::now() - oStart, std::chrono::milliseconds(500));
  EXPECT_FALSE(oServer.HasConnectedClient());
  close(iClient);

  ASSERT_TRUE(oServer.Start(oName.c_str(), 10, 4096, 0));
  iClient = Connect();
  EXPECT_EQ(Receive(iClient), "again");
  close(iClient);
}

TEST_F(PipeServerFixture, StopEndsAWriteBlockedOnAClientThatDoesNotRead)
{
  // Large messages, sent without a pause and never read, fill the socket's queue quickly.
  std::vector<char> oStream(128 * 1024, 'x');
  T2NamedPipeServer oServer;
  oServer.SetMemoryStream(oStream.data(), TUINT32(oStream.size()));
  ASSERT_TRUE(oServer.Start(oName.c_str(), 0, 4096, 0));
  int iClient = Connect();
  EXPECT_TRUE(WaitFor([&] { return oServer.HasConnectedClient(); }));
  Sleep(50);  // the queue fills and the writes block
  Clock::time_point oStart = Clock::now();
  oServer.Stop();
  EXPECT_LT(Clock::now() - oStart, std::chrono::milliseconds(500));
  close(iClient);
}

TEST_F(PipeServerFixture, AClientLeavingMidWriteDoesNotStopTheServer)
{
  OutputCapture oOutput(oName);
  std::vector<char> oStream(192 * 1024, 'y');
  T2NamedPipeServer oServer;
  oServer.SetMemoryStream(oStream.data(), TUINT32(oStream.size()));
  ASSERT_TRUE(oServer.Start(oName.c_str(), 0, 4096, 0));
  for (int i = 0; i < 3; i++)
  {
    int iClient = Connect();
    ASSERT_GE(iClient, 0);
    // Read part of one message, then leave while the server is writing.
    char acPart[100];
    pollfd oPoll = {iClient, POLLIN, 0};
    ASSERT_EQ(poll(&oPoll, 1, 3000), 1);
    // Takes 100 bytes of a 196608-byte message; a packet socket drops the rest of it. Further
    // messages may be waiting or being written when the client leaves.
    EXPECT_EQ(recv(iClient, acPart, sizeof(acPart), 0), ssize_t(sizeof(acPart)));
    close(iClient);
    // Waits for this departure before the next client connects, so the count of i + 1 belongs to
    // this round.
    EXPECT_TRUE(WaitFor([&] { return oOutput.Count("A client has disconnected from the '") == i + 1; }));
  }
  int iLast = Connect();
  // A message of full size shows that the interrupted writes left neither the stream nor the
  // server damaged.
  EXPECT_EQ(Receive(iLast).size(), oStream.size());
  close(iLast);
}

TEST_F(PipeServerFixture, StartRefusesWhatItCannotServe)
{
  testsupport::TAssertCounter oCounter;
  T2NamedPipeServer oServer;
  EXPECT_FALSE(oServer.Start(nullptr, 10, 4096, 0));
  EXPECT_TRUE(oCounter.Saw("TNULL != a_szName"));
  // Here the name gets past the null check, and it is the creation of the pipe that fails. The
  // server must not count as started afterwards.
  EXPECT_FALSE(oServer.Start("bad/name", 10, 4096, 0));
  EXPECT_TRUE(oCounter.Saw("INVALID_HANDLE_VALUE != m_hPipe"));
  EXPECT_FALSE(oServer.IsStarted());

  ASSERT_TRUE(oServer.Start(oName.c_str(), 10, 4096, 0));
  // A second Start is refused and must leave the running server as it is, which the check on
  // IsStarted() confirms.
  EXPECT_FALSE(oServer.Start(oName.c_str(), 10, 4096, 0));
  EXPECT_TRUE(oCounter.Saw("TFALSE == m_bStarted"));
  EXPECT_TRUE(oServer.IsStarted());

  // A copy takes the settings, not the running thread.
  T2NamedPipeServer oCopy;
  oCopy = oServer;
  EXPECT_FALSE(oCopy.IsStarted());
}
