/*
 * Checks boolean functions over 32 bits, each an "or" of terms that test a mask against a value.
 * The same functions are evaluated with Accepts and turned into text with a list of names whose
 * position is the bit number, and copies are shown to hold terms of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TGUI/TGUISkuFunction.h"

using namespace Vorlen;

namespace skutest {

std::string Text(const TGUISkuFunction& a_rFunction, const TArray<TPString8>& a_rNames,
                 const char* const* a_ppNotation = TGUISkuTerm::s_aszWordNotation)
{
  TPString8 oText;
  return a_rFunction.ToString(oText, a_ppNotation, a_rNames).GetString();
}

TArray<TPString8> Names(std::initializer_list<const char*> a_oNames)
{
  TArray<TPString8> aNames(10, 0);
  for (const char* szName : a_oNames) aNames.Push(TPString8(szName));
  return aNames;
}

}  // namespace skutest

using namespace skutest;

TEST(TGUISkuFunction, FunctionsAcceptTheOrOfTheirTermsAndReadInWords)
{
  const TArray<TPString8> aNames = Names({"alpha", "beta", "gamma"});
  TGUISkuFunction oEmpty;
  EXPECT_TRUE(oEmpty.Accepts(0));
  EXPECT_TRUE(oEmpty.Accepts(0xFFFFFFFF));
  EXPECT_EQ(Text(oEmpty, aNames), "true");

  TGUISkuFunction oTwo;
  oTwo.AddTerm(TGUISkuTerm(1, 1)).AddTerm(TGUISkuTerm(2, 0));
  EXPECT_EQ(Text(oTwo, aNames), "(alpha) or (not beta)");
  EXPECT_EQ(Text(oTwo, aNames, TGUISkuTerm::s_aszSymbolNotation), "(alpha) + (~beta)");

  // A term accepts when the bits under its mask equal its value: with mask 5 and value 1, 3 & 5 =
  // 1 is accepted and 5 & 5 = 5 is refused. A value outside the mask, as in mask 1 with value 2,
  // can never match, yet the text is built from the masked bits and reads "not alpha". Bit 3 has
  // no name here, so the last text is empty.
  const struct
  {
    TUINT32 uiMask, uiValue;
    std::vector<TUINT32> aAccepted, aRefused;
    const char* szText;
  } aCases[] = {
      {0, 0, {0, 7, 0xFFFFFFFF}, {}, "true"},
      {0xFFFFFFFF, 0, {0}, {1, 0x80000000}, "false"},
      {1, 2, {}, {0, 1, 2, 3}, "not alpha"},
      {5, 1, {1, 3}, {0, 5, 4}, "alpha and not gamma"},
      {0x8, 0x8, {8}, {0}, ""},
  };
  for (const auto& rCase : aCases)
  {
    const TGUISkuFunction oFunction{TGUISkuTerm(rCase.uiMask, rCase.uiValue)};
    for (TUINT32 uiBits : rCase.aAccepted) EXPECT_TRUE(oFunction.Accepts(uiBits)) << rCase.szText << " " << uiBits;
    for (TUINT32 uiBits : rCase.aRefused) EXPECT_FALSE(oFunction.Accepts(uiBits)) << rCase.szText << " " << uiBits;
    EXPECT_EQ(Text(oFunction, aNames), rCase.szText);
  }

  // The second of two terms accepts.
  TGUISkuFunction oEither;
  oEither.AddTerm(TGUISkuTerm(1, 1)).AddTerm(TGUISkuTerm(2, 2));
  EXPECT_TRUE(oEither.Accepts(2));
  EXPECT_FALSE(oEither.Accepts(0));
  // Terms without named bits read empty; with 33 names bit 0 names entries 0 and 32.
  TGUISkuFunction oUnnamed;
  oUnnamed.AddTerm(TGUISkuTerm(0x10, 0)).AddTerm(TGUISkuTerm(0x20, 0x20));
  EXPECT_EQ(Text(oUnnamed, aNames), "() or ()");
  TArray<TPString8> aMany(10, 0);
  for (int i = 0; i < 33; i++) aMany.Push(TPString8(("n" + std::to_string(i)).c_str()));
  // The bit for a name is its position modulo 32, so position 32 falls on bit 0 again.
  EXPECT_EQ(Text(TGUISkuFunction(TGUISkuTerm(1, 1)), aMany), "n0 and n32");
}

TEST(TGUISkuFunction, CopiesOwnTheirTerms)
{
  TGUISkuFunction oSource(0);
  // Zero or a negative capacity allocates nothing; the default constructor reserves one term.
  EXPECT_EQ(oSource.GetTerms().GetNumAllocElements(), 0);
  EXPECT_EQ(TGUISkuFunction(-3).GetTerms().GetNumAllocElements(), 0);
  EXPECT_EQ(TGUISkuFunction().GetTerms().GetNumAllocElements(), 1);
  oSource.AddTerm(TGUISkuTerm(1, 1)).AddTerm(TGUISkuTerm(2, 0));
  TGUISkuFunction oCopy;
  oCopy = oSource;
  oCopy.AddTerm(TGUISkuTerm(4, 4));
  EXPECT_EQ(oSource.GetTerms().Size(), 2);
  EXPECT_EQ(oCopy.GetTerms().Size(), 3);
  EXPECT_EQ(oCopy.GetTerms().GetGrowSize(), 4);
  // 6 has bit 0 clear and bit 1 set, so both original terms refuse it and only the term added to
  // the copy accepts it.
  EXPECT_TRUE(oCopy.Accepts(6));
  EXPECT_FALSE(oSource.Accepts(6));
  const TGUISkuFunction oCopied(oCopy);
  EXPECT_EQ(oCopied.GetTerms().Size(), 3);
  EXPECT_NE(&oCopied.GetTerms()[0], &oCopy.GetTerms()[0]);
  EXPECT_EQ(oCopied.GetTerms()[2].GetMask(), 4u);
}
