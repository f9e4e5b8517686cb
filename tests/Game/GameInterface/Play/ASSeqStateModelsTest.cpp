// The scripted-sequence state with models: the barn's four extra models of
// the "SS10" sequences and the sequence camera's model, whose path is
// lower-cased.
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ASSeqCameraHelper.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/SSeqWriter.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "GameInterface/Play/ASSeqState.h"

using namespace unitmodels;

namespace {

// The order matters: entry i is compared with GetBarnModel(i). The same names also serve to write
// the model files and to check that they are unloaded.
const char* const kSSeqModelsBarn[ASSeqState::NUM_BARN_MODELS] = {"bn_saloon_bar_add", "bn_mirror_add", "bn_cows_milk", "bn_bar_cabinet"};

// Supplies the files a sequence state loads: the barn models, a camera model, the barn's keyframe
// and material libraries and two sequence scripts. Both scripts have the same content, so a
// difference in what gets loaded can only come from their names.
class SSeqStateModels : public UnitModelTest
{
protected:
  void WriteModelFiles() override
  {
    for (const char* szModel : kSSeqModelsBarn) assettest::WriteModel(std::string("data/models/") + szModel + ".kvz", animtest::TestModelWith({}, {}));
    assettest::WriteModel("data/models/ss01_camerab.kvz", animtest::TestModelWith({{"fly", false}}, {"camera", "target"}));
    // The barn's keyframe and material libraries.
    fixtures::KVZWriter oKeys;
    auto& rSection = oKeys.AddSection();
    fixtures::KeyLibrary oLibrary{"barn_objs", {{0.0f, 0.0f, 0.0f}}, {TQuaternion::IDENTITY}, {1.0f}};
    oKeys.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, oLibrary).uiHeader);
    assettest::WriteFile("data/models/barn_objs.kfb", oKeys);
    assettest::WriteLibrary("data/matlibs/barn_objs.mlq", {{"bar.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)}});
    // A master track of 2 s, and a camera track for the camera kind.
    for (const char* szFile : {"SS10_bar", "SS09_yard"})
    {
      fixtures::SSeqWriter oWriter(szFile);
      oWriter.Wait(oWriter.AddTrack(0), 0, 2.0f);
      oWriter.Wait(oWriter.AddTrack(14), 0, 2.0f);
      assettest::WriteFile(std::string("Data/ScriptedSequence/") + szFile + ".qmx", oWriter.Write());
    }
  }
  AModelRepos& Repos() const { return *AModelRepos::GetSingleton(); }
};

}  // namespace

TEST_F(SSeqStateModels, SS10SequencesBringTheFourBarnModelsAndUnloadThemOnRemoval)
{
  // The keyframe library and the material library share this name, each in its own manager.
  const TPString8 oLibrary("barn_objs");
  for (const char* szFile : {"SS10_bar", "SS09_yard"})
  {
    const bool bBarn = strstr(szFile, "SS10") != nullptr;
    // The state lives on the C++ stack and is never pushed, so the test calls OnInsertion and
    // OnRemoval itself, as a pair. The camera name is given in mixed case, while the file was
    // written in lower case.
    ASSeqState oState(szFile, szFile, "SS01_CameraB", TVector4(0.0f, 0.0f, 0.0f, 1.0f), 0, 1, 1, 1, 0, TFALSE, 0, 0, 1);
    oState.OnInsertion();
    for (TINT32 i = 0; i < ASSeqState::NUM_BARN_MODELS; i++)
    {
      AModelInstance* pModel = oState.GetBarnModel(i);
      ASSERT_EQ(pModel != nullptr, bBarn) << szFile << " " << i;
      if (!pModel) continue;
      EXPECT_STREQ(pModel->GetModelName().GetString(), (std::string("data\\models\\") + kSSeqModelsBarn[i]).c_str());
      EXPECT_TRUE(pModel->IsVisible());
    }
    // A count of 1 means the state holds the only reference; -1 is the answer for a library that
    // is not loaded.
    EXPECT_EQ(AKeyFrameLibraryManager::GetSingleton()->GetRefCount(oLibrary), bBarn ? 1 : -1) << szFile;
    EXPECT_EQ(AMaterialLibraryManager::GetSingleton()->GetLibrary(oLibrary) != nullptr, bBarn) << szFile;
    // The camera model's path is lower-cased.
    ASSeqCameraHelper* pCamera = static_cast<ASSeqCameraHelper*>(m_pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_SSEQ));
    ASSERT_NE(pCamera->GetCameraModel(), nullptr) << szFile;
    EXPECT_STREQ(pCamera->GetCameraModel()->GetModelName().GetString(), "data\\models\\ss01_camerab");

    // Removal has to clear everything before the next pass. "SS10_bar" runs first, so a library it
    // left behind would also fail the checks for "SS09_yard", which expect none.
    oState.OnRemoval();
    for (TINT32 i = 0; i < ASSeqState::NUM_BARN_MODELS; i++) EXPECT_EQ(oState.GetBarnModel(i), nullptr);
    // For "SS09_yard" these models were never loaded, so here the check proves unloading only in
    // the "SS10_bar" pass.
    for (const char* szModel : kSSeqModelsBarn)
      EXPECT_EQ(Repos().GetModel(TPString8((std::string("data\\models\\") + szModel).c_str())), nullptr) << szModel << " unloaded";
    EXPECT_EQ(AKeyFrameLibraryManager::GetSingleton()->GetRefCount(oLibrary), -1) << szFile;
    EXPECT_EQ(AMaterialLibraryManager::GetSingleton()->GetLibrary(oLibrary), nullptr) << szFile;
  }
}
