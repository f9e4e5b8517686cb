#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "Core/TMemory.h"
#include "File/TFileManager.h"
#include "T2Locale/T2Locale.h"
#include "support/TAssertCounter.h"
#include "support/THeapInfo.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::KVZWriter;
using testsupport::TTempFolder;

namespace {

// Language n is "Data/Locale/lang<n>.kvz".
class TTestLocale : public T2Locale
{
public:
  TTestLocale(TUINT32 a_uiSize, void* a_pArena) : T2Locale(8, a_uiSize, a_pArena) {}

  const char* GetLanguageFilename(TINT32 a_iLanguage) override
  {
    m_iNameCalls++;
    m_oName = "Data/Locale/lang" + std::to_string(a_iLanguage) + ".kvz";
    return m_oName.c_str();
  }

  // The texts of the current table ("<none>" for a missing one).
  std::vector<std::u16string> Texts() const
  {
    std::vector<std::u16string> oTexts;
    for (TINT32 i = 0; i < GetNumStrings(); i++)
    {
      const TWCHAR* pText = GetString(i);
      oTexts.emplace_back(pText ? pText : u"<none>");
    }
    return oTexts;
  }

  int m_iNameCalls = 0;
  std::string m_oName;
};

std::string FileName(int a_iLanguage)
{
  return "Data/Locale/lang" + std::to_string(a_iLanguage) + ".kvz";
}

// Where the parts of a built table lie, for damaging them.
struct TLayout
{
  uint32_t uiArrayField;
  std::vector<uint32_t> oTextFields;
};

// A text of the table that the language lacks: its entry stays null.
const std::u16string kMissing = u"<none>";

// The table record and its array in one section, the texts in a second one
// (or all in one section).
TLayout BuildLocale(KVZWriter& a_rWriter, const std::vector<std::u16string>& a_rTexts, bool a_bOneSection = false, bool a_bSymbol = true)
{
  KVZWriter::Section& rTable = a_rWriter.AddSection();
  KVZWriter::Section& rTexts = a_bOneSection ? rTable : a_rWriter.AddSection();
  TLayout oLayout;
  rTable.Put<int32_t>(int32_t(a_rTexts.size()));
  oLayout.uiArrayField = rTable.PutPointer(rTable, 8);
  for (size_t i = 0; i < a_rTexts.size(); i++) oLayout.oTextFields.push_back(rTable.Put<uint32_t>(0));
  for (size_t i = 0; i < a_rTexts.size(); i++)
  {
    const std::u16string& rText = a_rTexts[i];
    if (rText == kMissing) continue;
    const uint32_t uiAt = rTexts.PutBytes(rText.c_str(), (rText.size() + 1) * 2);
    rTable.SetPointer(oLayout.oTextFields[i], rTexts, uiAt);
  }
  rTexts.Align(4);
  if (a_bSymbol) a_rWriter.AddSymbol("LocaleStrings", rTable, 0);
  return oLayout;
}

void WriteLocale(int a_iLanguage, const std::vector<std::u16string>& a_rTexts, bool a_bCompressed = false)
{
  KVZWriter oWriter;
  BuildLocale(oWriter, a_rTexts);
  oWriter.WriteFile(FileName(a_iLanguage), a_bCompressed);
}

const std::vector<std::u16string> kEnglish{u"Start", u"Options", u"", u"Quit game"};
const std::vector<std::u16string> kGerman{u"Starten", u"Optionen", u"Gr\u00fc\u00dfe", u"Spiel beenden"};
const std::vector<std::u16string> kJapanese{u"\u958b\u59cb", u"\u8a2d\u5b9a", u"\U0001F600"};

class T2LocaleTest : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(TFileManager::Create());
    TTempFolder::MakeFolder("Data");
    TTempFolder::MakeFolder("Data/Locale");
  }
  void TearDown() override { TFileManager::Destroy(); }

  TTempFolder m_oFolder;
};

}  // namespace

