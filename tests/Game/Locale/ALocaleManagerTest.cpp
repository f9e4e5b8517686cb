// Texts the locale lacks, in the game GUI tests' world: null (empty for the
// screens that need a text) and a warning once for each number.
#include "Game/GUI/GameGUISupport.h"

#include "Locale/ALocaleManager.h"
#include "support/TLogRecord.h"

using namespace Vorlen;

namespace {

class ALocaleManagerTest : public guigame::GameGUITest
{
};

}  // namespace

// A number with a null entry, or one outside the table.
TEST_F(ALocaleManagerTest, AMissingTextIsLoggedOncePerNumber)
{
  testsupport::TLogRecord oLog;
  const TINT32 iMissing = m_oLocale.AddMissing();
  const TINT32 iBeyond = m_oLocale.GetNumStrings() + 100;
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(ALocaleManager::FindString(iMissing), nullptr);
    EXPECT_EQ(std::u16string(ALocaleManager::FindStringOrEmpty(iMissing)), u"");
    EXPECT_EQ(ALocaleManager::FindString(iBeyond), nullptr);
  }
  EXPECT_NE(ALocaleManager::FindString(292), nullptr);
  std::vector<std::string> aMissing;
  for (const std::string& rLine : oLog.Lines(TUtil::LogType_Warning))
    if (rLine.find("missing locale id") != std::string::npos) aMissing.push_back(rLine);
  const std::string oLanguage = " (language " + std::to_string(m_oLocale.GetLanguage()) + ")\n";
  EXPECT_EQ(aMissing, (std::vector<std::string>{"T2Locale: missing locale id " + std::to_string(iMissing) + oLanguage,
                                                "T2Locale: missing locale id " + std::to_string(iBeyond) + oLanguage}));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
