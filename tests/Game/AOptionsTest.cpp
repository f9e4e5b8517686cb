/*
 * Checks how AOptions gathers its settings from built-in defaults, a registry text file, a saved
 * block and the command line, and how it reports what has changed. An options object reads the
 * registry file when it is constructed, so a test writes its values first and makes the object
 * afterwards. The registry path, command line, debugger state and borderless flag are shared by
 * the whole process, so the fixture sets them before each of its tests. The render distance scale
 * is read once per process, so its cases run in child processes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>

#include "AOptions.h"
#include "support/TAssertCounter.h"
#include "support/TNoticeRecord.h"
#include "support/TTempFolder.h"
#include "T2Locale/T2Locale.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32Registry.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace {

class AOptionsTest : public ::testing::Test
{
protected:
  // Writes no registry file: a test that does not call WriteRegistry sees the defaults.
  void SetUp() override
  {
    m_oFile = m_oFolder.Path() + "/registry.txt";
    Win32Layer::SetRegistryFile(m_oFile.c_str());
    Win32Layer::SetCommandLine("pastrel.exe");
    Win32Layer::SetDebuggerPresent(0);
    // A static member, so a value left by an earlier test could otherwise carry over.
    AOptions::ms_bBorderless = TFALSE;
    testsupport::TGameServices::Set();
  }
  // Runs before the members are destroyed, so the layer is given a null path while the folder
  // still exists.
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    Win32Layer::SetRegistryFile(nullptr);
    Win32Layer::SetCommandLine(nullptr);
    Win32Layer::SetDebuggerPresent(-1);
  }

  // Lines of the options key.
  void WriteRegistry(const std::string& a_rValues) const
  {
    // The key's header line is put in front here, so callers pass only value lines, each with its
    // newline. An empty string gives a key without values.
    testsupport::TTempFolder::WriteFile(m_oFile, "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n" + a_rValues);
  }

  testsupport::TTempFolder m_oFolder;
  std::string m_oFile;
};

}  // namespace

TEST_F(AOptionsTest, DefaultsWithoutTheRegistryKey)
{
  AOptions oOptions;
  EXPECT_EQ(AOptions::GetSingleton(), &oOptions);
  EXPECT_EQ(oOptions.GetSfxVolume(), 204);
  EXPECT_EQ(oOptions.GetMusicVolume(), 128);
  EXPECT_EQ(oOptions.GetVOVolume(), 128);
  EXPECT_EQ(oOptions.GetLanguage(), -1);
  EXPECT_TRUE(oOptions.IsRumbleEnabled());
  EXPECT_FALSE(oOptions.IsMouseInverted());
  EXPECT_EQ(oOptions.GetGamma(), 0.420849f);
  EXPECT_EQ(oOptions.GetWidth(), 800);
  EXPECT_EQ(oOptions.GetHeight(), 600);
  EXPECT_EQ(oOptions.GetSensitivity(), 0.5f);
  EXPECT_TRUE(oOptions.IsHighDetailGrassEnabled());
  EXPECT_TRUE(oOptions.IsControllerEnabled());
  EXPECT_FALSE(oOptions.IsWindowed());
  EXPECT_FALSE(AOptions::IsBorderless());
  // A new object has every change bit set until ApplySettings clears them.
  EXPECT_EQ(oOptions.GetChangedSettings(), TUINT32(AOptions::CHANGED_ALL));
}

TEST_F(AOptionsTest, TextsConvertAsDecimalNumbersClampedToTheUnitRange)
{
  struct Case
  {
    const char* m_szGamma;
    const char* m_szSensitivity;
    TFLOAT m_fGamma;
    TFLOAT m_fSensitivity;
  };
  // Conversion stops at the first character that does not fit: "0.5x" gives 0.5, and "0,75" as a
  // sensitivity stops at the comma and gives 0. Results outside 0 to 1 move to the nearer end, so
  // 7 becomes 1 and -0.1 becomes 0. NaN has its own row because every ordering comparison with it
  // is false, so a clamp built on comparisons alone could let it through.
  const Case aCases[] = {
      {"0,75", "0,75", 0.75f, 0.0f},  // only the gamma reads a comma as a point
      {"0.3", "0.3", 0.3f, 0.3f},
      {"1.5", "7", 1.0f, 1.0f},
      {"-3", "-0.1", 0.0f, 0.0f},
      {"abc", "", 0.0f, 0.0f},
      {"0000000000000,75", "1e-1", 0.75f, 0.1f},     // the comma is the 14th character
      {"00000000000000000,75", "0.5x", 0.0f, 0.5f},  // the comma is the 18th: kept
      {"nan", "nan", 0.0f, 0.0f},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.m_szGamma);
    WriteRegistry(std::string("\"Gamma\"=\"") + rCase.m_szGamma + "\"\n\"Sensitivity\"=\"" + rCase.m_szSensitivity + "\"\n");
    AOptions oOptions;
    EXPECT_EQ(oOptions.GetGamma(), rCase.m_fGamma);
    EXPECT_EQ(oOptions.GetSensitivity(), rCase.m_fSensitivity);
  }
}

TEST_F(AOptionsTest, RegistryNumbersAndValuesOfAnotherType)
{
  // The dword digits are hexadecimal: 400 is 4 * 256 = 1024 and 300 is 3 * 256 = 768. The windowed
  // value is 2 to show that it need not be exactly 1.
  WriteRegistry("\"RealForcedWindowed\"=dword:00000002\n"
                "\"Borderless\"=dword:00000001\n"
                "\"HighDetailGrass\"=dword:00000000\n"
                "\"ControllerEnabled\"=dword:00000000\n"
                "\"Width\"=dword:00000400\n"
                "\"Height\"=dword:00000300\n");
  {
    AOptions oOptions;
    EXPECT_TRUE(oOptions.IsWindowed());
    EXPECT_TRUE(AOptions::IsBorderless());
    EXPECT_FALSE(oOptions.IsHighDetailGrassEnabled());
    EXPECT_FALSE(oOptions.IsControllerEnabled());
    EXPECT_EQ(oOptions.GetWidth(), 1024);
    EXPECT_EQ(oOptions.GetHeight(), 768);
  }
  // The flag outlives the object that read it from the registry, so it is cleared by hand.
  AOptions::ms_bBorderless = TFALSE;

  // A value of another type, or one size only, leaves the default.
  const char* aResolutions[] = {
      "\"Width\"=dword:00000400\n",
      "\"Width\"=dword:00000400\n\"Height\"=dword:00000000\n",
      "\"Width\"=dword:ffffffff\n\"Height\"=dword:00000300\n",
      "\"Width\"=\"1024\"\n\"Height\"=dword:00000300\n",
      "\"Width\"=hex:00,04,00,00\n\"Height\"=dword:00000300\n",
  };
  // Width and height count only as a pair. Each row spoils one of the two (missing, zero,
  // ffffffff, which is -1 as a signed number, or another type), and the good one must be dropped
  // with it.
  for (const char* szValues : aResolutions)
  {
    SCOPED_TRACE(szValues);
    // Both types are swapped here: gamma is a number and the grass switch a text. If they were
    // accepted, gamma would be 1 and the grass off, so the defaults below show that they were not.
    WriteRegistry(std::string(szValues) + "\"Gamma\"=dword:00000001\n\"HighDetailGrass\"=\"0\"\n");
    AOptions oOptions;
    EXPECT_EQ(oOptions.GetWidth(), 800);
    EXPECT_EQ(oOptions.GetHeight(), 600);
    EXPECT_EQ(oOptions.GetGamma(), 0.420849f);
    EXPECT_TRUE(oOptions.IsHighDetailGrassEnabled());
  }
}

// Blank lines within the registry file's bounds are read past; a file of
// millions is refused with a line, and the options keep their defaults.
TEST_F(AOptionsTest, ARegistryOfBlankLinesPlaysOrIsRefusedWithALine)
{
  // These sizes differ from the default 800 by 600, so the width tells whether the file was read
  // or refused.
  const std::string oValues = "\"Width\"=dword:00000400\n\"Height\"=dword:00000300\n";
  {
    WriteRegistry(oValues + std::string(10000, '\n'));
    AOptions oOptions;
    EXPECT_EQ(oOptions.GetWidth(), 1024);
  }
  testsupport::TNoticeRecord oNotices;
  WriteRegistry(oValues + std::string(3000000, '\n'));
  AOptions oOptions;
  // Reads the refused file a second time, so that a repeated notice would show in the counts
  // below.
  oOptions.ReloadSettings();
  EXPECT_EQ(oOptions.GetWidth(), 800);
  EXPECT_EQ(oOptions.GetHeight(), 600);
  EXPECT_EQ(oNotices.Count("[registry] " + m_oFile + ": more lines than a registry file may hold; read as empty"), 1) << oNotices.Text();
  EXPECT_EQ(oNotices.Size(), 1u) << "once, however often it is read";
}

TEST_F(AOptionsTest, SavedBlockRoundTripsWithItsLayout)
{
  // Hexadecimal 500 is 5 * 256 = 1280, and 2d0 is 2 * 256 + 13 * 16 = 720.
  WriteRegistry("\"Width\"=dword:00000500\n\"Height\"=dword:000002d0\n\"RealForcedWindowed\"=dword:00000001\n");
  TUINT8 aBlock[AOptions::SAVED_SETTINGS_SIZE + 4];
  // The array is four bytes longer than the block. The fill shows a write past the end, and also
  // any padding that the save leaves unwritten.
  memset(aBlock, 0xEE, sizeof(aBlock));
  {
    AOptions oOptions;
    oOptions.SetSfxVolume(10);
    oOptions.SetMusicVolume(20);
    oOptions.SetVOVolume(30);
    oOptions.SetLanguage(3);
    oOptions.SetMouseInverted(TTRUE);
    oOptions.SetSensitivity(0.25f);
    ASSERT_TRUE(oOptions.SaveSettings(aBlock, AOptions::SAVED_SETTINGS_SIZE));
  }
  // Copies the bytes out, since reading a byte array through a TUINT32 pointer would break the
  // aliasing rules and might be misaligned.
  auto Word = [&](int a_iOffset) {
    TUINT32 uiWord;
    memcpy(&uiWord, aBlock + a_iOffset, 4);
    return uiWord;
  };
  EXPECT_EQ(Word(0), 1u);
  EXPECT_EQ(Word(4), 10u);
  EXPECT_EQ(Word(8), 20u);
  EXPECT_EQ(Word(12), 30u);
  EXPECT_EQ(Word(16), 3u);
  EXPECT_EQ(Word(20), 3u) << "rumble and inverted mouse";
  TFLOAT fGamma;
  memcpy(&fGamma, aBlock + 24, 4);
  EXPECT_EQ(fGamma, 0.420849f);
  EXPECT_EQ(Word(28), 1u) << "the windowed byte, then zeroed padding";
  EXPECT_EQ(Word(32), 1280u);
  EXPECT_EQ(Word(36), 720u);
  TFLOAT fSensitivity;
  memcpy(&fSensitivity, aBlock + 40, 4);
  EXPECT_EQ(fSensitivity, 0.25f);
  EXPECT_EQ(Word(44), 0xEEEEEEEEu) << "nothing past the block";

  // A save with padding garbage and another windowed byte.
  aBlock[28] = 2;
  // Loading must ignore this padding byte, while the 2 in the windowed byte before it must
  // survive: saving again has to give 2, not 1.
  aBlock[29] = 0x55;
  // Leaves the key without sizes, so the width of 1280 below has to come from the block.
  WriteRegistry("");
  AOptions oLoaded;
  // Clears the bits a new object starts with, so those seen after the load were set by the load.
  oLoaded.ApplySettings();
  ASSERT_TRUE(oLoaded.LoadSavedSettings(aBlock, AOptions::SAVED_SETTINGS_SIZE));
  EXPECT_EQ(oLoaded.GetChangedSettings(), TUINT32(AOptions::CHANGED_ALL));
  EXPECT_EQ(oLoaded.GetSfxVolume(), 10);
  EXPECT_EQ(oLoaded.GetLanguage(), 3);
  EXPECT_TRUE(oLoaded.IsMouseInverted());
  EXPECT_EQ(oLoaded.GetWidth(), 1280);
  EXPECT_EQ(oLoaded.GetSensitivity(), 0.25f);
  EXPECT_TRUE(oLoaded.IsWindowed());
  TUINT8 aAgain[AOptions::SAVED_SETTINGS_SIZE];
  ASSERT_TRUE(oLoaded.SaveSettings(aAgain, sizeof(aAgain)));
  EXPECT_EQ(aAgain[28], 2);
  EXPECT_EQ(aAgain[29], 0) << "padding is written as zeros";
}

TEST_F(AOptionsTest, ShortBuffersAreRefused)
{
  AOptions oOptions;
  // With the bits cleared first, the zero at the end shows that a refused load marks nothing.
  oOptions.ApplySettings();
  TUINT8 aShort[AOptions::SAVED_SETTINGS_SIZE - 1];
  memset(aShort, 0xEE, sizeof(aShort));
  // Each of the three refused calls raises one assertion. The null pointer is refused even though
  // its size is right.
  testsupport::TAssertCounter oCounter;
  EXPECT_FALSE(oOptions.SaveSettings(aShort, sizeof(aShort)));
  // The refusal comes before anything is written to the start of the buffer.
  EXPECT_EQ(aShort[0], 0xEE);
  EXPECT_FALSE(oOptions.LoadSavedSettings(aShort, sizeof(aShort)));
  EXPECT_FALSE(oOptions.LoadSavedSettings(TNULL, AOptions::SAVED_SETTINGS_SIZE));
  EXPECT_EQ(oCounter.Count(), 3);
  EXPECT_EQ(oOptions.GetSfxVolume(), 204);
  EXPECT_EQ(oOptions.GetChangedSettings(), 0u);
}

TEST_F(AOptionsTest, SettersMarkWhatChanged)
{
  AOptions oOptions;
  EXPECT_TRUE(oOptions.ApplySettings());
  EXPECT_EQ(oOptions.GetChangedSettings(), 0u);

  oOptions.SetMouseInverted(TTRUE);
  EXPECT_EQ(oOptions.GetChangedSettings(), TUINT32(AOptions::CHANGED_CONTROLS));
  EXPECT_TRUE(oOptions.IsMouseInverted());
  EXPECT_TRUE(oOptions.IsRumbleEnabled());
  oOptions.SetMouseInverted(TFALSE);
  EXPECT_FALSE(oOptions.IsMouseInverted());
  oOptions.SetVOVolume(5);
  oOptions.SetLanguage(2);
  // Bits add up until ApplySettings: the controls bit from the mouse is still set, and the volume
  // and language complete the set.
  EXPECT_EQ(oOptions.GetChangedSettings(), TUINT32(AOptions::CHANGED_ALL));
  oOptions.ApplySettings();

  oOptions.SetDisplay(640, 480, TTRUE, TTRUE);
  // The display lies outside the change bits; the getters show the new values at once.
  EXPECT_EQ(oOptions.GetChangedSettings(), 0u);
  EXPECT_EQ(oOptions.GetWidth(), 640);
  EXPECT_TRUE(oOptions.IsWindowed());
  EXPECT_TRUE(AOptions::IsBorderless());
  oOptions.ReloadSettings();
  EXPECT_EQ(oOptions.GetWidth(), 800) << "the display comes from the registry again";
  EXPECT_FALSE(oOptions.IsWindowed());
  EXPECT_EQ(oOptions.GetVOVolume(), 5) << "the saved volumes stay";
  // A reload marks everything, even the volumes it left alone.
  EXPECT_EQ(oOptions.GetChangedSettings(), TUINT32(AOptions::CHANGED_ALL));

  EXPECT_TRUE(AOptions::IsResolutionCompatible(1, 1));
  EXPECT_FALSE(AOptions::IsResolutionCompatible(0, 600));
  EXPECT_FALSE(AOptions::IsResolutionCompatible(800, -1));
}

// A locale that loads no file: it only takes the language it is given.
class TLanguageOnlyLocale : public T2Locale
{
public:
  TLanguageOnlyLocale() : T2Locale(1, 64, TNULL) {}
  const char* GetLanguageFilename(TINT32) override { return TNULL; }
};

TEST_F(AOptionsTest, ApplyingSelectsTheLanguageOnTheLocaleAndReplacesOneNotOffered)
{
  // ApplySettings is not handed the locale, so this one must already exist when the settings are
  // applied.
  TLanguageOnlyLocale oLocale;
  AOptions oOptions;
  struct Case
  {
    TINT32 iLanguage;
    TINT32 iSelected;
  };
  // -1 (none saved), out of range, and Japanese (2, not offered) become 1.
  for (const Case& rCase : {Case{-1, 1}, Case{2, 1}, Case{3, 3}, Case{99, 1}, Case{0, 0}})
  {
    // Marks the language as changed; without that, ApplySettings would leave the locale alone, as
    // the end of the test shows.
    oOptions.SetLanguage(rCase.iLanguage);
    EXPECT_TRUE(oOptions.ApplySettings());
    EXPECT_EQ(oOptions.GetLanguage(), rCase.iSelected) << rCase.iLanguage;
    EXPECT_EQ(oLocale.GetLanguage(), rCase.iSelected) << rCase.iLanguage;
    EXPECT_EQ(oOptions.GetChangedSettings(), 0u);
  }
  // Nothing changed: the locale keeps its language.
  oLocale.SetLanguage(3);
  // The options still hold 0 from the last round, so a locale that stays at 3 was not set again.
  oOptions.ApplySettings();
  EXPECT_EQ(oLocale.GetLanguage(), 3);
}

TEST_F(AOptionsTest, WindowedByCommandLineOrDebugger)
{
  // One object serves all the cases, because IsWindowed looks at the command line and the debugger
  // on each call.
  AOptions oOptions;
  // The second line hides its switch inside a longer word, so a match anywhere in the text is
  // enough.
  const char* aWindowed[] = {"pastrel.exe -windowed", "pastrel.exe -x-background-y"};
  for (const char* szCommandLine : aWindowed)
  {
    Win32Layer::SetCommandLine(szCommandLine);
    EXPECT_TRUE(oOptions.IsWindowed()) << szCommandLine;
  }
  Win32Layer::SetCommandLine("pastrel.exe -window");
  EXPECT_FALSE(oOptions.IsWindowed());
  Win32Layer::SetDebuggerPresent(1);
  EXPECT_TRUE(oOptions.IsWindowed());
}

// The scale reads the command line once per process: each case runs in a
// process of its own.
TEST(AOptionsDeathTest, RenderDistanceScaleFromTheCommandLine)
{
  // This style starts the test program afresh for each child, so a scale already read in the
  // parent is not inherited as it would be by a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case
  {
    const char* m_szCommandLine;
    int m_iPercent;
  };
  // Both 25 and 100 are accepted. A value of 24 falls back to 100 instead of being raised to 25,
  // and the switch needs a space before its number.
  const Case aCases[] = {
      {"pastrel.exe -renderdistance 25", 25}, {"pastrel.exe -renderdistance 24", 100},
      {"pastrel.exe -renderdistance 100", 100}, {"pastrel.exe -renderdistance 101", 100},
      {"pastrel.exe -renderdistance 60 -windowed", 60}, {"pastrel.exe -renderdistance60", 100},
      {"pastrel.exe", 100},
  };
  for (const Case& rCase : aCases)
  {
    // The exit code carries the scale as a percentage: 0.6 * 100 is rounded to 60. A second read
    // that differs exits with 0, which no case expects.
    EXPECT_EXIT(
        {
          Win32Layer::SetCommandLine(rCase.m_szCommandLine);
          const TFLOAT fScale = AOptions::GetRenderDistanceScale();
          Win32Layer::SetCommandLine("pastrel.exe -renderdistance 50");
          if (AOptions::GetRenderDistanceScale() != fScale) _exit(0);  // read once only
          _exit(int(std::lround(fScale * 100.0f)));
        },
        ::testing::ExitedWithCode(rCase.m_iPercent), "")
        << rCase.m_szCommandLine;
  }
}
