/*
 * Runs the Win32 file, search, folder and console calls against a real POSIX file system and
 * standard output. The fixture creates one small tree with names of mixed case, and the tests
 * reach it through other spellings, then check the outcome with the TTempFolder helpers or with
 * stat. Paths are relative, so the tests rely on the temporary folder being the current one. Error
 * codes come from GetLastError, which has to be read before another call can replace the code.
 * Wildcard matching, the current folder and the console have tests of their own without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/TStdoutCapture.h"
#include "support/TTempFolder.h"
#include "Win32/Win32Console.h"
#include "Win32/Win32File.h"

using testsupport::TTempFolder;

namespace {

// Fixes the sharing mode, security and flags, so that the tests vary only the name, the rights and
// the disposition. The caller owns the returned handle and must close it.
HANDLE Open(const char* a_szName, DWORD a_uiAccess, DWORD a_uiDisposition)
{
  return CreateFileA(a_szName, a_uiAccess, FILE_SHARE_READ, nullptr, a_uiDisposition, 0, nullptr);
}

// Makes a single read from the current file position, so it returns at most 65536 bytes; the
// string is then shrunk to the number of bytes delivered.
std::string ReadAll(HANDLE a_hFile)
{
  std::string oData(1 << 16, '\0');
  DWORD uiRead = 0;
  EXPECT_TRUE(ReadFile(a_hFile, oData.data(), DWORD(oData.size()), &uiRead, nullptr));
  oData.resize(uiRead);
  return oData;
}

// Returns the names in the order the search delivers them, or an empty list when the search can't
// start, in which case there is no handle to close. Attributes are appended to the caller's
// vector, so they line up with the names only if it was empty before.
std::vector<std::string> Win32FileFind(const char* a_szPattern, std::vector<DWORD>* a_pAttributes = nullptr)
{
  std::vector<std::string> oNames;
  WIN32_FIND_DATAA oData;
  HANDLE hFind = FindFirstFileA(a_szPattern, &oData);
  if (hFind == INVALID_HANDLE_VALUE) return oNames;
  // FindFirstFileA has already delivered the first entry, so it is stored before FindNextFileA is
  // asked for another.
  do
  {
    oNames.push_back(oData.cFileName);
    if (a_pAttributes) a_pAttributes->push_back(oData.dwFileAttributes);
  } while (FindNextFileA(hFind, &oData));
  // The loop ends on any failure; this code tells a normal end from a real error, and it is read
  // before FindClose can change it.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(hFind));
  return oNames;
}

class Win32File : public testing::Test
{
protected:
  // The folder member is constructed before SetUp runs, so the relative paths below already lead
  // into it.
  void SetUp() override
  {
    TTempFolder::MakeFolder("Data/Sub");
    TTempFolder::WriteFile("Data/Sub/File.KVZ", "payload");
  }

  TTempFolder m_oFolder;
};

}  // namespace

TEST_F(Win32File, NamesResolveRegardlessOfCaseAndSeparator)
{
  for (const char* szName : {"Data/Sub/File.KVZ", "data\\sub\\file.kvz", "DATA/Sub\\FILE.kvz", "./data//SUB/file.kvz"})
  {
    // Names the spelling in any failure message from this round of the loop.
    SCOPED_TRACE(szName);
    HANDLE hFile = Open(szName, GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(hFile), "payload");
    EXPECT_TRUE(CloseHandle(hFile));
  }

  // Creating in a folder of another case uses the folder that exists, and
  // replacing a file of another case replaces that file.
  HANDLE hNew = Open("DATA\\new.txt", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(hNew, INVALID_HANDLE_VALUE);
  CloseHandle(hNew);
  EXPECT_TRUE(TTempFolder::Exists("Data/new.txt"));
  // Were the other spelling not recognised, this would create a second file beside File.KVZ. The
  // listing at the end must therefore show exactly one name, in its original case.
  HANDLE hReplace = Open("data/sub/file.kvz", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(hReplace, INVALID_HANDLE_VALUE);
  DWORD uiWritten = 0;
  EXPECT_TRUE(WriteFile(hReplace, "new", 3, &uiWritten, nullptr));
  CloseHandle(hReplace);
  // Three bytes in place of the seven of "payload" show that the old content was dropped, not just
  // overwritten at the start.
  EXPECT_EQ(TTempFolder::ReadFile("Data/Sub/File.KVZ"), "new");
  EXPECT_EQ(Win32FileFind("Data/Sub/*.kvz"), std::vector<std::string>{"File.KVZ"});
}

TEST_F(Win32File, AttributesTellFoldersFromFilesAndMissingNames)
{
  EXPECT_EQ(GetFileAttributesA("data\\SUB"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA("DATA/sub/file.kvz"), DWORD(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesA("Data/Sub/none.kvz"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA(""), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Win32File, ProcessTimesOfTheCurrentProcessOnly)
{
  FILETIME oCreation, oExit, oKernel, oUser;
  // Some processor time to measure.
  volatile uint64_t uiSum = 0;
  // The volatile sum makes every addition a real read and write, so the compiler can't remove the
  // loop and leave no user time to measure.
  for (uint64_t i = 0; i < 20000000; i++) uiSum = uiSum + i;
  ASSERT_TRUE(GetProcessTimes(GetCurrentProcess(), &oCreation, &oExit, &oKernel, &oUser));
  FILETIME oNow;
  HANDLE hFile = Open("Data/Sub/File.KVZ", GENERIC_READ, OPEN_EXISTING);
  ASSERT_TRUE(GetFileTime(hFile, nullptr, nullptr, &oNow));
  // Joins the two 32-bit halves into one count of 100-nanosecond ticks, which can be compared as a
  // plain number.
  const auto Ticks = [](const FILETIME& r) { return (uint64_t(r.dwHighDateTime) << 32) | r.dwLowDateTime; };
  EXPECT_GT(Ticks(oCreation), 0u);
  // The file was written by SetUp, after the process began, so its time serves as the present. The
  // 10000000 ticks allow one second for clocks of different precision.
  EXPECT_LE(Ticks(oCreation), Ticks(oNow) + 10000000u);
  // The process is still running, so it has no exit time yet.
  EXPECT_EQ(Ticks(oExit), 0u);
  EXPECT_GT(Ticks(oUser), 0u);
  // A valid handle of the wrong kind is refused like an invalid one.
  EXPECT_FALSE(GetProcessTimes(hFile, &oCreation, &oExit, &oKernel, &oUser));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  CloseHandle(hFile);
}

TEST_F(Win32File, CachedListingsFollowCreationAndDeletion)
{
  HANDLE hFile = Open("data/sub/file.kvz", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
  CloseHandle(hFile);

  // The file appears after its folder has already been searched once, so a lookup answered from an
  // older listing would miss it.
  TTempFolder::WriteFile("Data/Sub/Later.bin", "x");
  hFile = Open("data/sub/LATER.BIN", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
  CloseHandle(hFile);

  EXPECT_TRUE(DeleteFileA("DATA\\SUB\\later.bin"));
  EXPECT_FALSE(TTempFolder::Exists("Data/Sub/Later.bin"));
  // The deleted name must be gone from lookups too; a listing kept from before the deletion would
  // still offer it.
  EXPECT_EQ(Open("data/sub/LATER.BIN", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(Win32File, BadNamesFailClearly)
{
  TTempFolder::WriteFile("outside.txt", "keep");
  struct Case
  {
    const char* szName;
    DWORD uiDisposition;
    DWORD uiError;
  };
  // A ".." part is refused even where the path would stay inside the test folder, as
  // "Data\..\outside.txt" does. A missing last part gives ERROR_FILE_NOT_FOUND, while a missing
  // folder before it gives ERROR_PATH_NOT_FOUND. Opening a folder as a file is denied, whatever
  // its spelling.
  const Case aCases[] = {
      {"Data\\..\\outside.txt", OPEN_EXISTING, ERROR_INVALID_NAME},
      {"..\\x.txt", CREATE_ALWAYS, ERROR_INVALID_NAME},
      {"Data/Sub/../../outside.txt", CREATE_ALWAYS, ERROR_INVALID_NAME},
      {"C:\\x.txt", CREATE_ALWAYS, ERROR_INVALID_NAME},
      {"", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {"Data/missing.kvz", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {"Missing/file.kvz", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {"Data", OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {"data\\SUB", CREATE_ALWAYS, ERROR_ACCESS_DENIED},
      {"Data/Sub/File.KVZ", CREATE_NEW, ERROR_FILE_EXISTS},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    EXPECT_EQ(Open(rCase.szName, GENERIC_READ | GENERIC_WRITE, rCase.uiDisposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), rCase.uiError);
  }
  EXPECT_FALSE(DeleteFileA("Data\\..\\outside.txt"));
  EXPECT_FALSE(DeleteFileA("Data"));
  EXPECT_FALSE(CreateDirectoryA("Data/../Made", nullptr));
  // The refused calls must also have changed nothing: a CREATE_ALWAYS that got through would have
  // emptied outside.txt.
  EXPECT_EQ(TTempFolder::ReadFile("outside.txt"), "keep");
  EXPECT_EQ(TTempFolder::ReadFile("Data/Sub/File.KVZ"), "payload");
  EXPECT_TRUE(TTempFolder::Exists("Data/Sub"));
  EXPECT_FALSE(TTempFolder::Exists("Made"));
}

TEST_F(Win32File, ReadWriteSeekSizeAndTime)
{
  HANDLE hFile = Open("data/rw.bin", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
  DWORD uiCount = 0;
  EXPECT_TRUE(WriteFile(hFile, "0123456789", 10, &uiCount, nullptr));
  EXPECT_EQ(uiCount, 10u);
  EXPECT_EQ(GetFileSize(hFile, nullptr), 10u);

  // Four bytes back from the end of ten is position 6, so the 16-byte read that follows gets only
  // "6789".
  EXPECT_EQ(SetFilePointer(hFile, -4, nullptr, FILE_END), 6u);
  char aBuffer[16] = {};
  EXPECT_TRUE(ReadFile(hFile, aBuffer, sizeof(aBuffer), &uiCount, nullptr));
  EXPECT_EQ(std::string(aBuffer, uiCount), "6789");
  // At the end: success with nothing read.
  EXPECT_TRUE(ReadFile(hFile, aBuffer, sizeof(aBuffer), &uiCount, nullptr));
  EXPECT_EQ(uiCount, 0u);
  // The position is 10 here, and 10 - 20 would lie before the start of the file.
  EXPECT_EQ(SetFilePointer(hFile, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(hFile, 2, nullptr, FILE_BEGIN), 2u);
  EXPECT_TRUE(ReadFile(hFile, aBuffer, 3, &uiCount, nullptr));
  EXPECT_EQ(std::string(aBuffer, uiCount), "234");

  FILETIME oWrite;
  ASSERT_TRUE(GetFileTime(hFile, nullptr, nullptr, &oWrite));
  struct stat oStat;
  ASSERT_EQ(stat("Data/rw.bin", &oStat), 0);
  uint64_t uiTicks = (uint64_t(oWrite.dwHighDateTime) << 32) | oWrite.dwLowDateTime;
  // FILETIME counts from 1601 in units of 100 nanoseconds. Dividing by 10000000 gives seconds, and
  // 11644473600 is the number of seconds from 1601 to 1970, where st_mtim starts.
  EXPECT_EQ(uiTicks / 10000000ull - 11644473600ull, uint64_t(oStat.st_mtim.tv_sec));
  CloseHandle(hFile);

  // Rights are those asked for.
  HANDLE hRead = Open("Data/rw.bin", GENERIC_READ, OPEN_EXISTING);
  EXPECT_FALSE(WriteFile(hRead, "x", 1, &uiCount, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  CloseHandle(hRead);
  HANDLE hWrite = Open("Data/rw.bin", GENERIC_WRITE, TRUNCATE_EXISTING);
  EXPECT_FALSE(ReadFile(hWrite, aBuffer, 1, &uiCount, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetFileSize(hWrite, nullptr), 0u);
  CloseHandle(hWrite);
  // A handle is spent after its first close, and closing it again must report failure.
  EXPECT_FALSE(CloseHandle(hWrite));
}

TEST_F(Win32File, AFullDiskFailsTheWriteAndReportsWhatFitted)
{
  HANDLE hFile = Open("Data/full.bin", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
  // A file size limit stands in for a full disk.
  struct rlimit oOld;
  getrlimit(RLIMIT_FSIZE, &oOld);
  // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error instead.
  void (*pfnOld)(int) = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops to 100 bytes. The hard limit stays, because an ordinary process that
  // lowered it could not raise it again.
  struct rlimit oLimit = {100, oOld.rlim_max};
  setrlimit(RLIMIT_FSIZE, &oLimit);

  std::string oData(150, 'z');
  DWORD uiWritten = 0;
  BOOL bResult = WriteFile(hFile, oData.data(), DWORD(oData.size()), &uiWritten, nullptr);
  // The error is saved before the clean-up calls can replace it, and the checks wait until the
  // limit is lifted, so a failed check can't strike it when writing its own output.
  DWORD uiError = GetLastError();

  setrlimit(RLIMIT_FSIZE, &oOld);
  signal(SIGXFSZ, pfnOld);
  CloseHandle(hFile);

  EXPECT_FALSE(bResult);
  EXPECT_EQ(uiError, DWORD(ERROR_FILE_TOO_LARGE));
  // Of the 150 bytes 100 fit, and that count is reported although the call as a whole fails.
  EXPECT_EQ(uiWritten, 100u);
  EXPECT_EQ(TTempFolder::ReadFile("Data/full.bin"), std::string(100, 'z'));
}

TEST_F(Win32File, SearchesMatchWildcardsRegardlessOfCaseInNameOrder)
{
  // A folder with a matching name shows that searches return folders too, told apart only by their
  // attribute.
  TTempFolder::MakeFolder("Logs/e.log");
  for (const char* szName : {"Logs/b.log", "Logs/A.log", "Logs/c.LOG", "Logs/d.txt", "Logs/ab.log"}) TTempFolder::WriteFile(szName, "");

  std::vector<DWORD> oAttributes;
  EXPECT_EQ(Win32FileFind("logs\\*.log", &oAttributes), (std::vector<std::string>{"A.log", "ab.log", "b.log", "c.LOG", "e.log"}));
  EXPECT_EQ(oAttributes, (std::vector<DWORD>{FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_ARCHIVE,
                                             FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_DIRECTORY}));
  // '?' stands for exactly one character here, so "ab.log" drops out.
  EXPECT_EQ(Win32FileFind("Logs/?.log"), (std::vector<std::string>{"A.log", "b.log", "c.LOG", "e.log"}));
  // "." and ".." are entries like the others: "*" matches them, while "*.log" did not.
  EXPECT_EQ(Win32FileFind("Logs/*"), (std::vector<std::string>{".", "..", "A.log", "ab.log", "b.log", "c.LOG", "d.txt", "e.log"}));

  WIN32_FIND_DATAA oData;
  EXPECT_EQ(FindFirstFileA("Logs/x*", &oData), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA("Missing/*", &oData), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA("Logs/../*", &oData), INVALID_HANDLE_VALUE);
}

TEST(Win32FileMatch, WildcardsFollowTheWindowsRules)
{
  struct Case
  {
    const char* szPattern;
    const char* szName;
    bool bMatch;
  };
  // The pattern must cover the whole name: "a*b*c" fails on "aXbYcZ" because of the final Z, and
  // four '?' can't cover the six characters of "x_2026". "*.*" matches even a name without a dot.
  const Case aCases[] = {
      {"*", "", true},          {"*", "abc", true},          {"*.*", "noext", true},       {"*.log", "A.LOG", true},
      {"*.log", "a.logx", false}, {"a?c", "abc", true},      {"a?c", "ac", false},         {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false}, {"p_????.log", "p_2026.log", true}, {"p_????.log", "p_x_2026.log", false},
  };
  for (const Case& rCase : aCases)
    EXPECT_EQ(Win32Layer::MatchWildcard(rCase.szPattern, rCase.szName), rCase.bMatch) << rCase.szPattern << " " << rCase.szName;
}

TEST(Win32FileFolder, CurrentFolderReportsItsLengthOrTheSizeNeeded)
{
  TTempFolder oFolder;
  char szBuffer[4096];
  DWORD uiLength = GetCurrentDirectoryA(sizeof(szBuffer), szBuffer);
  EXPECT_EQ(std::string(szBuffer, uiLength), oFolder.Path());
  char szShort[4];
  // When the buffer is too small, the result is the size needed, which includes the terminator,
  // hence one more than the length returned on success.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof(szShort), szShort), uiLength + 1);
}

TEST(Win32Console, AttributesBecomeColourSequencesOnlyWhenColoursAreOn)
{
  HANDLE hOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  ASSERT_NE(hOutput, INVALID_HANDLE_VALUE);
  ASSERT_NE(hOutput, nullptr);
  {
    // The inner block ends the capture before the terminal check further down looks at standard
    // output.
    testsupport::TStdoutCapture oCapture;
    Win32Layer::SetConsoleColours(1);
    EXPECT_TRUE(SetConsoleTextAttribute(hOutput, FOREGROUND_RED | FOREGROUND_INTENSITY));
    DWORD uiWritten = 0;
    EXPECT_TRUE(WriteFile(hOutput, "red", 3, &uiWritten, nullptr));
    CONSOLE_SCREEN_BUFFER_INFO oInfo;
    ASSERT_TRUE(GetConsoleScreenBufferInfo(hOutput, &oInfo));
    EXPECT_EQ(oInfo.wAttributes, FOREGROUND_RED | FOREGROUND_INTENSITY);
    EXPECT_TRUE(SetConsoleTextAttribute(hOutput, BACKGROUND_RED | FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY));
    EXPECT_TRUE(SetConsoleTextAttribute(hOutput, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE));
    Win32Layer::SetConsoleColours(0);
    EXPECT_TRUE(SetConsoleTextAttribute(hOutput, FOREGROUND_GREEN));
    EXPECT_TRUE(SetConsoleTextAttribute(hOutput, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE));
    Win32Layer::SetConsoleColours(-1);
    // Bright red on black becomes 91 and 40, and red plus green with intensity is bright yellow,
    // 93, on a red background, 41. Grey on black is written as a plain reset. The two changes made
    // with colours off leave no trace.
    EXPECT_EQ(oCapture.Text(), "\x1b[0;91;40mred\x1b[0;93;41m\x1b[0m");
  }
  EXPECT_FALSE(SetConsoleTextAttribute(nullptr, 0));
  // The console is a terminal only when standard output is one.
  EXPECT_EQ(GetConsoleWindow() != nullptr, isatty(STDOUT_FILENO) != 0);
}
