// The demo world's definition file written back by the GUI manager and read
// again: every dialog's widgets keep their styles, and a second save writes
// the same text.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DemoWorld/DemoWorld.h"
#include "Plugins/PGUI/PGUICore.h"
#include "Vorlen/Plugins/PGUI/PGUITestSupport.h"
#include "Plugins/PPropertyParser/PPropertyWriter.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

namespace {

class TGUIDemoDefinitions : public pguitest::PGUITest
{
protected:
  // The demo's "Data/GUI/main.gui", from its GUI family alone.
  static std::string DemoDefinitionText()
  {
    demoworld::DataSet oData;
    for (const demoworld::FileFamily& rFamily : demoworld::Families())
      if (std::string(rFamily.szName) == "gui") rFamily.fnWrite(oData);
    const std::vector<uint8_t>& rBytes = oData.Get("Data/GUI/main.gui");
    return std::string(rBytes.begin(), rBytes.end());
  }
  std::string Save(const char* a_szFile)
  {
    EXPECT_TRUE(m_pManager->SaveDefinitionFile(TString8(a_szFile)));
    return testsupport::TTempFolder::ReadFile(a_szFile);
  }
  // "dialog/widget/...": the style each widget of every dialog uses.
  std::map<std::string, std::string> Styles()
  {
    std::map<std::string, std::string> oStyles;
    std::function<void(const TGUIWidget*, const std::string&)> Walk = [&](const TGUIWidget* a_pWidget, const std::string& a_rPath) {
      const std::string oPath = a_rPath + "/" + a_pWidget->GetName().GetString();
      oStyles[oPath] = a_pWidget->GetStyle() ? a_pWidget->GetStyle()->GetName().GetString() : "(none)";
      for (const TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
        Walk(pChild, oPath);
    };
    for (auto* pEntry = m_pManager->GetDialogs().Begin(); pEntry != m_pManager->GetDialogs().End(); pEntry = pEntry->Next())
      Walk(pEntry->GetWidget(), "");
    return oStyles;
  }
};

}  // namespace

TEST_F(TGUIDemoDefinitions, TheDemoFileWrittenBackReadsWithEveryStyle)
{
  PGUICore::Initialise();
  ASSERT_TRUE(Load(DemoDefinitionText()));
  // (Engine fonts are not there: their names are reported at each load.)
  const std::vector<std::string> aFirstErrors = m_oLog.Lines(TUtil::LogType_Error);
  m_oLog.Clear();
  const std::map<std::string, std::string> oStyles = Styles();
  ASSERT_FALSE(oStyles.empty());
  m_pManager->SetPropertyWriter(new PPropertyWriter);
  const std::string oSaved = Save("saved.gui");

  m_pManager->DeleteAll();
  ASSERT_TRUE(m_pManager->LoadDefinitionFile(TString8("saved.gui")));
  EXPECT_EQ(Styles(), oStyles);
  EXPECT_TRUE(Save("again.gui") == oSaved) << "a second save writes the same text";
  for (const std::string& rError : m_oLog.Lines(TUtil::LogType_Error))
    EXPECT_NE(std::find(aFirstErrors.begin(), aFirstErrors.end(), rError), aFirstErrors.end()) << "a name used before it is met: " << rError;
}