TEST_F(T2LocaleTest, SetLanguageLoadsTheTextsOfTheLanguage)
{
  for (bool bCompressed : {false, true})
  {
    WriteLocale(1, kEnglish, bCompressed);
    WriteLocale(2, kJapanese, bCompressed);
    TTestLocale oLocale(4096, nullptr);
    EXPECT_EQ(T2Locale::GetSingleton(), &oLocale);

    // Nothing loaded yet.
    testsupport::TAssertCounter oCounter;
    EXPECT_EQ(oLocale.GetLanguage(), -1);
    EXPECT_EQ(oLocale.GetNumStrings(), 0);
    EXPECT_EQ(oLocale.GetString(0), nullptr);
    EXPECT_TRUE(oCounter.Saw("a_iNumString >= 0 && a_iNumString < GetNumStrings()"));
    oCounter.Clear();

    oLocale.SetLanguage(1);
    EXPECT_EQ(oLocale.GetLanguage(), 1);
    EXPECT_EQ(oLocale.m_oName, FileName(1));
    EXPECT_EQ(oLocale.Texts(), kEnglish);
    // The texts lie in the arena.
    const TUINT8* pArena = static_cast<TUINT8*>(oLocale.GetBuffer());
    for (TINT32 i = 0; i < oLocale.GetNumStrings(); i++)
    {
      const TUINT8* pText = reinterpret_cast<const TUINT8*>(oLocale.GetString(i));
      EXPECT_TRUE(pText >= pArena && pText < pArena + 4096 + 40);
    }
    EXPECT_EQ(oCounter.Count(), 0);
    EXPECT_EQ(oLocale.GetString(4), nullptr);
    EXPECT_EQ(oLocale.GetString(-1), nullptr);
    EXPECT_EQ(oCounter.Count(), 2);

    // UTF-16 texts, surrogate pairs included.
    oLocale.SetLanguage(2);
    EXPECT_EQ(oLocale.GetLanguage(), 2);
    EXPECT_EQ(oLocale.Texts(), kJapanese);
    EXPECT_EQ(oLocale.GetString(2)[0], 0xD83D);
  }
  EXPECT_EQ(T2Locale::GetSingleton(), nullptr);
}

TEST_F(T2LocaleTest, TheCurrentLanguageIsKeptAndAnotherIsReadAnew)
{
  WriteLocale(1, kEnglish);
  WriteLocale(2, kGerman);
  WriteLocale(3, kJapanese);
  TTestLocale oLocale(4096, nullptr);

  oLocale.SetLanguage(3);
  const TWCHAR* pFirst = oLocale.GetString(0);
  // The current language again: the file is not touched.
  std::remove(FileName(3).c_str());
  oLocale.SetLanguage(3);
  EXPECT_EQ(oLocale.m_iNameCalls, 1);
  EXPECT_EQ(oLocale.GetString(0), pFirst);
  EXPECT_EQ(oLocale.Texts(), kJapanese);

  // A negative language closes the file and keeps the last table.
  oLocale.SetLanguage(-1);
  EXPECT_EQ(oLocale.GetLanguage(), 3);
  EXPECT_EQ(oLocale.Texts(), kJapanese);
  EXPECT_EQ(oLocale.m_iNameCalls, 1);

  // Back to a language loaded before: read again from its file.
  oLocale.SetLanguage(1);
  EXPECT_EQ(oLocale.Texts(), kEnglish);
  oLocale.SetLanguage(2);
  EXPECT_EQ(oLocale.Texts(), kGerman);
  WriteLocale(1, {u"Changed", u"on disk"});
  oLocale.SetLanguage(1);
  EXPECT_EQ(oLocale.Texts(), (std::vector<std::u16string>{u"Changed", u"on disk"}));
  EXPECT_EQ(oLocale.m_iNameCalls, 4);

  // A missing file leaves no table, but is the current language.
  oLocale.SetLanguage(3);
  EXPECT_EQ(oLocale.GetLanguage(), 3);
  EXPECT_EQ(oLocale.GetNumStrings(), 0);
}

// A null entry is a text the language lacks: the table loads, the text is
// null, and looking a number up without the assertion answers null for
// numbers outside the table too. (The game's tests see the warnings.)
TEST_F(T2LocaleTest, AMissingTextIsNull)
{
  WriteLocale(1, {u"Start", kMissing, u"Quit"});
  TTestLocale oLocale(4096, nullptr);
  testsupport::TAssertCounter oCounter;
  oLocale.SetLanguage(1);
  EXPECT_EQ(oLocale.Texts(), (std::vector<std::u16string>{u"Start", kMissing, u"Quit"}));
  EXPECT_EQ(oLocale.GetString(1), nullptr);
  EXPECT_EQ(oLocale.FindString(1), nullptr);
  EXPECT_EQ(std::u16string(oLocale.FindString(2)), u"Quit");
  for (TINT32 iNumber : {3, 7, -3, 1 << 20}) EXPECT_EQ(oLocale.FindString(iNumber), nullptr) << iNumber;
  EXPECT_EQ(oCounter.Count(), 0) << "no assertion for a missing text";
}

