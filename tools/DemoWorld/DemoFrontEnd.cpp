// The front end's files: the credits ("Data/credits.kvz", its "Main" list of
// titles, names and a picture), the barn sign's object type and the
// front-end camera's model, whose
// "camera" bone sways before the barn in the sequence "camera_loop".
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoRig.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace {

using fixtures::PropertyNode;

PropertyNode DemoCredits()
{
  return PropertyNode::Block({{"Title", PropertyNode::String("Pastrel")},
                              {"Names", PropertyNode::Strings({"Ada Furrow", "Bram Hedge"})},
                              {"Title", PropertyNode::String("Farm Hands")},
                              {"Name", PropertyNode::String("Cora Thatch")},
                              {"Image", PropertyNode::String("Panel_01")},
                              {"Title", PropertyNode::LocaleString(1066)}});
}

// The camera's model: a pivot at the barn's middle and the camera bone high
// over it, looking down its -z axis onto the roof; model space is z up, the
// map's z is the model's y. The loop turns the view to and fro.
Rig DemoFrontEndCamera()
{
  using namespace layout;
  Rig oCamera("envfrontend_cam");
  oCamera.SetSwatches({0xFF808080});
  const float fMiddleX = (kBarnX0 + kBarnX1) * 0.5f;
  const float fMiddleZ = (kBarnZ0 + kBarnZ1) * 0.5f;
  const int iRoot = oCamera.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const int iPivot = oCamera.AddBone("pivot", iRoot, {fMiddleX, fMiddleZ, 0.0f});
  oCamera.AddBone("camera", iPivot, {0.0f, 0.0f, 24.0f});
  // Out of sight under the ground.
  oCamera.AddBox(iRoot, {-0.05f, -0.05f, -2.0f}, {0.05f, 0.05f, -1.9f}, 0);
  RigSequence oLoop;
  oLoop.oName = "camera_loop";
  oLoop.fDuration = 8.0f;
  oLoop.aSwings = {{iPivot, 2, 0.15f, 0.0f, 0.0f, 1}};
  oCamera.AddSequence(oLoop);
  return oCamera;
}

}  // namespace

void WriteFrontEndFiles(DataSet& a_rData)
{
  a_rData.Add("Data/credits.kvz", fixtures::PropertyTreeWriter::WriteFile(DemoCredits()));
  DemoFrontEndCamera().Write(a_rData);
  // The barn sign that carries the title in English: the machinery's type.
  a_rData.Add("Data/modeltypes/libs/lib_frontend.kvz",
              fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"barnsign", MachineryObjectType()}})));
}

const FamilyRegistration kFrontendFamily{"frontend", 190, WriteFrontEndFiles};

}  // namespace demoworld
