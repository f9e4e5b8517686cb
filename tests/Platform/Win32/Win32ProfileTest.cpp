// Private-profile files: values, lists and paths; bounds on what a file may
// hold, changes seen at the next call, and files the heap cannot hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Win32/Win32Window.h"
#include "support/TNoticeRecord.h"
#include "support/TSmallHeap.h"

namespace {

// Gives each test a fresh folder holding Config/Setup.ini, so a test may overwrite, replace or
// remove that file without touching the next one.
class Win32ProfileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char szTemplate[] = "/tmp/win32profileXXXXXX";
    ASSERT_NE(mkdtemp(szTemplate), nullptr);
    m_oDir = szTemplate;
    std::filesystem::create_directory(m_oDir + "/Config");
    std::ofstream oFile(m_oDir + "/Config/Setup.ini", std::ios::binary);
    // Each line here feeds a check: a byte order mark before the first line, mixed line ends,
    // blanks around names and values, quotes, numbers good and bad, and a second section that
    // differs from the first in case alone.
    oFile << "\xEF\xBB\xBF; comment\r\n"
             "[Setup]\r\n"
             "IDS_D3DDEVICEERRORTITLE = Initialization failure  \r\n"
             "Quoted=\"  spaced  \"\r\n"
             "Number= 42\r\n"
             "Negative=-7\r\n"
             "Trailing=12abc\r\n"
             "Empty=\r\n"
             "  [ Other ]\n"
             "Key=other\n"
             "[SETUP]\n"
             "Late=ignored\n";
  }

  void TearDown() override { std::filesystem::remove_all(m_oDir); }

  // Adds no separator, so the argument must start with a slash or backslash; backslashes reach the
  // call under test unchanged.
  std::string Path(const char* a_szRelative) const { return m_oDir + a_szRelative; }

  std::string m_oDir;
};

TEST_F(Win32ProfileTest, ReadsValuesRegardlessOfCaseAndSeparators)
{
  // On disk the file is Config/Setup.ini, so both the folder and the file name have to be matched
  // without regard to case.
  std::string oFile = Path("\\config\\SETUP.INI");
  char szValue[64];
  EXPECT_EQ(GetPrivateProfileStringA("setup", "ids_d3ddeviceerrortitle", "x", szValue, sizeof(szValue), oFile.c_str()),
            22u);
  EXPECT_STREQ(szValue, "Initialization failure");
  // Quotes are stripped but the blanks inside them stay, while the unquoted title above loses its
  // two trailing blanks.
  GetPrivateProfileStringA("Setup", "Quoted", "", szValue, sizeof(szValue), oFile.c_str());
  EXPECT_STREQ(szValue, "  spaced  ");
  GetPrivateProfileStringA("Other", "Key", "", szValue, sizeof(szValue), oFile.c_str());
  EXPECT_STREQ(szValue, "other");
  // Only the first section of a name counts.
  EXPECT_EQ(GetPrivateProfileStringA("Setup", "Late", "dflt  ", szValue, sizeof(szValue), oFile.c_str()), 4u);
  // The default is trimmed at its end too: "dflt  " comes back as 4 characters, not 6.
  EXPECT_STREQ(szValue, "dflt");
  // Key exists in Other but not in Setup, so the null default applies and leaves an empty string.
  EXPECT_EQ(GetPrivateProfileStringA("Setup", "Key", nullptr, szValue, sizeof(szValue), oFile.c_str()), 0u);
  EXPECT_STREQ(szValue, "");
  GetPrivateProfileStringA("Setup", "Number", "", szValue, sizeof(szValue), Path("/missing.ini").c_str());
  EXPECT_STREQ(szValue, "");
  EXPECT_EQ(GetPrivateProfileStringA("Setup", "Number", "fallback", szValue, sizeof(szValue), Path("/missing.ini").c_str()),
            8u);

  // A short buffer holds what fits.
  EXPECT_EQ(GetPrivateProfileStringA("Setup", "IDS_D3DDEVICEERRORTITLE", "", szValue, 5, oFile.c_str()), 4u);
  EXPECT_STREQ(szValue, "Init");
  // With a size of 0 there is no room even for a terminator, so the result is 0.
  EXPECT_EQ(GetPrivateProfileStringA("Setup", "IDS_D3DDEVICEERRORTITLE", "", szValue, 0, oFile.c_str()), 0u);

  EXPECT_EQ(GetPrivateProfileIntA("Setup", "Number", 5, oFile.c_str()), 42u);
  // The sign survives as the unsigned bit pattern: -7 comes back as 4294967289.
  EXPECT_EQ(GetPrivateProfileIntA("Setup", "Negative", 5, oFile.c_str()), UINT(-7));
  EXPECT_EQ(GetPrivateProfileIntA("Setup", "Trailing", 5, oFile.c_str()), 12u);
  // A key with nothing after the equals sign yields the default 5, not 0, whereas "12abc" above
  // yields the digits before the first letter.
  EXPECT_EQ(GetPrivateProfileIntA("Setup", "Empty", 5, oFile.c_str()), 5u);
  EXPECT_EQ(GetPrivateProfileIntA("Setup", "Missing", -1, oFile.c_str()), UINT(-1));
}

