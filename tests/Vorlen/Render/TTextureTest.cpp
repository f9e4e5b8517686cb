#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/TTexture.h"
#include "Render/TTextureFactory.h"
#include "support/TAssertCounter.h"
#include "TestRenderer.h"
#include "Win32/Win32Layer.h"

using namespace Vorlen;
using rendertest::TTestRenderer;

namespace {

int s_iTexturesDeleted = 0;

class TTestTexture : public TTexture
{
  TDECLARE_CLASS(TTestTexture, TTexture)

public:
  ~TTestTexture() override { s_iTexturesDeleted++; }

  TUINT32 GetWidth() override { return m_uiWidth; }
  TUINT32 GetHeight() override { return m_uiHeight; }
  TBOOL CreateFromT2Texture(T2Texture*) override { return TFALSE; }
  TBOOL Create(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiFlags, TUINT32 a_uiWidth, TUINT32 a_uiHeight) override
  {
    m_uiWidth = a_uiWidth;
    m_uiHeight = a_uiHeight;
    SetTextureFlags(a_uiFlags);
    return CreateResource(a_pData, a_uiDataSize, a_uiFlags, a_uiWidth, a_uiHeight);
  }
  TBOOL Create(const char* a_szFileName, TUINT32 a_uiFlags) override { return CreateResource(a_szFileName, a_uiFlags); }

  TUINT32 m_uiWidth = 0;
  TUINT32 m_uiHeight = 0;
};

// Makes textures as children of itself and files them by name.
class TTestTextureFactory : public TTextureFactory
{
  TDECLARE_CLASS(TTestTextureFactory, TTextureFactory)

public:
  TTexture* Make(const char* a_szName, TUINT32 a_uiWidth = 8, TUINT32 a_uiHeight = 4)
  {
    auto* pTexture = static_cast<TTestTexture*>(GetRenderer()->CreateResource(&TGetClass(TTestTexture), TNULL, this));
    pTexture->Create(TNULL, 0, 0, a_uiWidth, a_uiHeight);
    RegisterTexture(a_szName, pTexture);
    return pTexture;
  }

  TTexture* CreateTextureFromFile(const char* a_szFileName, TUINT32) override { return Make(a_szFileName); }
  TTexture* CreateTextureFromMemory(const void*, TUINT32, TUINT32, TUINT32 a_uiWidth, TUINT32 a_uiHeight) override
  {
    return Make("memory", a_uiWidth, a_uiHeight);
  }
  TTexture* CreateEx(const void*, TUINT32, TUINT32, TUINT32, TUINT32, TTEXTURERESOURCEFORMAT, TUINT32) override { return TNULL; }
  TTexture* CreateFromT2Texture(T2Texture*) override { return TNULL; }
};

}  // namespace

TDEFINE_CLASS(TTestTexture, TTexture, 0, 1)
TDEFINE_CLASS(TTestTextureFactory, TTextureFactory, 0, 1)

namespace {

class TextureRegistry : public ::testing::Test
{
protected:
  void SetUp() override
  {
    s_iTexturesDeleted = 0;
    m_pFactory = static_cast<TTestTextureFactory*>(m_oRenderer.CreateResource(&TGetClass(TTestTextureFactory), "TextureFactory", TNULL));
    m_oRenderer.SetResourceExplicit(m_pFactory, TRenderInterface::SYSRESOURCE_TEXTUREFACTORY);
    m_pFactory->Create();
  }

  TTestRenderer m_oRenderer;
  TTestTextureFactory* m_pFactory = TNULL;
};

}  // namespace

TEST(TextureClasses, RegisteredUnderTheirNamesAndNotCreatableByClass)
{
  EXPECT_EQ(TClass::Find("Vorlen::TTextureFactory"), &TGetClass(TTextureFactory));
  EXPECT_EQ(TClass::Find("TTextureFactory"), nullptr);
  EXPECT_EQ(TClass::Find("ttexture"), &TGetClass(TTexture));
  EXPECT_EQ(TGetClass(TTexture).GetParent(), &TGetClass(TResource));
  EXPECT_EQ(TGetClass(TTextureFactory).GetParent(), &TGetClass(TResource));

  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TGetClass(TTexture).CreateObject(), nullptr);
  EXPECT_EQ(TGetClass(TTextureFactory).CreateObject(), nullptr);
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_TRUE(oCounter.Saw("This class cannot be created at runtime!"));
}

