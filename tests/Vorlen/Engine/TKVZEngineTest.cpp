/*
 * Loads one sound and one damaged resource file through a running engine, checking results,
 * pointer fix-up and logged errors. Both files are written before the engine is created. The
 * record and its listener live in an inner block, so they are gone before the engine is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "File/TKVZ.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TUtil.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using testsupport::TTempFolder;

namespace {

struct TLogRecord
{
  std::vector<std::string> oErrors;

  static TBOOL OnLog(TLogRecord* a_pRecord, TUtil*, TUtil::LogEvent* a_pEvent)
  {
    if (a_pEvent->m_eType == TUtil::LogType_Error) a_pRecord->oErrors.emplace_back(a_pEvent->m_szString);
    return TTRUE;
  }
};

}  // namespace

TEST(TKVZEngineTest, ResourceFilesLoadThroughTheEnginesFileManagerAndBadOnesAreLogged)
{
  TTempFolder oFolder;
  TTempFolder::MakeFolder("Logs");
  TTempFolder::MakeFolder("Data");
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  // The first word points at offset 4 of its own section, the word holding 7, so a correct load
  // turns it into the address of pMain plus 4.
  rSection.PutPointer(rSection, 4);
  rSection.Put<uint32_t>(7);
  oWriter.AddSymbol("Main", rSection, 0);
  oWriter.WriteFile("Data/good.kvc", true);
  std::vector<uint8_t> oBad = oWriter.Write(false);
  oBad[12 + 8 + 4] = 9;  // nine sections in a header with room for one
  fixtures::WriteBytes("Data/bad.kvz", oBad);

  TUtil::VORLENParams oParams;
  oParams.szName = "pastrel";
  ASSERT_TRUE(TUtil::VorlenCreate(oParams));
  {
    TLogRecord oRecord;
    TListener<TLogRecord, TUtil, TUtil::LogEvent> oListener;
    oListener.Connect(TUtil::GetLogEmitter(), &oRecord, &TLogRecord::OnLog, 0);

    TKVZ oGood;
    // Folder case, file case and separator all differ from the name written, yet the load must
    // find the file.
    ASSERT_EQ(oGood.Load("DATA\\Good.kvc", 0), TKVZ::LOAD_OK);
    const TUINT32* pMain = oGood.CastSymbol<TUINT32>("Main");
    ASSERT_NE(pMain, nullptr);
    // The stored pointer is 32 bits wide, so the address is cut to its low half for the
    // comparison.
    EXPECT_EQ(pMain[0], TUINT32(reinterpret_cast<uintptr_t>(pMain)) + 4);
    EXPECT_EQ(pMain[1], 7u);
    EXPECT_TRUE(oRecord.oErrors.empty());

    TKVZ oBadFile;
    EXPECT_EQ(oBadFile.Load("Data/bad.kvz", 0), TKVZ::LOAD_FAILED);
    ASSERT_EQ(oRecord.oErrors.size(), 1u);
    EXPECT_NE(oRecord.oErrors[0].find("TKVZ::Load - Data/bad.kvz"), std::string::npos) << oRecord.oErrors[0];
    // A file that cannot be opened has its own result but still adds one error line.
    EXPECT_EQ(oBadFile.Load("Data/none.kvz", 0), TKVZ::LOAD_OPENFAILED);
    EXPECT_EQ(oRecord.oErrors.size(), 2u);
  }
  TUtil::VorlenDestroy();
}
