/*
 * Checks the registry calls against the text file that keeps their keys and values. The fixture
 * points the layer at a file in a temporary folder; a test then either writes through the calls
 * and compares the file's text, or writes the text by hand and reads it through Query. The chosen
 * path is state that outlives a test, so it is set before each one and cleared after it. Later
 * tests cover bounds, changes made behind the layer's back and a heap too small for the file. The
 * last one uses no fixture, because it checks how the path follows from the environment.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/TNoticeRecord.h"
#include "support/TSmallHeap.h"
#include "support/TTempFolder.h"
#include "Win32/Win32Registry.h"

namespace {

const char* const kKey = "Software\\Qorvant\\Pastrel";

class Win32RegistryTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Neither folder is made here, so in tests that do not call WriteText the first write through
    // the calls has to create them.
    m_oFile = m_oFolder.Path() + "/config/pastrel/registry.txt";
    Win32Layer::SetRegistryFile(m_oFile.c_str());
  }
  // Null drops the override, so the path comes from the environment again.
  void TearDown() override { Win32Layer::SetRegistryFile(nullptr); }

  std::string ReadText() const { return testsupport::TTempFolder::ReadFile(m_oFile); }
  // Puts a hand-made file in place. MakeFolder gets relative names and WriteFile an absolute one,
  // so both must lead into the same temporary folder; the parent is made before its child.
  void WriteText(const std::string& a_rText) const
  {
    testsupport::TTempFolder::MakeFolder("config");
    testsupport::TTempFolder::MakeFolder("config/pastrel");
    testsupport::TTempFolder::WriteFile(m_oFile, a_rText);
  }

  testsupport::TTempFolder m_oFolder;
  std::string m_oFile;
};

// What one query gave back; the data is empty unless the status is ERROR_SUCCESS, so comparing it
// alone also catches a failed read.
struct Read
{
  LSTATUS m_iStatus;
  DWORD m_uiType;
  std::string m_oData;
};

// Reads one value through a buffer of 64 bytes. The size goes in as the room there is and comes
// out as the bytes stored, to which the data is then cut, terminator included. A longer value
// would give ERROR_MORE_DATA and empty data, so values checked through this must fit.
Read Query(HKEY a_hKey, const char* a_szName)
{
  Read oRead{0, REG_NONE, std::string(64, '\0')};
  DWORD uiSize = DWORD(oRead.m_oData.size());
  oRead.m_iStatus = RegQueryValueExA(a_hKey, a_szName, nullptr, &oRead.m_uiType, reinterpret_cast<LPBYTE>(oRead.m_oData.data()), &uiSize);
  oRead.m_oData.resize(oRead.m_iStatus == ERROR_SUCCESS ? uiSize : 0);
  return oRead;
}

}  // namespace

TEST_F(Win32RegistryTest, ValuesWrittenAreReadBackAndKeptAsText)
{
  HKEY hKey = nullptr;
  DWORD uiDisposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey, &uiDisposition),
            ERROR_SUCCESS);
  EXPECT_EQ(uiDisposition, REG_CREATED_NEW_KEY);

  const DWORD uiWidth = 1024;
  const BYTE aBlob[] = {0x01, 0x00, 0xFF};
  const char szText[] = "0,75 \"q\" \\ \t";
  ASSERT_EQ(RegSetValueExA(hKey, "Width", 0, REG_DWORD, reinterpret_cast<LPCBYTE>(&uiWidth), sizeof(uiWidth)), ERROR_SUCCESS);
  // sizeof counts the terminator as part of the data; the file's quoted form leaves it out and
  // reading puts it back.
  ASSERT_EQ(RegSetValueExA(hKey, "Gamma", 0, REG_SZ, reinterpret_cast<LPCBYTE>(szText), sizeof(szText)), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(hKey, "Blob", 0, REG_BINARY, aBlob, sizeof(aBlob)), ERROR_SUCCESS);
  // A null name addresses the key's default value, which the file writes as @; the query further
  // down reaches the same value with an empty name.
  ASSERT_EQ(RegSetValueExA(hKey, nullptr, 0, 7, aBlob, 2), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);

  // Lines stand in the order the values were set. 1024 becomes eight hex digits (00000400), quotes
  // and backslashes get a backslash, the tab becomes \x09, and a type with no form of its own
  // carries its number, as in hex(7).
  EXPECT_EQ(ReadText(),
            "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n"
            "\"Width\"=dword:00000400\n"
            "\"Gamma\"=\"0,75 \\\"q\\\" \\\\ \\x09\"\n"
            "\"Blob\"=hex:01,00,ff\n"
            "@=hex(7):01,00\n");

  // Names compare regardless of case.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\QORVANT\\pastrel", 0, KEY_READ, &hKey), ERROR_SUCCESS);
  Read oWidth = Query(hKey, "WIDTH");
  EXPECT_EQ(oWidth.m_iStatus, ERROR_SUCCESS);
  EXPECT_EQ(oWidth.m_uiType, REG_DWORD);
  // The number comes back as its four bytes, lowest first: 0x00000400 is 00 04 00 00.
  EXPECT_EQ(oWidth.m_oData, std::string("\x00\x04\x00\x00", 4));
  Read oGamma = Query(hKey, "gamma");
  EXPECT_EQ(oGamma.m_uiType, REG_SZ);
  EXPECT_EQ(oGamma.m_oData, std::string(szText, sizeof(szText))) << "texts come with their terminator";
  Read oBlob = Query(hKey, "Blob");
  EXPECT_EQ(oBlob.m_uiType, REG_BINARY);
  EXPECT_EQ(oBlob.m_oData, std::string("\x01\x00\xFF", 3));
  Read oDefault = Query(hKey, "");
  EXPECT_EQ(oDefault.m_uiType, 7u);
  EXPECT_EQ(oDefault.m_oData, std::string("\x01\x00", 2));
  EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
}

TEST_F(Win32RegistryTest, HandWrittenFileIsReadAndUnknownLinesSurviveARewrite)
{
  // Mixes what a person may type: both comment signs, Windows line ends, a number that is no hex,
  // and one with three digits instead of eight.
  WriteText("; the player's settings\r\n"
            "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\r\n"
            "\"Sensitivity\"=\"0.25\"\r\n"
            "\"Broken\"=dword:xyz\r\n"
            "# a note\r\n"
            "\"Height\"=dword:258\r\n");
  HKEY hKey = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ | KEY_SET_VALUE, &hKey), ERROR_SUCCESS);
  EXPECT_EQ(Query(hKey, "Sensitivity").m_oData, std::string("0.25", 5));
  // The digits are hex even when there are fewer than eight: 258 is 0x258, stored as 58 02 00 00.
  EXPECT_EQ(Query(hKey, "Height").m_oData, std::string("\x58\x02\x00\x00", 4));
  // A line that does not parse counts as a missing value, yet the rewrite below must leave its
  // text alone.
  EXPECT_EQ(Query(hKey, "Broken").m_iStatus, ERROR_FILE_NOT_FOUND);

  const DWORD uiHeight = 480;
  ASSERT_EQ(RegSetValueExA(hKey, "height", 0, REG_DWORD, reinterpret_cast<LPCBYTE>(&uiHeight), 4), ERROR_SUCCESS);
  // Only the value that was set changes: 480 becomes 000001e0, under the name as the file spells
  // it and not as the call did. The other lines keep their text and place, though the carriage
  // returns are gone.
  EXPECT_EQ(ReadText(),
            "; the player's settings\n"
            "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n"
            "\"Sensitivity\"=\"0.25\"\n"
            "\"Broken\"=dword:xyz\n"
            "# a note\n"
            "\"Height\"=dword:000001e0\n");
  RegCloseKey(hKey);
}

TEST_F(Win32RegistryTest, EveryKindOfValueSurvivesRewrites)
{
  // Collects forms that a plain rewrite could lose: text with a zero byte inside or no terminator,
  // a number of two bytes, empty data, a type of ffffffff, escapes in a name, one name on two
  // lines, and a doubled carriage return.
  WriteText("[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n"
            "\"Text\"=\"a \\\"b\\\" \\\\ \\x01\\xe9\"\n"
            "\"Zero\"=hex(1):41,00,42\n"
            "\"Plain\"=hex(1):41\n"
            "\"Expand\"=hex(2):25,00\n"
            "\"Number\"=dword:0000002a\n"
            "\"Short\"=hex(4):01,02\n"
            "\"Blob\"=hex:00,ff\n"
            "\"Empty\"=hex:\n"
            "\"None\"=hex(0):07\n"
            "\"Multi\"=hex(7):41,00,00\n"
            "\"Big\"=hex(ffffffff):09\n"
            "\"q\\\"\\x02\"=\"odd name\"\n"
            "@=\"default\"\n"
            "\"Twice\"=\"first\"\n"
            "\"twice\"=\"last\"\n"
            "\"Returns\"=\"two\"\r\r\n");
  // Same order as the lines above, with the repeated name listed once; the checks on entries 1 and
  // 13 depend on it.
  const char* const aszNames[] = {"Text", "Zero", "Plain", "Expand", "Number", "Short", "Blob", "Empty", "None", "Multi", "Big", "q\"\x02", "", "Twice", "Returns"};
  HKEY hKey = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ | KEY_SET_VALUE, &hKey), ERROR_SUCCESS);
  std::vector<Read> aBefore;
  for (const char* szName : aszNames)
  {
    aBefore.push_back(Query(hKey, szName));
    EXPECT_EQ(aBefore.back().m_iStatus, ERROR_SUCCESS) << szName;
  }
  EXPECT_EQ(aBefore[1].m_uiType, REG_SZ);
  // Three bytes are stored (41,00,42) and four come back, since a text lacking its terminator is
  // given one when read.
  EXPECT_EQ(aBefore[1].m_oData, std::string("A\0B\0", 4));
  EXPECT_EQ(aBefore[13].m_oData, std::string("last", 5)) << "a name given twice reads its last line";

  // Each rewrite keeps every value as it was read.
  const DWORD uiOther = 1;
  // The first pass rewrites the text typed by hand, the second the text that the first pass
  // produced, so a form that changes a little each time would show.
  for (int iRewrite = 0; iRewrite < 2; iRewrite++)
  {
    ASSERT_EQ(RegSetValueExA(hKey, "Other", 0, REG_DWORD, reinterpret_cast<LPCBYTE>(&uiOther), 4), ERROR_SUCCESS);
    for (size_t i = 0; i < aBefore.size(); i++)
    {
      const Read oAfter = Query(hKey, aszNames[i]);
      EXPECT_EQ(oAfter.m_iStatus, ERROR_SUCCESS) << aszNames[i];
      EXPECT_EQ(oAfter.m_uiType, aBefore[i].m_uiType) << aszNames[i];
      EXPECT_EQ(oAfter.m_oData, aBefore[i].m_oData) << aszNames[i];
    }
  }

  // A write changes the line that is read.
  ASSERT_EQ(RegSetValueExA(hKey, "TWICE", 0, REG_SZ, reinterpret_cast<LPCBYTE>("new"), 4), ERROR_SUCCESS);
  EXPECT_EQ(Query(hKey, "Twice").m_oData, std::string("new", 4));
  const std::string oText = ReadText();
  EXPECT_NE(oText.find("\"Twice\"=\"first\"\n\"twice\"=\"new\"\n"), std::string::npos) << oText;

  // Values of every kind written through the calls come back the same,
  // also after a rewrite.
  struct Kind
  {
    DWORD uiType;
    std::string oData;
  };
  // Covers empty data, a type number with all bits set and types with no form of their own. The
  // types differ from each other, which keeps the names built from them below distinct.
  const Kind aKinds[] = {{REG_SZ, std::string("text\0", 5)}, {REG_EXPAND_SZ, std::string("%x%\0", 4)}, {REG_BINARY, std::string("\0\1\xff", 3)},
                         {REG_DWORD, std::string("\x78\x56\x34\x12", 4)}, {REG_NONE, std::string()}, {7, std::string("a\0\0", 3)},
                         {0xB, std::string(8, '\x11')}, {0xFFFFFFFF, std::string("\x80", 1)}};
  for (const Kind& rKind : aKinds)
  {
    const std::string oName = "Kind" + std::to_string(rKind.uiType);
    ASSERT_EQ(RegSetValueExA(hKey, oName.c_str(), 0, rKind.uiType, reinterpret_cast<LPCBYTE>(rKind.oData.data()), DWORD(rKind.oData.size())),
              ERROR_SUCCESS);
  }
  // Setting an unrelated value forces one more rewrite, so the values just written have to survive
  // that as well.
  ASSERT_EQ(RegSetValueExA(hKey, "Other", 0, REG_DWORD, reinterpret_cast<LPCBYTE>(&uiOther), 4), ERROR_SUCCESS);
  for (const Kind& rKind : aKinds)
  {
    const Read oRead = Query(hKey, ("Kind" + std::to_string(rKind.uiType)).c_str());
    EXPECT_EQ(oRead.m_uiType, rKind.uiType);
    EXPECT_EQ(oRead.m_oData, rKind.oData) << rKind.uiType;
  }
  RegCloseKey(hKey);
}

TEST_F(Win32RegistryTest, KeysAndValuesThatAreMissing)
{
  HKEY hKey = nullptr;
  // A failed open leaves the handle as it was, here null.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND) << "no file";
  EXPECT_EQ(hKey, nullptr);

  WriteText("[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n");
  // A key above one with a section exists too; a sibling does not.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Qorvant", 0, KEY_READ, &hKey), ERROR_SUCCESS);
  HKEY hChild = nullptr;
  // A handle to a key that has no section of its own still works as a parent for opening keys
  // below it.
  ASSERT_EQ(RegOpenKeyExA(hKey, "Pastrel", 0, KEY_READ, &hChild), ERROR_SUCCESS);
  EXPECT_EQ(Query(hChild, "Gamma").m_iStatus, ERROR_FILE_NOT_FOUND);
  // "Pastre" is the start of an existing name but not a whole part of the path, so it must not
  // match.
  EXPECT_EQ(RegOpenKeyExA(hKey, "Pastre", 0, KEY_READ, &hChild), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &hChild), ERROR_FILE_NOT_FOUND);
  // An empty part between two backslashes is a bad argument, which is told apart from a key that
  // is merely absent.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\\\Qorvant", 0, KEY_READ, &hChild), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);

  // A closed handle stays invalid.
  EXPECT_EQ(RegCloseKey(hKey), ERROR_INVALID_HANDLE);
  EXPECT_EQ(Query(hKey, "Gamma").m_iStatus, ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyExA(hKey, "Pastrel", 0, KEY_READ, &hChild), ERROR_INVALID_HANDLE);
}

TEST_F(Win32RegistryTest, SizesRightsAndBadArguments)
{
  HKEY hKey = nullptr;
  // The last argument may be null when the caller does not care whether the key is new.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr), ERROR_SUCCESS);
  const char szText[] = "0123456789";
  ASSERT_EQ(RegSetValueExA(hKey, "Text", 0, REG_SZ, reinterpret_cast<LPCBYTE>(szText), sizeof(szText)), ERROR_SUCCESS);
  EXPECT_EQ(Query(hKey, "Text").m_iStatus, ERROR_ACCESS_DENIED) << "opened for writing only";
  const BYTE aThree[3] = {};
  // A number set through the call must be exactly four bytes, although a hex(4) line of two bytes
  // in the file is read as it stands.
  EXPECT_EQ(RegSetValueExA(hKey, "Number", 0, REG_DWORD, aThree, 3), ERROR_INVALID_PARAMETER);
  // Null data is refused when the size says there are bytes to read.
  EXPECT_EQ(RegSetValueExA(hKey, "Number", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
  RegCloseKey(hKey);

  DWORD uiDisposition = 0;
  // Creating a key that exists opens it with the rights asked for, so a handle made with KEY_READ
  // refuses the write below.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ, nullptr, &hKey, &uiDisposition), ERROR_SUCCESS);
  EXPECT_EQ(uiDisposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(RegSetValueExA(hKey, "Text", 0, REG_SZ, reinterpret_cast<LPCBYTE>(szText), 2), ERROR_ACCESS_DENIED);

  DWORD uiType = 0;
  DWORD uiSize = 0;
  // With no buffer the call succeeds and reports the size needed: ten digits and a terminator, 11.
  EXPECT_EQ(RegQueryValueExA(hKey, "Text", nullptr, &uiType, nullptr, &uiSize), ERROR_SUCCESS);
  EXPECT_EQ(uiSize, sizeof(szText));
  char aSmall[4] = {'x', 'x', 'x', 'x'};
  uiSize = sizeof(aSmall);
  EXPECT_EQ(RegQueryValueExA(hKey, "Text", nullptr, &uiType, reinterpret_cast<LPBYTE>(aSmall), &uiSize), ERROR_MORE_DATA);
  // The size is raised from 4 to 11 although the call failed, so a caller can make room and try
  // again.
  EXPECT_EQ(uiSize, sizeof(szText));
  EXPECT_EQ(aSmall[0], 'x') << "nothing is written on ERROR_MORE_DATA";
  // A buffer without a size gives no limit to write within and is refused.
  EXPECT_EQ(RegQueryValueExA(hKey, "Text", nullptr, &uiType, reinterpret_cast<LPBYTE>(aSmall), nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(hKey);
}

TEST_F(Win32RegistryTest, UnwritableFileFailsTheChange)
{
  // /dev/null is not a folder, so nothing can be created below it, whatever rights the test runs
  // with.
  Win32Layer::SetRegistryFile("/dev/null/registry.txt");
  HKEY hKey = nullptr;
  // Creating a key writes the file at once, so the failure shows here and not at a later value; no
  // handle is given out.
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr), ERROR_WRITE_FAULT);
  EXPECT_EQ(hKey, nullptr);
}

// A file past a bound reads as empty, with one line for however many calls;
// the next change replaces it (a line says so).
TEST_F(Win32RegistryTest, AFilePastItsBoundsIsRefusedOnceAndAChangeReplacesIt)
{
  const std::string oUsual =
      "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n\"Width\"=dword:00000320\n\"Gamma\"=\"0,5\"\n";
  std::string oKeys;
  for (int i = 0; i < 1024; i++) oKeys += "[HKEY_CURRENT_USER\\K" + std::to_string(i) + "]\n";
  struct Case
  {
    const char* szName;
    std::string oText;
    const char* szLine;
  };
  // Each text starts with a valid key and two values, so finding the key would mean part of the
  // file was used. The blank lines stay below the byte bound and trip the line bound; unlike in a
  // profile file, they count here. 1024 keys and the usual one make 1025.
  const Case aCases[] = {
      {"blank lines", oUsual + std::string(3000000, '\n'), "more lines than a registry file may hold; read as empty"},
      {"keys", oUsual + oKeys, "more keys than a registry file may hold; read as empty"},
      {"bytes", oUsual + "; " + std::string(5 << 20, 'x'), "bytes, more than the 4194304 a settings file may hold; read as empty"},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    // A new record for each case, so that the count of one line in total is not upset by the case
    // before.
    testsupport::TNoticeRecord oNotices;
    WriteText(rCase.oText);
    HKEY hKey = nullptr;
    for (int i = 0; i < 3; i++) EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(oNotices.Count(rCase.szLine), 1) << oNotices.Text();
    EXPECT_EQ(oNotices.Size(), 1u) << oNotices.Text();

    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr), ERROR_SUCCESS);
    const DWORD uiWidth = 640;
    ASSERT_EQ(RegSetValueExA(hKey, "Width", 0, REG_DWORD, reinterpret_cast<LPCBYTE>(&uiWidth), 4), ERROR_SUCCESS);
    EXPECT_EQ(Query(hKey, "Width").m_oData, std::string("\x80\x02\x00\x00", 4));
    RegCloseKey(hKey);
    // The file was read as empty, so the new text holds only what was set since: Width is 640
    // (0x280) and the old Gamma is gone.
    EXPECT_EQ(ReadText(), "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n\"Width\"=dword:00000280\n");
    // Creating the key and setting Width are two changes, but only the first replaces the refused
    // file, so one line is expected.
    EXPECT_EQ(oNotices.Count("the file read as empty is replaced"), 1) << oNotices.Text();
  }
}

// What is parsed is kept until the file changes, and a change is seen at
// the next call, even a rewrite at once to the same size, or another file
// put in its place; a change past the bounds is not written.
TEST_F(Win32RegistryTest, AChangedFileIsReadAgainAndAChangePastTheBoundsIsNotWritten)
{
  HKEY hKey = nullptr;
  for (const char* szWidth : {"00000001", "00000002", "00000003"})
  {
    WriteText(std::string("[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n\"Width\"=dword:") + szWidth + "\n");
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &hKey), ERROR_SUCCESS);
    // The lowest byte comes first in the data, so it equals the last of the eight digits. All
    // three texts have the same length.
    EXPECT_EQ(Query(hKey, "Width").m_oData[0], char(szWidth[7] - '0')) << szWidth;
    RegCloseKey(hKey);
  }
  testsupport::TTempFolder::WriteFile(m_oFolder.Path() + "/other.txt", "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n\"Width\"=dword:00000009\n");
  ASSERT_EQ(rename((m_oFolder.Path() + "/other.txt").c_str(), m_oFile.c_str()), 0);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &hKey), ERROR_SUCCESS);
  EXPECT_EQ(Query(hKey, "Width").m_oData[0], '\x09');

  // A written value reads back, and a rewrite by hand right after is seen.
  const DWORD uiHeight = 480;
  ASSERT_EQ(RegSetValueExA(hKey, "Height", 0, REG_DWORD, reinterpret_cast<LPCBYTE>(&uiHeight), 4), ERROR_SUCCESS);
  EXPECT_EQ(Query(hKey, "Height").m_oData, std::string("\xe0\x01\x00\x00", 4));
  std::string oText = ReadText();
  // Changes one digit and keeps the length, right after the layer's own write, so the file's size
  // cannot reveal the edit.
  oText.replace(oText.find("000001e0"), 8, "000001e1");
  WriteText(oText);
  // Asked through the handle opened before the edit: a handle names a key and does not hold on to
  // the values seen when it was opened.
  EXPECT_EQ(Query(hKey, "Height").m_oData, std::string("\xe1\x01\x00\x00", 4));

  testsupport::TNoticeRecord oNotices;
  // 2097152 bytes would fit the 4194304 allowed as they are, but in the file each byte takes two
  // hex digits and a comma, which comes to about 6.3 million characters.
  const std::string oHuge(2 << 20, 'x');
  EXPECT_EQ(RegSetValueExA(hKey, "Huge", 0, REG_BINARY, reinterpret_cast<LPCBYTE>(oHuge.data()), DWORD(oHuge.size())), ERROR_WRITE_FAULT);
  EXPECT_EQ(oNotices.Count("a value of 2097152 bytes is more than the file may hold; not written"), 1) << oNotices.Text();
  // A refused change must leave both the file and the values read from it as they were.
  EXPECT_EQ(ReadText(), oText);
  EXPECT_EQ(Query(hKey, "Height").m_oData, std::string("\xe1\x01\x00\x00", 4));
  RegCloseKey(hKey);
}

// A file the heap cannot hold is read as missing, with a line; with room
// again, the next call reads it.
TEST_F(Win32RegistryTest, AFileTheHeapCannotHoldIsRefusedAndTheNextCallReadsIt)
{
  testsupport::TNoticeRecord oNotices;
  WriteText("[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n\"Width\"=dword:00000320\n; " + std::string(200000, 'x') + "\n");
  testsupport::TSmallHeap oHeap(64u << 10);
  ASSERT_TRUE(oHeap.IsMade());
  HKEY hKey = nullptr;
  // Only this call runs on the small heap; the one after it has the usual memory and must go back
  // to the file instead of keeping the empty result.
  EXPECT_EQ(oHeap.Run([&hKey] { return RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &hKey); }), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(oNotices.Count("[registry] " + m_oFile + ": 200071 bytes are more than the memory can hold; read as empty"), 1) << oNotices.Text();
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &hKey), ERROR_SUCCESS);
  EXPECT_EQ(Query(hKey, "Width").m_oData, std::string("\x20\x03\x00\x00", 4));
  RegCloseKey(hKey);
}

TEST(Win32Registry, FileLiesInTheUsersConfigurationFolder)
{
  const char* szOldConfig = getenv("XDG_CONFIG_HOME");
  // Copied because a later setenv may invalidate what getenv returned; the pointer itself is used
  // afterwards only to tell whether the variable was set.
  const std::string oOldConfig = szOldConfig ? szOldConfig : "";
  const char* szOldHome = getenv("HOME");
  const std::string oOldHome = szOldHome ? szOldHome : "";
  setenv("HOME", "/home/player", 1);
  char szPath[512];

  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  ASSERT_TRUE(Win32Layer::GetRegistryFile(szPath, sizeof(szPath)));
  EXPECT_STREQ(szPath, "/somewhere/config/pastrel/registry.txt");
  // The path needs 38 characters and a terminator, so a buffer of 10 makes the call fail.
  EXPECT_FALSE(Win32Layer::GetRegistryFile(szPath, 10)) << "too short";

  // A relative folder does not count.
  setenv("XDG_CONFIG_HOME", "config", 1);
  ASSERT_TRUE(Win32Layer::GetRegistryFile(szPath, sizeof(szPath)));
  EXPECT_STREQ(szPath, "/home/player/.config/pastrel/registry.txt");

  // A path set by hand wins over both variables.
  Win32Layer::SetRegistryFile("/tmp/elsewhere.txt");
  ASSERT_TRUE(Win32Layer::GetRegistryFile(szPath, sizeof(szPath)));
  EXPECT_STREQ(szPath, "/tmp/elsewhere.txt");
  Win32Layer::SetRegistryFile(nullptr);

  // A variable that was unset is removed again, since setting it to an empty text would not be the
  // same state.
  if (szOldConfig)
    setenv("XDG_CONFIG_HOME", oOldConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  if (szOldHome)
    setenv("HOME", oOldHome.c_str(), 1);
  else
    unsetenv("HOME");
}