TEST(TextureRegistryHash, ByteSumModuloTheListCount)
{
  EXPECT_EQ(TTextureFactory::HashName("abc"), 294u);
  EXPECT_EQ(TTextureFactory::HashName("ABC"), 198u);
  EXPECT_EQ(TTextureFactory::HashName(""), 0u);
  EXPECT_EQ(TTextureFactory::HashName("\xE9"), 1001u);
  EXPECT_EQ(TTextureFactory::HashName("Ab"), TTextureFactory::HashName("aB"));
  // Beyond 1024 only the low ten bits count.
  EXPECT_EQ(TTextureFactory::HashName(std::string(20, 'f').append("\x01").c_str()), (20u * 102u + 1u) % 1024u);
}

TEST_F(TextureRegistry, NamesAreFiledByHashAndFoundIgnoringCase)
{
  TTexture* pAbc = m_pFactory->Make("abc");
  EXPECT_EQ(m_pFactory->GetList(294)->Count(), 1);
  EXPECT_EQ(m_pFactory->GetList(294)->Head()->m_pTexture, pAbc);
  EXPECT_EQ(m_pFactory->FindTexture("abc"), pAbc);
  // 'ABC' hashes to another list.
  EXPECT_EQ(m_pFactory->FindTexture("ABC"), nullptr);

  TTexture* pMixed = m_pFactory->Make("aB");
  EXPECT_EQ(m_pFactory->FindTexture("Ab"), pMixed);
  EXPECT_EQ(m_pFactory->FindTexture("zz"), nullptr);
  EXPECT_EQ(pAbc->Parent(), m_pFactory);

  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(m_pFactory->GetList(1024), nullptr);
  EXPECT_TRUE(oCounter.Saw("a_uiList < NUM_LISTS"));
  EXPECT_NE(m_pFactory->GetList(1023), nullptr);
}

TEST_F(TextureRegistry, TheNewestOfEqualNamesIsFound)
{
  TTexture* pOld = m_pFactory->Make("grass");
  // Another list: the hash sees letter case.
  TTexture* pNew = m_pFactory->Make("GRASS");
  TTexture* pNewest = m_pFactory->Make("grass");
  EXPECT_EQ(m_pFactory->GetList(TTextureFactory::HashName("grass"))->Count(), 2);
  EXPECT_EQ(m_pFactory->FindTexture("grass"), pNewest);
  EXPECT_EQ(m_pFactory->FindTexture("GRASS"), pNew);

  // Destroying the newest removes its name: the older one is found again.
  m_oRenderer.DestroyResource(pNewest);
  m_oRenderer.FlushDyingResources();
  EXPECT_EQ(m_pFactory->FindTexture("grass"), pOld);
  m_oRenderer.DestroyResource(pOld);
  m_oRenderer.FlushDyingResources();
  EXPECT_EQ(m_pFactory->FindTexture("grass"), nullptr);
  EXPECT_EQ(s_iTexturesDeleted, 2);
}

TEST_F(TextureRegistry, NameLengthLimit)
{
  const std::string oName49(49, 'n');
  TTexture* p49 = m_pFactory->Make(oName49.c_str());
  EXPECT_EQ(m_pFactory->FindTexture(oName49.c_str()), p49);

  testsupport::TAssertCounter oCounter;
  const std::string oName60(60, 'm');
  TTexture* p60 = m_pFactory->Make(oName60.c_str());
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("uiNameLen < MAX_TEXTURENAMELEN"));
  // Cut to 49 characters and terminated, in the list of the full name.
  const TTextureFactory::NameEntry* pEntry = m_pFactory->GetList(TTextureFactory::HashName(oName60.c_str()))->Head();
  EXPECT_EQ(pEntry->m_pTexture, p60);
  EXPECT_EQ(std::string(pEntry->m_szTextureName), std::string(49, 'm'));
}