TEST_F(Win32ProfileTest, ListsSectionsAndKeysWithDoubleTerminators)
{
  std::string oFile = Path("/Config/Setup.ini");
  char acList[64];
  DWORD uiLength = GetPrivateProfileStringA(nullptr, nullptr, nullptr, acList, sizeof(acList), oFile.c_str());
  // The explicit length 18 (three names of 5 letters, each with a terminator) keeps the literal
  // from ending at its first zero byte. Both spellings of the repeated section are listed, and the
  // returned length leaves out the final terminator, checked on its own below.
  EXPECT_EQ(std::string(acList, uiLength), std::string("Setup\0Other\0SETUP\0", 18));
  EXPECT_EQ(acList[uiLength], '\0');

  uiLength = GetPrivateProfileStringA("other", nullptr, nullptr, acList, sizeof(acList), oFile.c_str());
  EXPECT_EQ(std::string(acList, uiLength + 1), std::string("Key\0\0", 5));

  // Cut short: the last name is cut (to nothing after a name that filled
  // the buffer to its last byte) and two terminators end the list; nothing
  // is written past the buffer.
  struct Case
  {
    DWORD uiSize;
    DWORD uiLength;
    std::string oList;
  };
  // In each case the length is the buffer size less the two terminators. With 9 bytes, "Setup",
  // its terminator and "O" make 7; with 8, "Setup" and its terminator make 6 and the next name is
  // cut to nothing.
  for (const Case& rCase : {Case{9, 7, std::string("Setup\0O\0\0", 9)}, Case{7, 5, std::string("Setup\0\0", 7)},
                            Case{8, 6, std::string("Setup\0\0\0", 8)}, Case{2, 0, std::string("\0\0", 2)}})
  {
    // The fill makes a stray write visible: the check below takes one byte more than the buffer
    // size and expects it to be still an x.
    memset(acList, 'x', sizeof(acList));
    uiLength = GetPrivateProfileStringA(nullptr, nullptr, nullptr, acList, rCase.uiSize, oFile.c_str());
    EXPECT_EQ(uiLength, rCase.uiLength) << rCase.uiSize;
    EXPECT_EQ(std::string(acList, rCase.uiSize + 1), rCase.oList + "x") << rCase.uiSize;
  }
  std::ofstream(Path("/Config/two.ini")) << "[a]\n[b]\n";
  memset(acList, 'x', sizeof(acList));
  // Three bytes hold "a" and two terminators, so the length is 1 and "b" is dropped.
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, nullptr, acList, 3, Path("/Config/two.ini").c_str()), 1u);
  EXPECT_EQ(std::string(acList, 4), std::string("a\0\0x", 4));
}

TEST_F(Win32ProfileTest, RelativePathsStartInTheCurrentDirectory)
{
  char szOld[4096];
  ASSERT_NE(getcwd(szOld, sizeof(szOld)), nullptr);
  // The current directory belongs to the whole process, so results are copied to strings and the
  // old directory is restored before any value is checked.
  ASSERT_EQ(chdir((m_oDir + "/Config").c_str()), 0);
  char szValue[64];
  GetPrivateProfileStringA("Setup", "IDS_D3DDEVICEERRORTITLE", "", szValue, sizeof(szValue), ".\\Setup.ini");
  std::string oRead = szValue;
  // A name with no folder at all is also looked up in the current directory, again regardless of
  // case.
  GetPrivateProfileStringA("Setup", "Number", "", szValue, sizeof(szValue), "setup.ini");
  std::string oBare = szValue;
  ASSERT_EQ(chdir(szOld), 0);
  EXPECT_EQ(oRead, "Initialization failure");
  EXPECT_EQ(oBare, "42");
}

