// The speech camera's rigs: "Data/models/<rig>.kvz" for the eight rig
// models, each a skeleton without geometry. Model space is z up; a rig's +x
// is the heading it is placed with. Two stand points ("char_01" behind,
// "char_02" ahead, 2.4 apart) and, for camera 1, a shot over each one's
// shoulder onto the other ("cam_c01_aNN" looking at "targ_c01_aNN").
#include "DemoWorld/DemoFamilies.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/ModelWriter.h"

namespace demoworld {

namespace speechrigs_detail {

const char* const kSpeechRigModels[] = {"convpoint_01",         "convpoint_tamsinpost",  "convpoint_nightbarn_dunmor", "convpoint_sim_dunmor",
                                        "convpoint_sim_ottilie", "sim_convpoint_tamsin", "convpoint_sim_gopher",       "convpoint_tamsin_group"};

fixtures::Model SpeechRigModel()
{
  fixtures::Skeleton oSkeleton;
  const Vorlen::TQuaternion oNone = Vorlen::TQuaternion::IDENTITY;
  oSkeleton.oBones = {
      {"root", -1, oNone, {0.0f, 0.0f, 0.0f}},
      {"char_01", 0, oNone, {-1.2f, 0.0f, 0.0f}},
      {"char_02", 0, oNone, {1.2f, 0.0f, 0.0f}},
      // Actor 1 (at char_01) seen from behind the other's right shoulder.
      {"cam_c01_a01", 0, oNone, {3.6f, -1.4f, 2.0f}},
      {"targ_c01_a01", 0, oNone, {-1.2f, 0.0f, 1.3f}},
      // Actor 2 (at char_02) seen from behind the first's right shoulder.
      {"cam_c01_a02", 0, oNone, {-3.6f, 1.4f, 2.0f}},
      {"targ_c01_a02", 0, oNone, {1.2f, 0.0f, 1.3f}},
  };
  oSkeleton.iAnimationSlots = 1;
  fixtures::Model oModel;
  oModel.oSkeleton = std::make_pair(fixtures::KeyWindow{}, oSkeleton);
  // One level without meshes: nothing of a rig is drawn.
  oModel.oLODs = {{0, 0, 0, {0.0f, 0.0f, 1.0f, 4.0f}}};
  return oModel;
}

}  // namespace speechrigs_detail

using namespace speechrigs_detail;

void WriteSpeechRigFiles(DataSet& a_rData)
{
  const fixtures::Model oRig = SpeechRigModel();
  for (const char* szModel : kSpeechRigModels)
  {
    fixtures::KVZWriter oWriter;
    fixtures::AddModel(oWriter, oWriter.AddSection(), oRig);
    a_rData.Add(std::string("Data/models/") + szModel + ".kvz", oWriter);
  }
}

const FamilyRegistration kSpeechRigsFamily{"speech_rigs", 200, WriteSpeechRigFiles};

}  // namespace demoworld
