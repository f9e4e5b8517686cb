// Damaged terrain files: every count, index and pointer of the terrain file
// and of the locator file set to values outside what it names, and the
// files cut short. A load either fails (logged, no terrain) or goes on
// without what is damaged; streaming always settles. Run in the sanitizer
// build, nothing is read outside the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Game/Terrain/TerrainTestSupport.h"
#include "Terrain/ATerrainVIS.h"

using namespace terraintest;

namespace {

class TerrainDamaged : public TerrainTest
{
protected:
  void SetUp() override
  {
    TerrainTest::SetUp();
    m_oFiles = WriteSmall();
  }

  // Loads the small terrain, visits two sections and lets it go; false when
  // streaming never settles.
  bool LoadAndVisit()
  {
    const int iFailedBefore = m_pLog->Count("no terrain from");
    Load(0);
    bool bSettled = true;
    for (TINT32 iSection : {0, 2})
    {
      s_iSection = iSection;
      bSettled = Settle() && bSettled;
      m_pTerrain->GetGroundHeightTop(50.0f, 50.0f, 0);
      m_pTerrain->FindLocator("pond_a");
    }
    // No terrain comes with its log line.
    if (!m_pTerrain->GetVIS())
    {
      EXPECT_EQ(m_pLog->Count("no terrain from"), iFailedBefore + 1);
    }
    if (bSettled) DestroyTerrain();
    return bSettled;
  }

  // The values a damaged field of that width takes.
  static std::vector<uint32_t> Damages(uint32_t a_uiSize, uint32_t a_uiValue)
  {
    if (a_uiSize == 1) return {0xFFu, (a_uiValue + 1) & 0xFFu};
    if (a_uiSize == 2) return {0xFFFFu, a_uiValue ^ 0x100u};
    // 0x06000000: a third of the engine heap, as a block size.
    return {0xFFFFFFFFu, 0xFFFFFFF0u, 0x7FFFFFF0u, 0x06000000u, a_uiValue ^ 0x100u};
  }

  static void Set(fixtures::ByteBuffer& a_rBuffer, const fixtures::FileField& a_rField, uint32_t a_uiValue)
  {
    if (a_rField.uiSize == 1) a_rBuffer.Set<uint8_t>(a_rField.uiOffset, uint8_t(a_uiValue));
    if (a_rField.uiSize == 2) a_rBuffer.Set<uint16_t>(a_rField.uiOffset, uint16_t(a_uiValue));
    if (a_rField.uiSize == 4) a_rBuffer.Set<uint32_t>(a_rField.uiOffset, a_uiValue);
  }

  static uint32_t Get(const fixtures::ByteBuffer& a_rBuffer, const fixtures::FileField& a_rField)
  {
    if (a_rField.uiSize == 1) return a_rBuffer.Get<uint8_t>(a_rField.uiOffset);
    if (a_rField.uiSize == 2) return a_rBuffer.Get<uint16_t>(a_rField.uiOffset);
    return a_rBuffer.Get<uint32_t>(a_rField.uiOffset);
  }

  fixtures::SmallTerrainFiles m_oFiles;
};

}  // namespace

