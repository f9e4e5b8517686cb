/*
 * Checks that opening a path reaches regular files only, first through the open functions
 * themselves and then through the callers above them: CreateFileA, the registry file, the profile
 * reader and LoadLibraryA. One table of odd things to find at a path drives the first two tests,
 * each entry making its object and naming the errno expected. Relative names are used throughout,
 * so the current directory has to be the temporary folder. An alarm set before each test and
 * cleared after it ends the program if an open or read never returns.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/TNoticeRecord.h"
#include "support/TTempFolder.h"
#include "Win32/Win32File.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32Registry.h"
#include "Win32/Win32RegularFile.h"
#include "Win32/Win32Window.h"

using testsupport::TTempFolder;

namespace {

// What may lie where a file is expected. A pipe with no writer would block
// an ordinary open for good; a link to /dev/zero never ends a read.
struct NotAFile
{
  const char* szKind;
  // Makes the object at the given path, which must be free, and returns whether that worked.
  std::function<bool(const std::string&)> fnMake;
  // Besides being the expected errno, EISDIR marks the folder case, which the settings test treats
  // apart.
  int iErrno;
};

// The table is built once and stays in place, so an entry's distance from data() can serve as its
// index.
const std::vector<NotAFile>& NotAFileCases()
{
  static const std::vector<NotAFile> s_aCases = {
      {"a pipe", [](const std::string& a_rPath) { return mkfifo(a_rPath.c_str(), 0600) == 0; }, EACCES},
      {"a folder", [](const std::string& a_rPath) { return mkdir(a_rPath.c_str(), 0700) == 0; }, EISDIR},
      {"a link to /dev/zero", [](const std::string& a_rPath) { return symlink("/dev/zero", a_rPath.c_str()) == 0; }, EACCES},
  };
  return s_aCases;
}

// A hang ends the program rather than the run's time limit.
class Win32RegularFile : public testing::Test
{
protected:
  void SetUp() override { alarm(60); }
  void TearDown() override { alarm(0); }

  TTempFolder m_oFolder;
};

}  // namespace

TEST_F(Win32RegularFile, OnlyARegularFileOpensAndNothingElseIsWaitedOn)
{
  for (const NotAFile& rCase : NotAFileCases())
  {
    SCOPED_TRACE(rCase.szKind);
    // Gives odd_0, odd_1 and odd_2, so each object has a name of its own.
    const std::string oName = std::string("odd_") + std::to_string(&rCase - NotAFileCases().data());
    ASSERT_TRUE(rCase.fnMake(oName));
    errno = 0;
    EXPECT_EQ(Win32Layer::OpenRegularFile(oName.c_str(), O_RDONLY), -1);
    EXPECT_EQ(errno, rCase.iErrno);
    EXPECT_EQ(Win32Layer::OpenRegularFile(oName.c_str(), O_WRONLY | O_CREAT | O_TRUNC), -1);
    EXPECT_EQ(Win32Layer::OpenRegularStream(oName.c_str(), "rb"), nullptr);
    EXPECT_EQ(Win32Layer::OpenRegularStream(oName.c_str(), "wb"), nullptr);
    EXPECT_EQ(Win32Layer::OpenRegularStream(oName.c_str(), "a"), nullptr);
    EXPECT_FALSE(Win32Layer::IsRegularFile(oName.c_str()));
    // The engine's file layer goes the same way.
    EXPECT_EQ(CreateFileA(oName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    // The errno tells a folder from the rest, but here all three kinds end in the same error.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  }

  // A regular file (through a link too) opens, blocking as usual; a missing
  // one is created for writing and missing for reading.
  TTempFolder::WriteFile("plain.txt", "words");
  ASSERT_EQ(symlink("plain.txt", "link.txt"), 0);
  const int iFile = Win32Layer::OpenRegularFile("link.txt", O_RDONLY);
  ASSERT_GE(iFile, 0);
  // Had the open used O_NONBLOCK to avoid waiting on a pipe, the flag must not stay on the
  // descriptor handed out.
  EXPECT_EQ(fcntl(iFile, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(iFile, F_GETFD) & FD_CLOEXEC, 0);
  close(iFile);
  FILE* pFile = Win32Layer::OpenRegularStream("plain.txt", "rb");
  ASSERT_NE(pFile, nullptr);
  std::string oText;
  EXPECT_TRUE(Win32Layer::ReadWholeStream(pFile, oText));
  fclose(pFile);
  EXPECT_EQ(oText, "words");
  errno = 0;
  EXPECT_EQ(Win32Layer::OpenRegularStream("missing.txt", "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  pFile = Win32Layer::OpenRegularStream("new.txt", "wb");
  ASSERT_NE(pFile, nullptr);
  fputs("fresh", pFile);
  fclose(pFile);
  EXPECT_EQ(TTempFolder::ReadFile("new.txt"), "fresh");
  // The x asks for a file that does not exist yet, and new.txt was written just above.
  EXPECT_EQ(Win32Layer::OpenRegularStream("new.txt", "wbx"), nullptr);
}

// It reads as missing, and a line says so once (however often it is read).
TEST_F(Win32RegularFile, ASettingsFileThatIsNoRegularFileReadsAsMissing)
{
  const char* const szKey = "Software\\Qorvant\\Pastrel";
  const std::string oFile = m_oFolder.Path() + "/registry.txt";
  testsupport::TNoticeRecord oNotices;
  Win32Layer::SetRegistryFile(oFile.c_str());
  for (const NotAFile& rCase : NotAFileCases())
  {
    SCOPED_TRACE(rCase.szKind);
    ASSERT_TRUE(rCase.fnMake(oFile));
    const std::string oWhat = rCase.iErrno == EISDIR ? ": a folder, not a file; read as empty" : ": a pipe, a socket or a device, not a file; read as empty";
    // The pipe and the link produce the same text and the record spans all cases, so the counts
    // before each case are taken and one more is expected after it.
    const int iRegistryLines = oNotices.Count("[registry] " + oFile + oWhat);
    const int iProfileLines = oNotices.Count("[profile] " + oFile + oWhat);
    HKEY hKey = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, szKey, 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, szKey, 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    // The profile reader alike: the default comes back.
    char szValue[16] = {};
    EXPECT_EQ(GetPrivateProfileStringA("Section", "Key", "none", szValue, sizeof(szValue), oFile.c_str()), 4u);
    EXPECT_STREQ(szValue, "none");
    GetPrivateProfileStringA("Section", "Key", "none", szValue, sizeof(szValue), oFile.c_str());
    EXPECT_EQ(oNotices.Count("[registry] " + oFile + oWhat), iRegistryLines + 1) << oNotices.Text();
    EXPECT_EQ(oNotices.Count("[profile] " + oFile + oWhat), iProfileLines + 1) << oNotices.Text();
    // Settings written then replace a pipe or a link with a regular file.
    const DWORD uiWidth = 640;
    const LSTATUS iCreated = RegCreateKeyExA(HKEY_CURRENT_USER, szKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr);
    if (rCase.iErrno == EISDIR)
    {
      // A folder is not replaced by a file, so the change fails; the folder is removed by hand to
      // free the path for the next case.
      EXPECT_NE(iCreated, ERROR_SUCCESS);
      rmdir(oFile.c_str());
      continue;
    }
    ASSERT_EQ(iCreated, ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(hKey, "Width", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&uiWidth), 4), ERROR_SUCCESS);
    RegCloseKey(hKey);
    // Shows that the settings went into a new file and not through the link into /dev/zero.
    EXPECT_TRUE(Win32Layer::IsRegularFile(oFile.c_str()));
    unlink(oFile.c_str());
  }
  Win32Layer::SetRegistryFile(nullptr);
}

TEST_F(Win32RegularFile, APipeNamedAsAModuleIsRefused)
{
  TTempFolder::MakeFolder("Mods");
  ASSERT_EQ(mkfifo("Mods/x.so", 0600), 0);
  // The two errors tell a module that is there but refused from one that is not there at all.
  EXPECT_EQ(LoadLibraryA("Mods\\x.so"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(LoadLibraryA("Mods\\missing.so"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}
