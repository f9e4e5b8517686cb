/*
 * Checks the path from a stored table of texture sections to drawn quads: fixture files are
 * written, the manager opens one, sections are looked up by name, and their material and UVs are
 * compared with what a recording renderer saw. The manager is reached through static calls, so an
 * open table is shared state that has to be closed between tests. Other tests feed it damaged
 * tables, which have to be refused without an assertion, and swap textures under an open table,
 * which takes effect through UpdateMaterials. The last two leave the manager aside and exercise
 * the UV mirroring, depth and size rules of rectangles and polygons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "File/TKVZ.h"
#include "Fixtures/GUIWriter.h"
#include "GUITestSupport.h"
#include "GUI/T2GUIPolygon.h"
#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "support/TLogRecord.h"

using namespace Vorlen;
using guitest::Kind;

namespace sectiontest {

// The numbers are left, top, right and bottom in texels. "flipped" has left 40 beyond right 8 and
// top 10 beyond bottom 2, to test reversed edges; "elsewhere" names a texture that SetUp does not
// load, so it starts without a material.
fixtures::TextureSectionTable Table()
{
  fixtures::TextureSectionTable oTable;
  oTable.oSections = {{"clock", "hud.tga", 16, 32, 48, 64}, {"flipped", "hud.tga", 40, 10, 8, 2}, {"elsewhere", "other.tga", 0, 0, 4, 4}};
  return oTable;
}

class T2GUITextureSectionTest : public guitest::GUITest
{
protected:
  void SetUp() override
  {
    guitest::GUITest::SetUp();
    // Upper case here against "hud.tga" in the table: the tests pass only if texture names match
    // regardless of case, unlike section names.
    m_oRenderer.AddTexture("HUD.tga", 256, 128);
  }
  void TearDown() override
  {
    // Closes the table before the base fixture is torn down, so that no open table reaches the
    // next test. Some tests have already closed it by then, so Close also has to accept having
    // nothing open.
    T2GUITextureSectionManager::Close();
    guitest::GUITest::TearDown();
  }
};

}  // namespace sectiontest

using namespace sectiontest;

TEST_F(T2GUITextureSectionTest, AFixtureTableGivesUVsSizesAndMaterials)
{
  fixtures::WriteTextureSectionFile("texsec.kvz", Table());
  // With a null second argument the manager loads the named file itself and looks for the plain
  // symbol "texturesections".
  ASSERT_TRUE(T2GUITextureSectionManager::Open("texsec.kvz", nullptr));
  EXPECT_EQ(T2GUITextureSectionManager::GetNumSections(), 3);

  T2GUITextureSection* pClock = T2GUITextureSectionManager::GetTextureSection("clock");
  ASSERT_NE(pClock, nullptr);
  EXPECT_STREQ(pClock->GetTextureName(), "hud.tga");
  EXPECT_EQ(pClock->GetLeft(), 16);
  EXPECT_EQ(pClock->GetBottom(), 64);
  const TVector4 vUV1 = pClock->GetUV1(), vUV2 = pClock->GetUV2();
  // Each vector packs two corners, clockwise from the top left: UV1 holds top left and top right,
  // UV2 bottom right and bottom left. On the 256 x 128 texture, 16 / 256 = 0.0625, 48 / 256 =
  // 0.1875, 32 / 128 = 0.25 and 64 / 128 = 0.5.
  EXPECT_EQ((std::vector<float>{vUV1.x, vUV1.y, vUV1.z, vUV1.w}), (std::vector<float>{0.0625f, 0.25f, 0.1875f, 0.25f}));
  EXPECT_EQ((std::vector<float>{vUV2.x, vUV2.y, vUV2.z, vUV2.w}), (std::vector<float>{0.1875f, 0.5f, 0.0625f, 0.5f}));
  ASSERT_NE(pClock->GetMaterial(), nullptr);
  EXPECT_EQ(pClock->GetMaterial()->GetTexture(), m_oRenderer.GetTexture("hud.tga"));
  // A section whose texture is not loaded has no material; a reversed one still has a positive size.
  EXPECT_EQ(T2GUITextureSectionManager::GetTextureSection("elsewhere")->GetMaterial(), nullptr);
  // The size is the distance between the edges whatever their order: |8 - 40| = 32 and |2 - 10| =
  // 8.
  EXPECT_EQ(T2GUITextureSectionManager::GetTextureSection("flipped")->GetWidth(), 32.0f);
  EXPECT_EQ(T2GUITextureSectionManager::GetTextureSection("flipped")->GetHeight(), 8.0f);
  // Section names are case-sensitive, so "Clock" does not find "clock".
  EXPECT_EQ(T2GUITextureSectionManager::GetTextureSection("Clock"), nullptr);
  EXPECT_EQ(T2GUITextureSectionManager::GetTextureSection("none"), nullptr);

  // A rectangle given the section: its size, material and upright UVs.
  T2GUIRectangle oRectangle;
  // Takes the size from the section's edges: 48 - 16 = 32 wide and 64 - 32 = 32 high.
  oRectangle.SetTextureSectionAndSize(pClock);
  EXPECT_EQ(oRectangle.GetWidth(), 32.0f);
  EXPECT_EQ(oRectangle.GetHeight(), 32.0f);
  Root().AddChildTail(oRectangle);
  m_pContext->Render();
  const auto aQuads = m_oRenderer.CallsOf(Kind::Rectangle);
  ASSERT_EQ(aQuads.size(), 1u);
  EXPECT_EQ(aQuads[0].pMaterial, pClock->GetMaterial());
  // The quad is centred on the rectangle's position, so a width of 32 runs from -16 to 16.
  EXPECT_EQ(aQuads[0].vMin.x, -16.0f);
  EXPECT_EQ(aQuads[0].vMax.y, 16.0f);
  EXPECT_EQ(aQuads[0].vUV0.x, 0.0625f);
  EXPECT_EQ(aQuads[0].vUV1.y, 0.5f);
  EXPECT_TRUE(m_oRenderer.CallsOf(Kind::ResetZCoordinate).empty());
  // The rectangle is a local, so it is unlinked from the root before it goes out of scope.
  oRectangle.RemoveSelf();
}

// A section the open table lacks is a warning naming it, once per name.
TEST_F(T2GUITextureSectionTest, ASectionTheTableLacksIsLoggedOncePerName)
{
  fixtures::WriteTextureSectionFile("texsec.kvz", Table());
  ASSERT_TRUE(T2GUITextureSectionManager::Open("texsec.kvz", nullptr));
  testsupport::TLogRecord oLog;
  // "clock" exists and logs nothing, and the second "Hay_Bale" is suppressed. "hay_bale" differs
  // in case, so it counts as another name and gets its own line.
  for (const char* szName : {"Hay_Bale", "clock", "Hay_Bale", "hay_bale"}) T2GUITextureSectionManager::GetTextureSection(szName);
  EXPECT_EQ(oLog.Lines(TUtil::LogType_Warning),
            (std::vector<std::string>{"missing texture section 'Hay_Bale'\n", "missing texture section 'hay_bale'\n"}));
}

TEST_F(T2GUITextureSectionTest, ALoadedFileIsSearchedForItsOwnSymbolAndMaterialsFollowTheTextures)
{
  // The start-up pack holds the table as "texsec_texturesections".
  fixtures::WriteTextureSectionFile("pack.kvz", Table(), "texsec_texturesections");
  TKVZ oPack;
  ASSERT_EQ(oPack.Load(TString8("pack.kvz"), 0), TKVZ::LOAD_OK);
  // The symbol is made from the path: directories are dropped at either kind of slash, the
  // extension goes, the rest is lowered to "texsec" and "_texturesections" is appended. The table
  // is then used in place inside the pack, which therefore has to outlive it.
  ASSERT_TRUE(T2GUITextureSectionManager::Open("data\\gui/TexSec.kvz", &oPack));
  T2GUITextureSection* pClock = T2GUITextureSectionManager::GetTextureSection("clock");
  ASSERT_NE(pClock, nullptr);
  ASSERT_NE(pClock->GetMaterial(), nullptr);

  // The texture goes: the material goes too; another texture comes: a material for it.
  m_oRenderer.RemoveTexture("hud.tga");
  m_oRenderer.AddTexture("other.tga", 8, 8);
  // Sections do not follow texture changes by themselves; this call matches them to the loaded
  // textures again. The section pointers fetched earlier stay valid across it.
  T2GUITextureSectionManager::UpdateMaterials();
  EXPECT_EQ(pClock->GetMaterial(), nullptr);
  T2GUITextureSection* pElsewhere = T2GUITextureSectionManager::GetTextureSection("elsewhere");
  ASSERT_NE(pElsewhere, nullptr);
  ASSERT_NE(pElsewhere->GetMaterial(), nullptr);
  // The coordinates are worked out from the texture's size once it is there: right edge 4 / width
  // 8 = 0.5.
  EXPECT_EQ(pElsewhere->GetUV2().x, 0.5f);
  EXPECT_EQ(m_oRenderer.LiveMaterials(), 1);

  // A texture of the same name loaded anew: the material is made again for it.
  TTexture* pNew = m_oRenderer.AddTexture("other.tga", 16, 16);
  T2GUITextureSectionManager::UpdateMaterials();
  ASSERT_NE(pElsewhere->GetMaterial(), nullptr);
  EXPECT_EQ(pElsewhere->GetMaterial()->GetTexture(), pNew);
  // The new texture is 16 wide, so the same edge gives 4 / 16 = 0.25. The live count of 1 below
  // shows that the old material was released rather than leaked.
  EXPECT_EQ(pElsewhere->GetUV2().x, 0.25f);
  EXPECT_EQ(m_oRenderer.LiveMaterials(), 1);

  // Closing leaves the pack to its owner, without materials.
  T2GUITextureSectionManager::Close();
  EXPECT_FALSE(T2GUITextureSectionManager::IsOpen());
  EXPECT_EQ(m_oRenderer.LiveMaterials(), 0);
  EXPECT_NE(oPack.GetSymbolAddress("texsec_texturesections"), nullptr);
}

// Each refused file breaks one rule of the format. Refusal means that Open returns false and
// leaves the manager closed, with no assertion raised, because bad data is an expected input and
// not a programming error.
TEST_F(T2GUITextureSectionTest, BadTablesAreRefused)
{
  testsupport::TAssertCounter oCounter;
  fixtures::TextureSectionTable oTooMany = Table();
  // The table holds three records, so a count of 4 claims one that is not there.
  oTooMany.oDeclaredCount = 4;
  fixtures::TextureSectionTable oNegative = Table();
  oNegative.oDeclaredCount = -1;
  fixtures::WriteTextureSectionFile("toomany.kvz", oTooMany);
  fixtures::WriteTextureSectionFile("negative.kvz", oNegative);
  fixtures::WriteTextureSectionFile("othersymbol.kvz", Table(), "sections");
  std::vector<uint8_t> oTruncated = fixtures::TextureSectionFile(Table());
  oTruncated.resize(oTruncated.size() / 2);
  fixtures::WriteBytes("truncated.kvz", oTruncated);

  // A name pointer that leads outside the file.
  fixtures::KVZWriter oWriter;
  auto& rTable = oWriter.AddSection();
  auto& rNames = oWriter.AddSection();
  const uint32_t uiHeader = fixtures::AddTextureSections(rTable, rNames, Table());
  // The header takes 8 bytes, a record pointer and a count, so this field is the first record's
  // name pointer. Its relocation is dropped as well, so that the raw value stays in the file.
  rTable.Set<uint32_t>(uiHeader + 8, 0x7FFFFF00);
  oWriter.DropRelocation(rTable.Index(), uiHeader + 8);
  oWriter.AddSymbol("texturesections", rTable, uiHeader);
  fixtures::WriteBytes("badname.kvz", oWriter.Write(false));

  // A header inside its own first record, where the record's material and
  // coordinates are written when the table opens.
  {
    fixtures::KVZWriter oInside;
    auto& rRecords = oInside.AddSection();
    auto& rStrings = oInside.AddSection();
    const uint32_t uiName = rStrings.PutString("clock");
    rRecords.PutPointer(rStrings, uiName);
    rRecords.PutPointer(rStrings, uiName);
    for (int32_t iEdge : {0, 0, 8, 8}) rRecords.Put<int32_t>(iEdge);
    rRecords.PutPointer(rRecords, 0);  // at 24: the header, one record at 0
    rRecords.Put<int32_t>(1);
    rRecords.PutZeros(28);
    // The record at 0 stores its material at 24 and its coordinates from 28 to 60. A header at 24
    // would thus have its own record pointer and count overwritten while the table is being
    // opened.
    oInside.AddSymbol("texturesections", rRecords, 24);
    fixtures::WriteBytes("inside.kvz", oInside.Write(false));
  }
  // A name inside the coordinates that are written over.
  {
    fixtures::KVZWriter oName;
    auto& rTable = oName.AddSection();
    auto& rStrings = oName.AddSection();
    rTable.PutPointer(rTable, 8);
    rTable.Put<int32_t>(1);
    // The record starts at 8 and its stored part is 28 bytes long, so the name lies at 36, where
    // the 32 bytes of coordinates go. "clock" with its terminator takes 6 of them and the 26 zeros
    // below fill the rest, which keeps the record itself within the file.
    rTable.PutPointer(rTable, 8 + 28);
    rTable.PutPointer(rStrings, rStrings.PutString("hud.tga"));
    for (int32_t iEdge : {0, 0, 8, 8}) rTable.Put<int32_t>(iEdge);
    rTable.Put<uint32_t>(0);
    rTable.PutString("clock");
    rTable.PutZeros(26);
    oName.AddSymbol("texturesections", rTable, 0);
    fixtures::WriteBytes("nameinside.kvz", oName.Write(false));
  }

  // "missing.kvz" is not written by this test, which covers a file that cannot be loaded.
  for (const char* szFile :
       {"toomany.kvz", "negative.kvz", "othersymbol.kvz", "truncated.kvz", "badname.kvz", "missing.kvz", "inside.kvz", "nameinside.kvz"})
  {
    EXPECT_FALSE(T2GUITextureSectionManager::Open(szFile, nullptr)) << szFile;
    EXPECT_FALSE(T2GUITextureSectionManager::IsOpen()) << szFile;
  }
  // A loaded file without the symbol, and a name too long for one.
  TKVZ oPack;
  fixtures::WriteTextureSectionFile("pack.kvz", Table(), "texsec_texturesections");
  ASSERT_EQ(oPack.Load(TString8("pack.kvz"), 0), TKVZ::LOAD_OK);
  // This path asks for "fonts_texturesections", while the pack holds only the "texsec" table.
  EXPECT_FALSE(T2GUITextureSectionManager::Open("data/gui/fonts.kvz", &oPack));
  EXPECT_FALSE(T2GUITextureSectionManager::Open(("data/" + std::string(116, 'x') + ".kvz").c_str(), &oPack));
  // The longest name that makes a symbol is looked up (and not found here).
  EXPECT_FALSE(T2GUITextureSectionManager::Open(("data/" + std::string(115, 'x') + ".kvz").c_str(), &oPack));
  EXPECT_EQ(oCounter.Count(), 0) << oCounter.Describe();

  // A stored material value is not taken for a material.
  fixtures::TextureSectionTable oStale = Table();
  // The check uses "elsewhere" because its texture is not loaded: no new material replaces the
  // field, so a stored value that was kept would show up as a non-null pointer.
  oStale.uiMaterialField = 0x12345678;
  fixtures::WriteTextureSectionFile("stale.kvz", oStale);
  ASSERT_TRUE(T2GUITextureSectionManager::Open("stale.kvz", nullptr));
  EXPECT_EQ(T2GUITextureSectionManager::GetTextureSection("elsewhere")->GetMaterial(), nullptr);
  T2GUITextureSectionManager::Close();

  // Before Open: no sections, reported.
  EXPECT_EQ(T2GUITextureSectionManager::GetTextureSection("clock"), nullptr);
  EXPECT_TRUE(oCounter.Saw("g_defblock && g_sections"));
  // With no table open this has to return without touching any section.
  T2GUITextureSectionManager::UpdateMaterials();
}

TEST_F(T2GUITextureSectionTest, RectanglesMirrorTheirUVsAndDrawInFront)
{
  T2GUIRectangle oRectangle;
  // Corners run clockwise from the top left. MirrorUVs swaps the left and right pairs, a with b
  // and c with d; MirrorUVsVertically swaps a with d and b with c.
  oRectangle.SetUVs(TVector2(0, 0), TVector2(1, 0), TVector2(1, 1), TVector2(0, 1));
  oRectangle.MirrorUVs();
  TVector2 a, b, c, d;
  oRectangle.GetUVs(a, b, c, d);
  EXPECT_EQ((std::vector<float>{a.x, a.y, b.x, c.x, d.x}), (std::vector<float>{1, 0, 0, 0, 1}));
  // The second horizontal mirror undoes the first, so what remains is the vertical one. The calls
  // chain because each returns the rectangle itself.
  oRectangle.MirrorUVs().MirrorUVsVertically();
  oRectangle.GetUVs(a, b, c, d);
  EXPECT_EQ((std::vector<float>{a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y}), (std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0}));
  oRectangle.MirrorUVsVertically();
  oRectangle.GetUVs(a, b, c, d);
  EXPECT_EQ((std::vector<float>{a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y}), (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}));

  // In front: the front depth before the quad; without a section: untextured.
  oRectangle.SetTextureSection(nullptr);
  oRectangle.SetInFront();
  oRectangle.SetDimensions(10, 6);
  oRectangle.SetColour(0x80FF0000);
  Root().AddChildTail(oRectangle);
  m_pContext->Render();
  const std::vector<Kind> aKinds = m_oRenderer.Kinds();
  const auto itQuad = std::find(aKinds.begin(), aKinds.end(), Kind::Rectangle);
  ASSERT_NE(itQuad, aKinds.end());
  // The depth reset has to come immediately before the quad.
  EXPECT_EQ(*(itQuad - 1), Kind::ResetZCoordinate);
  const auto aQuads = m_oRenderer.CallsOf(Kind::Rectangle);
  EXPECT_EQ(aQuads[0].pMaterial, nullptr);
  EXPECT_EQ(aQuads[0].uiColour, 0x80FF0000u);
  EXPECT_EQ(aQuads[0].vMax.x, 5.0f);
  oRectangle.RemoveSelf();
}

// The size is computed from the vertices and then kept, so code that writes through GetVertices
// has to call InvalidateDimensions before the new size is seen.
TEST_F(T2GUITextureSectionTest, APolygonsSizeIsItsVerticesBoundingBox)
{
  T2GUIPolygon oPolygon;
  oPolygon.Create(3);
  const TVector2 aVertices[] = {{-2, -1}, {3, -1}, {3, 4}};
  for (int i = 0; i < 3; i++)
  {
    oPolygon.GetVertices()[i] = aVertices[i];
    oPolygon.GetUVs()[i] = TVector2(0, 0);
  }
  float fWidth, fHeight;
  oPolygon.GetDimensions(fWidth, fHeight);
  EXPECT_EQ(fWidth, 5.0f);
  EXPECT_EQ(fHeight, 5.0f);
  oPolygon.SetDimensions(1, 1);
  oPolygon.GetVertices()[0] = TVector2(-7, -1);
  oPolygon.GetDimensions(fWidth, fHeight);
  // Still 5, from -2 to 3: neither SetDimensions nor the moved vertex changes the kept size. After
  // invalidation the box runs from -7 to 3, which gives 10.
  EXPECT_EQ(fWidth, 5.0f);
  oPolygon.InvalidateDimensions();
  oPolygon.GetDimensions(fWidth, fHeight);
  EXPECT_EQ(fWidth, 10.0f);

  testsupport::TAssertCounter oCounter;
  // Vertices can be created once; a second Create asserts and leaves the three existing ones in
  // place.
  oPolygon.Create(4);
  EXPECT_TRUE(oCounter.Saw("m_pVertices == TNULL"));
  EXPECT_EQ(oPolygon.GetNumVertices(), 3u);

  Root().AddChildTail(oPolygon);
  m_pContext->Render();
  const auto aStrips = m_oRenderer.CallsOf(Kind::TriStrip);
  ASSERT_EQ(aStrips.size(), 1u);
  EXPECT_EQ(aStrips[0].oVertices.size(), 3u);
  EXPECT_EQ(aStrips[0].oVertices[0].x, -7.0f);
  oPolygon.RemoveSelf();
}