TEST_F(TerrainDamaged, EveryFieldOfTheTerrainFile)
{
  const fixtures::TerrainLayout& rLayout = m_oFiles.oTerrainLayout;
  ASSERT_GT(rLayout.oFields.size(), 100u);
  int iLoads = 0;
  for (const fixtures::FileField& rField : rLayout.oFields)
  {
    fixtures::KVZWriter oProbe;
    auto& rProbe = oProbe.AddSection();
    fixtures::AddTerrain(oProbe, rProbe, m_oFiles.oTerrain);
    for (uint32_t uiValue : Damages(rField.uiSize, Get(rProbe, rField)))
    {
      SCOPED_TRACE(testing::Message() << rField.oName << " = " << uiValue);
      fixtures::KVZWriter oWriter;
      auto& rSection = oWriter.AddSection();
      fixtures::AddTerrain(oWriter, rSection, m_oFiles.oTerrain);
      Set(rSection, rField, uiValue);
      assettest::WriteFile(fixtures::kSmallTerrainPath, oWriter);
      ASSERT_TRUE(LoadAndVisit());
      iLoads++;
    }
  }
  const int iRefused = m_pLog->Count("no terrain from");
  // Most damage is caught at load; some leaves a usable terrain (a flag
  // byte, a name) or a model that does not load.
  EXPECT_GT(iRefused, iLoads / 2);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainDamaged, EveryFieldOfTheLocatorFile)
{
  for (const fixtures::FileField& rField : m_oFiles.oLocatorLayout.oFields)
  {
    fixtures::KVZWriter oProbe;
    auto& rProbe = oProbe.AddSection();
    fixtures::AddLocators(oProbe, rProbe, m_oFiles.oLocators);
    for (uint32_t uiValue : Damages(rField.uiSize, Get(rProbe, rField)))
    {
      SCOPED_TRACE(testing::Message() << rField.oName << " = " << uiValue);
      fixtures::KVZWriter oWriter;
      auto& rSection = oWriter.AddSection();
      fixtures::AddLocators(oWriter, rSection, m_oFiles.oLocators);
      Set(rSection, rField, uiValue);
      assettest::WriteFile(fixtures::kSmallTerrainLocators, oWriter);
      ASSERT_TRUE(LoadAndVisit());
    }
  }
}

// What would make the load's checks over every pair of sections cost more
// than the file holds is refused: a section count past those the load order
// can name (before the sections' records are looked at), and a section whose
// visibility list shares bytes with another's.
TEST_F(TerrainDamaged, SectionCountsAndVisibilityListsPastWhatTheFileHoldsAreRefused)
{
  const std::vector<fixtures::FileField>& rFields = m_oFiles.oTerrainLayout.oFields;
  const auto Find = [&](const char* a_szName) {
    const auto it = std::find_if(rFields.begin(), rFields.end(), [&](const fixtures::FileField& r) { return r.oName == a_szName; });
    EXPECT_NE(it, rFields.end()) << a_szName;
    return *it;
  };
  fixtures::KVZWriter oProbe;
  fixtures::AddTerrain(oProbe, oProbe.AddSection(), m_oFiles.oTerrain);
  const uint32_t uiFirstList = Get(oProbe.GetSection(0), Find("section0.visibilitylist"));
  const struct
  {
    const char* szField;
    uint32_t uiValue;
    const char* szLine;
  } aCases[] = {
      {"terrainvis.sectioncount", uint32_t(ATerrainVIS::MAX_SECTIONS) + 1u, "a section count out of range"},
      {"terrainvis.sectioncount", 0x7FFFFFFFu, "a section count out of range"},
      {"section1.visibilitylist", uiFirstList, "visibility lists share bytes"},
      {"section2.visibilitylist", uiFirstList + 1, "visibility lists share bytes"},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.szField << " = " << rCase.uiValue);
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    fixtures::AddTerrain(oWriter, rSection, m_oFiles.oTerrain);
    Set(rSection, Find(rCase.szField), rCase.uiValue);
    assettest::WriteFile(fixtures::kSmallTerrainPath, oWriter);
    m_pLog->Clear();
    ASSERT_TRUE(LoadAndVisit());
    EXPECT_EQ(m_pLog->Count(rCase.szLine), 1);
  }
}

TEST_F(TerrainDamaged, FilesCutShort)
{
  // The terrain file, the locator file, a model and the collision.
  for (size_t uiFile : {size_t(0), size_t(1), size_t(2), size_t(5)})
  {
    const std::string& rPath = m_oFiles.oFiles[uiFile].first;
    const std::vector<uint8_t>& rBytes = m_oFiles.oFiles[uiFile].second;
    for (size_t uiLength = 0; uiLength < rBytes.size(); uiLength += rBytes.size() / 13 + 1)
    {
      SCOPED_TRACE(testing::Message() << rPath << " cut to " << uiLength);
      assettest::WriteFile(rPath, std::vector<uint8_t>(rBytes.begin(), rBytes.begin() + std::ptrdiff_t(uiLength)));
      ASSERT_TRUE(LoadAndVisit());
    }
    assettest::WriteFile(rPath, rBytes);
  }
  EXPECT_GT(m_pLog->Count("could not be read"), 0);
}