TEST_F(TextureRegistry, DumpPrintsEveryEntryInListOrder)
{
  std::string oOutput;
  Win32Layer::SetDebugOutputSink([](const char* a_szText, void* a_pUser) { static_cast<std::string*>(a_pUser)->append(a_szText); },
                                 &oOutput);
  m_pFactory->Dump();
  EXPECT_EQ(oOutput, "");

  m_pFactory->Make("abc", 16, 32);  // list 294
  m_pFactory->Make("ABC", 2, 2);    // list 198
  m_pFactory->Make("b", 64, 64);    // list 98
  m_pFactory->Dump();
  Win32Layer::SetDebugOutputSink(TNULL, TNULL);
  EXPECT_EQ(oOutput,
            "[0] Texture [b]: W=64 , H=64\n"
            "[1] Texture [ABC]: W=2 , H=2\n"
            "[2] Texture [abc]: W=16 , H=32\n");
}

TEST_F(TextureRegistry, DestroyingTheFactoryDeletesEntriesAndLeavesTextures)
{
  // A texture outside the factory's subtree outlives it.
  TTestTexture* pLoose = static_cast<TTestTexture*>(m_oRenderer.CreateResource(&TGetClass(TTestTexture), "loose", TNULL));
  m_pFactory->RegisterTexture("loose", pLoose);
  TTexture* pChild = m_pFactory->Make("child");

  m_oRenderer.DestroyResource(m_pFactory);
  m_oRenderer.FlushDyingResources();
  // The child went with the factory; the loose texture stays.
  EXPECT_EQ(s_iTexturesDeleted, 1);
  (void)pChild;
  EXPECT_TRUE(pLoose->IsLinked());
  EXPECT_EQ(m_oRenderer.GetSystemResource(TRenderInterface::SYSRESOURCE_TEXTUREFACTORY), nullptr);

  // Its later deletion touches no freed registry.
  m_oRenderer.DeleteResource(pLoose);
  EXPECT_EQ(s_iTexturesDeleted, 2);
}

TEST_F(TextureRegistry, DeregistrationRemovesTheEntryOnce)
{
  TTexture* pTexture = m_pFactory->Make("once");
  m_pFactory->DeregisterTexture(pTexture);
  EXPECT_EQ(m_pFactory->FindTexture("once"), nullptr);
  // A second deregistration, and the texture's destructor, find no entry.
  m_pFactory->DeregisterTexture(pTexture);
  m_oRenderer.DeleteResource(pTexture);
  EXPECT_EQ(s_iTexturesDeleted, 1);

  testsupport::TAssertCounter oCounter;
  m_pFactory->DeregisterTexture(TNULL);
  EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( a_pTexture )"));
}

TEST_F(TextureRegistry, NeutralTextureOperations)
{
  auto* pTexture = static_cast<TTestTexture*>(m_oRenderer.CreateResource(&TGetClass(TTestTexture), "t", m_pFactory));
  EXPECT_EQ(pTexture->GetAddressing(), ADDRESSINGMODE_WRAP);
  EXPECT_EQ(pTexture->GetTextureFlags(), 0u);
  pTexture->SetAddressing(ADDRESSINGMODE_CLAMP);
  pTexture->SetTextureFlags(0x11);
  EXPECT_EQ(pTexture->GetAddressing(), ADDRESSINGMODE_CLAMP);
  EXPECT_EQ(pTexture->GetTextureFlags(), 0x11u);

  TTexture::LOCKSTATE oLock = {123, &oLock};
  EXPECT_FALSE(pTexture->Lock(oLock));
  EXPECT_EQ(oLock.iPitch, 123);
  pTexture->Unlock();

  EXPECT_FALSE(pTexture->IsCreated());
  EXPECT_TRUE(pTexture->CreateEx(TNULL, 0, 4, 4, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0));
  EXPECT_TRUE(pTexture->IsCreated());
  EXPECT_FALSE(pTexture->IsValid());
}