TEST_F(T2LocaleTest, AnArenaTheLocaleAllocatesIsFreedWithIt)
{
  TMemory::MemBlock* pBlock = g_pMemory->CreateMemBlock(65536, "Locale", nullptr, 0);
  ASSERT_NE(pBlock, nullptr);
  auto Processes = [&] { return testsupport::HeapInfo(pBlock).m_uiNumProcesses; };

  TMemory::MemBlock* pPrevious = g_pMemory->SetGlobalBlock(pBlock);
  auto* pOwning = new TTestLocale(1000, nullptr);
  g_pMemory->SetGlobalBlock(pPrevious);
  EXPECT_EQ(Processes(), 2u);  // the locale and its arena
  EXPECT_NE(pOwning->GetBuffer(), nullptr);
  delete pOwning;
  EXPECT_EQ(Processes(), 0u);

  void* pArena = g_pMemory->Alloc(2048, 4, pBlock, nullptr, -1);
  auto* pGiven = new TTestLocale(2048, pArena);
  EXPECT_EQ(pGiven->GetBuffer(), pArena);
  WriteLocale(1, kGerman);
  pGiven->SetLanguage(1);
  EXPECT_EQ(pGiven->Texts(), kGerman);
  delete pGiven;
  EXPECT_EQ(Processes(), 1u);
  TFree(pArena);
  EXPECT_EQ(Processes(), 0u);
  g_pMemory->DestroyMemBlock(pBlock);
}

TEST_F(T2LocaleTest, AFileTooLargeForTheArenaFailsWithoutWritingPastIt)
{
  // One section of 8 + 2 * 4 bytes of table and 2 * 16 of texts (48), and 14
  // bytes of symbol name: with the header and the one-symbol table that the
  // locale adds, an arena of 62 bytes holds the file exactly.
  const std::vector<std::u16string> oTexts{u"abcdefg", u"hijklmn"};
  KVZWriter oWriter;
  BuildLocale(oWriter, oTexts, true);
  ASSERT_EQ(oWriter.GetSection(0).Size(), 48u);
  oWriter.WriteFile(FileName(1));
  {
    TTestLocale oExact(62, nullptr);
    oExact.SetLanguage(1);
    EXPECT_EQ(oExact.Texts(), oTexts);
  }
  {
    TTestLocale oShort(61, nullptr);
    oShort.SetLanguage(1);
    EXPECT_EQ(oShort.GetLanguage(), 1);
    EXPECT_EQ(oShort.GetNumStrings(), 0);
  }

  // A given arena: the bytes behind it stay untouched, and a smaller
  // language fits again afterwards.
  constexpr TUINT32 kArena = 512;
  constexpr TUINT32 kGuard = 256;
  auto* pMemory = static_cast<TUINT8*>(TMalloc(kArena + kGuard));
  memset(pMemory + kArena, 0xA5, kGuard);
  WriteLocale(2, {std::u16string(300, u'x')});
  WriteLocale(3, kEnglish);
  {
    TTestLocale oLocale(kArena, pMemory);
    oLocale.SetLanguage(3);
    EXPECT_EQ(oLocale.Texts(), kEnglish);
    oLocale.SetLanguage(2);
    EXPECT_EQ(oLocale.GetNumStrings(), 0);
    testsupport::TAssertCounter oCounter;
    EXPECT_EQ(oLocale.GetString(0), nullptr);
    oLocale.SetLanguage(3);
    EXPECT_EQ(oLocale.Texts(), kEnglish);
  }
  for (TUINT32 i = 0; i < kGuard; i++) ASSERT_EQ(pMemory[kArena + i], 0xA5) << i;
  TFree(pMemory);
}

