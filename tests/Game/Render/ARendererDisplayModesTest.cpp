// The game's display modes come from the display it runs on: pastrel on an
// X server of an unusual size opens a display of that size when the
// options ask for it. Needs Xvfb; skipped without it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../GameTestSupport.h"
#include "support/TTempFolder.h"

namespace {

// An X server of 1366 x 700 on a free display; its number, or -1.
class TXServer
{
public:
  TXServer()
  {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int aiPipe[2];
    if (pipe(aiPipe) != 0) return;
    m_iPid = fork();
    if (m_iPid == 0)
    {
      close(aiPipe[0]);
      const int iNull = open("/dev/null", O_WRONLY);
      dup2(iNull, STDOUT_FILENO);
      dup2(iNull, STDERR_FILENO);
      const std::string oFd = std::to_string(aiPipe[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", oFd.c_str(), "-screen", "0", "1366x700x24", "-nolisten", "tcp", (char*)nullptr);
      _exit(127);
    }
    close(aiPipe[1]);
    if (m_iPid > 0) m_iDisplay = ReadDisplay(aiPipe[0]);
    close(aiPipe[0]);
  }
  ~TXServer()
  {
    if (m_iPid <= 0) return;
    kill(m_iPid, SIGTERM);
    waitpid(m_iPid, nullptr, 0);
  }
  int Display() const { return m_iDisplay; }

private:
  // The server writes its number and then, apart, the line end; it stops
  // when the line end finds the reading end closed, so the whole line is
  // read. -1 when the server ends or stays silent.
  static int ReadDisplay(int a_iReadEnd)
  {
    std::string oLine;
    const auto oDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (oLine.find('\n') == std::string::npos)
    {
      const auto iLeft = std::chrono::duration_cast<std::chrono::milliseconds>(oDeadline - std::chrono::steady_clock::now()).count();
      if (iLeft <= 0) return -1;
      pollfd oPoll = {a_iReadEnd, POLLIN, 0};
      if (poll(&oPoll, 1, int(iLeft)) <= 0) continue;
      char aBuffer[16];
      const ssize_t iRead = read(a_iReadEnd, aBuffer, sizeof(aBuffer));
      if (iRead < 0 && errno == EINTR) continue;
      if (iRead <= 0) return -1;
      oLine.append(aBuffer, size_t(iRead));
    }
    return atoi(oLine.c_str());
  }

  pid_t m_iPid = -1;
  int m_iDisplay = -1;
};

TEST(ARendererDisplayModesTest, TheDisplaysOwnModeIsOffered)
{
  testsupport::TTempFolder oFolder;
  TXServer oServer;
  if (oServer.Display() < 0) GTEST_SKIP() << "no X server to run on";

  const std::string oHere = oFolder.Path();
  // The run-time folder must be private, else the program's lock falls back
  // to the one shared folder of the user.
  mkdir("runtime", 0700);
  std::filesystem::create_directories("config/pastrel");
  std::ofstream("config/pastrel/registry.txt")
      << "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n\"Width\"=dword:00000556\n\"Height\"=dword:000002bc\n";

  std::vector<std::string> aEnvironment = gametest::OwnFolderEnvironment(oHere);
  aEnvironment.insert(aEnvironment.end(), {"DISPLAY=:" + std::to_string(oServer.Display()), "SDL_VIDEODRIVER=x11", "PASTREL_CLOSE_AFTER_FRAMES=3"});
  const gametest::ChildResult oResult = gametest::RunProgram(PASTREL_EXECUTABLE, {"-windowed", "-noassertdialog"}, aEnvironment);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  const std::string oLog = gametest::ReadLogFile();
  EXPECT_NE(oLog.find("  Width=1366"), std::string::npos) << oLog;
  EXPECT_NE(oLog.find("  Height=700"), std::string::npos) << oLog;
}

}  // namespace