// A file of blank lines is read (they are not kept); one past a bound is
// read as missing, with one line for however many reads.
TEST_F(Win32ProfileTest, BlankLinesAreReadAndAFilePastItsBoundsIsRefusedOnce)
{
  testsupport::TNoticeRecord oNotices;
  const std::string oFile = Path("/Config/Setup.ini");
  char szValue[64];
  // The file comes to 3000030 bytes, below the 4194304 allowed, so only a limit on lines could
  // refuse it.
  std::ofstream(oFile, std::ios::binary) << "[Setup]\nTitle=Hello\n" << std::string(3000000, '\n') << "Late=kept\n";
  EXPECT_EQ(GetPrivateProfileStringA("Setup", "Title", "", szValue, sizeof(szValue), oFile.c_str()), 5u);
  EXPECT_STREQ(szValue, "Hello");
  GetPrivateProfileStringA("Setup", "Late", "", szValue, sizeof(szValue), oFile.c_str());
  EXPECT_STREQ(szValue, "kept");
  EXPECT_EQ(oNotices.Size(), 0u) << oNotices.Text();

  struct Case
  {
    const char* szName;
    std::string oText;
    const char* szLine;
  };
  std::string oSections, oKeys;
  for (int i = 0; i < 1025; i++) oSections += "[S" + std::to_string(i) + "]\n";
  oKeys = "[Setup]\n";
  for (int i = 0; i < 16385; i++) oKeys += "K" + std::to_string(i) + "=v\n";
  // Each text opens with a good Title line, so a reader that kept what it had parsed before the
  // bound would return "Hello" and not the default. The last text has 21 bytes before its 5242880
  // x's, hence 5242901.
  const Case aCases[] = {
      {"sections", "[Setup]\nTitle=Hello\n" + oSections, "more sections than a profile file may hold; read as empty"},
      {"keys", "[Setup]\nTitle=Hello\n" + oKeys, "more keys than a profile file may hold; read as empty"},
      {"bytes", "[Setup]\nTitle=Hello\n;" + std::string(5 << 20, 'x'), "5242901 bytes, more than the 4194304 a settings file may hold; read as empty"},
  };
  for (const Case& rCase : aCases)
  {
    const std::string oCaseFile = Path("/Config/") + rCase.szName + ".ini";
    std::ofstream(oCaseFile, std::ios::binary) << rCase.oText;
    for (int i = 0; i < 3; i++)
    {
      EXPECT_EQ(GetPrivateProfileStringA("Setup", "Title", "dflt", szValue, sizeof(szValue), oCaseFile.c_str()), 4u) << rCase.szName;
      EXPECT_STREQ(szValue, "dflt");
    }
    EXPECT_EQ(oNotices.Count("[profile] " + oCaseFile + ": " + rCase.szLine), 1) << oNotices.Text();
  }
}

// The file is parsed once and read again when it changes, even when it is
// rewritten at once to the same size (its times may not change).
TEST_F(Win32ProfileTest, AChangedFileIsReadAgain)
{
  const std::string oFile = Path("/Config/Setup.ini");
  char szValue[64];
  // The titles all have three letters, so neither the file's size nor, within one clock tick, its
  // times give the rewrite away.
  for (const char* szTitle : {"one", "two", "six"})
  {
    std::ofstream(oFile, std::ios::binary) << "[Setup]\nTitle=" << szTitle << "\n";
    GetPrivateProfileStringA("Setup", "Title", "", szValue, sizeof(szValue), oFile.c_str());
    EXPECT_STREQ(szValue, szTitle);
  }
  // Another file put in its place.
  std::ofstream(Path("/Config/other.ini"), std::ios::binary) << "[Setup]\nTitle=other\n";
  std::filesystem::rename(Path("/Config/other.ini"), oFile);
  GetPrivateProfileStringA("Setup", "Title", "", szValue, sizeof(szValue), oFile.c_str());
  EXPECT_STREQ(szValue, "other");
  // Once the file is gone the values parsed earlier must not be served any more.
  std::filesystem::remove(oFile);
  EXPECT_EQ(GetPrivateProfileStringA("Setup", "Title", "gone", szValue, sizeof(szValue), oFile.c_str()), 4u);
}

// A file the heap cannot hold is read as missing, with a line; the next
// read, with room, reads it.
TEST_F(Win32ProfileTest, AFileTheHeapCannotHoldIsRefusedAndTheNextLoads)
{
  testsupport::TNoticeRecord oNotices;
  const std::string oFile = Path("/Config/Setup.ini");
  // 21 bytes up to the semicolon, 200000 x's and a line end make the 200022 named in the notice,
  // about three times the 65536 bytes of the heap below.
  std::ofstream(oFile, std::ios::binary) << "[Setup]\nTitle=Hello\n;" << std::string(200000, 'x') << "\n";
  testsupport::TSmallHeap oHeap(64u << 10);
  ASSERT_TRUE(oHeap.IsMade());
  char szValue[64];
  const DWORD uiLength = oHeap.Run([&] { return GetPrivateProfileStringA("Setup", "Title", "dflt", szValue, sizeof(szValue), oFile.c_str()); });
  EXPECT_EQ(uiLength, 4u);
  EXPECT_STREQ(szValue, "dflt");
  EXPECT_EQ(oNotices.Count("[profile] " + oFile + ": 200022 bytes are more than the memory can hold; read as empty"), 1) << oNotices.Text();
  // This call runs outside the small heap on an unchanged file, so the refusal before it must not
  // have been remembered as the file's content.
  EXPECT_EQ(GetPrivateProfileStringA("Setup", "Title", "dflt", szValue, sizeof(szValue), oFile.c_str()), 5u);
  EXPECT_STREQ(szValue, "Hello");
}

}  // namespace
