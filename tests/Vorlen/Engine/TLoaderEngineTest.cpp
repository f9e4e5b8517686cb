#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "Core/TMemory.h"
#include "File/TKVZ.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/TUtil.h"
#include "support/TStubAssetStreamer.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::KVZWriter;
using testsupport::TStubAssetStreamer;
using testsupport::TTempFolder;

namespace {

// The game's locale manager as far as the engine sees it: eight languages,
// an arena it does not own.
class TGameLocale : public T2Locale
{
public:
  static constexpr TUINT32 kArenaSize = 307200;
  explicit TGameLocale(void* a_pArena) : T2Locale(8, kArenaSize, a_pArena) {}

  const char* GetLanguageFilename(TINT32 a_iLanguage) override
  {
    static const char* const s_aNames[] = {"Data/Locale/eng.kvz", "Data/Locale/eng-uk.kvz", "Data/Locale/jpn.kvz", "Data/Locale/ger.kvz",
                                           "Data/Locale/ita.kvz", "Data/Locale/spa.kvz",    "Data/Locale/fre.kvz", "Data/Locale/nld.kvz"};
    return a_iLanguage >= 0 && a_iLanguage < 8 ? s_aNames[a_iLanguage] : "";
  }
};

void WriteLocale(const std::string& a_rPath, const std::vector<std::u16string>& a_rTexts)
{
  KVZWriter oWriter;
  auto& rTable = oWriter.AddSection();
  auto& rTexts = oWriter.AddSection();
  rTable.Put<int32_t>(int32_t(a_rTexts.size()));
  rTable.PutPointer(rTable, 8);
  for (const std::u16string& rText : a_rTexts) rTable.PutPointer(rTexts, rTexts.PutBytes(rText.c_str(), (rText.size() + 1) * 2));
  oWriter.AddSymbol("LocaleStrings", rTable, 0);
  oWriter.WriteFile(a_rPath, true);
}

std::string ReadLogs()
{
  std::string oText;
  for (const auto& rEntry : std::filesystem::directory_iterator("Logs"))
  {
    std::ifstream oFile(rEntry.path());
    std::stringstream oStream;
    oStream << oFile.rdbuf();
    oText += oStream.str();
  }
  return oText;
}

}  // namespace

// The game's start-up and shutdown as the engine sees them: the locale picks
// language 1 and the streamer loads models on the loader thread, all through
// the created engine's file manager (folders on disk in another letter case).
TEST(TLoaderEngine, TheLocaleAndTheLoaderThreadRunInTheCreatedEngine)
{
  TTempFolder oFolder;
  TTempFolder::MakeFolder("Logs");
  TTempFolder::MakeFolder("data");
  TTempFolder::MakeFolder("data/locale");
  TTempFolder::MakeFolder("data/models");
  WriteLocale("data/locale/eng-uk.kvz", {u"Colour", u"Favourite"});
  WriteLocale("data/locale/eng.kvz", {u"Color", u"Favorite"});
  {
    KVZWriter oWriter;
    auto& rMain = oWriter.AddSection();
    rMain.Put<uint32_t>(0xBA2E);
    oWriter.AddSymbol("Main", rMain, 0);
    oWriter.WriteFile("data/models/barn.kvz", true);
  }

  TUtil::VORLENParams oParams;
  oParams.szName = "pastrel";
  ASSERT_TRUE(TUtil::VorlenCreate(oParams));

  void* pArena = TMemalign(TGameLocale::kArenaSize, 4);
  new TGameLocale(pArena);
  T2Locale* pLocale = T2Locale::GetSingleton();
  pLocale->SetLanguage(1);
  ASSERT_EQ(pLocale->GetNumStrings(), 2);
  EXPECT_EQ(std::u16string(pLocale->GetString(0)), u"Colour");
  pLocale->SetLanguage(0);
  EXPECT_EQ(std::u16string(pLocale->GetString(1)), u"Favorite");

  {
    TKVZ oBarn;
    TKVZ oMissing;
    std::vector<uint32_t> oValues;
    TStubAssetStreamer oStreamer;
    TStubAssetStreamer::KVZLoaderJob oBarnJob(&oBarn, "Data/Models/Barn.kvz", [&](TKVZ& a_rKVZ) {
      const uint32_t* pValue = a_rKVZ.CastSymbol<uint32_t>("Main");
      oValues.push_back(pValue ? *pValue : 0);
    });
    TStubAssetStreamer::KVZLoaderJob oMissingJob(&oMissing, "Data/Models/missing.kvz", [&](TKVZ& a_rKVZ) {
      oValues.push_back(a_rKVZ.GetHeader() ? 1 : 0);
    });
    oStreamer.QueueJob(&oBarnJob);
    oStreamer.QueueJob(&oMissingJob);
    for (int i = 0; i < 100000 && !oStreamer.IsIdle(); i++)
    {
      oStreamer.Update();
      Sleep(0);
    }
    EXPECT_EQ(oValues, (std::vector<uint32_t>{0xBA2E, 0}));
  }

  // Shutdown: the arena is taken before the locale goes, and freed after.
  void* pBuffer = pLocale->GetBuffer();
  EXPECT_EQ(pBuffer, pArena);
  TSingleton<T2Locale>::DestroySingleton();
  EXPECT_EQ(T2Locale::GetSingleton(), nullptr);
  TFree(pBuffer);
  TUtil::VorlenDestroy();

  // The failed load was logged from the loader thread.
  EXPECT_NE(ReadLogs().find("missing.kvz"), std::string::npos);
}