TEST_F(T2LocaleTest, DamagedTablesLeaveNoTable)
{
  struct TCase
  {
    const char* szName;
    std::function<void(KVZWriter&, const TLayout&)> fnDamage;
    // The damage adds the symbols itself.
    bool bSymbols = false;
  };
  const std::vector<TCase> oCases{
      {"no symbol LocaleStrings", [](KVZWriter& w, const TLayout&) { w.AddSymbol("Other", w.GetSection(0), 0); }, true},
      {"negative count", [](KVZWriter& w, const TLayout&) { w.GetSection(0).Set<int32_t>(0, -1); }},
      {"count past the array", [](KVZWriter& w, const TLayout&) { w.GetSection(0).Set<int32_t>(0, 5); }},
      {"largest count", [](KVZWriter& w, const TLayout&) { w.GetSection(0).Set<int32_t>(0, 0x7FFFFFFF); }},
      {"array past its section", [](KVZWriter& w, const TLayout& l) { w.GetSection(0).Set<uint32_t>(l.uiArrayField, 20); }},
      {"array misaligned", [](KVZWriter& w, const TLayout& l) { w.GetSection(0).Set<uint32_t>(l.uiArrayField, 9); }},
      {"text past its section", [](KVZWriter& w, const TLayout& l) { w.GetSection(0).Set<uint32_t>(l.oTextFields[2], 4000); }},
      {"text misaligned", [](KVZWriter& w, const TLayout& l) { w.GetSection(0).Set<uint32_t>(l.oTextFields[1], 1); }},
      // The last text ends at its section's end, its terminator cut off.
      {"text without terminator",
       [](KVZWriter& w, const TLayout&) { w.GetSection(1).Bytes().resize(w.GetSection(1).Size() - 4); }},
      {"record at the end of its section",
       [](KVZWriter& w, const TLayout&) { w.AddSymbol("LocaleStrings", w.GetSection(0), w.GetSection(0).Size() - 4); }, true},
      {"record misaligned", [](KVZWriter& w, const TLayout&) { w.AddSymbol("LocaleStrings", w.GetSection(0), 2); }, true},
  };

  TTestLocale oLocale(4096, nullptr);
  WriteLocale(2, kGerman);
  for (const TCase& rCase : oCases)
  {
    SCOPED_TRACE(rCase.szName);
    KVZWriter oWriter;
    const TLayout oLayout = BuildLocale(oWriter, kEnglish, false, !rCase.bSymbols);
    rCase.fnDamage(oWriter, oLayout);
    oWriter.WriteFile(FileName(1));
    oLocale.SetLanguage(1);
    EXPECT_EQ(oLocale.GetNumStrings(), 0);
    oLocale.SetLanguage(2);
    EXPECT_EQ(oLocale.Texts(), kGerman);
  }
}

TEST_F(T2LocaleTest, TruncatedAndCorruptedFilesFailCleanly)
{
  TTestLocale oLocale(4096, nullptr);
  for (bool bCompressed : {false, true})
  {
    KVZWriter oWriter;
    BuildLocale(oWriter, kGerman);
    const std::vector<uint8_t> oGood = oWriter.Write(bCompressed);

    // Every cut of the file: no table, or the whole of it.
    for (size_t uiSize = 0; uiSize < oGood.size(); uiSize++)
    {
      const int iLanguage = 1 + int(uiSize % 2);
      fixtures::WriteBytes(FileName(iLanguage), std::vector<uint8_t>(oGood.begin(), oGood.begin() + uiSize));
      oLocale.SetLanguage(iLanguage);
      if (oLocale.GetNumStrings() != 0)
      {
        EXPECT_EQ(oLocale.Texts(), kGerman) << uiSize;
      }
    }

    // Damaged bytes: whatever loads is read to its end inside the loaded
    // memory (the sanitizer build checks every read).
    std::mt19937 oRandom(bCompressed ? 7 : 3);
    int iLoaded = 0;
    for (int iRun = 0; iRun < 1500; iRun++)
    {
      std::vector<uint8_t> oBytes = oGood;
      const int iFlips = 1 + int(oRandom() % 4);
      for (int i = 0; i < iFlips; i++) oBytes[oRandom() % oBytes.size()] = uint8_t(oRandom());
      const int iLanguage = 1 + iRun % 2;
      fixtures::WriteBytes(FileName(iLanguage), oBytes);
      oLocale.SetLanguage(iLanguage);
      size_t uiCharacters = 0;
      for (const std::u16string& rText : oLocale.Texts()) uiCharacters += rText.size();
      if (oLocale.GetNumStrings() > 0) iLoaded++;
      EXPECT_LT(uiCharacters, 4096u);
    }
    EXPECT_GT(iLoaded, 0);
  }
}
