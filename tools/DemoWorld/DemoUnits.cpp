// The units' data: the social flag sets, the unit types and the start-up
// library of animatable-object types.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace units_detail {

using fixtures::PropertyNode;

// Each file is one block that maps a group's name to a list of strings, so "herd" in the first
// file holds "cow" and "chicken". A new flag goes into a list, a new group beside the others.
void WriteFlagSets(DataSet& a_rData)
{
  a_rData.Add("Data/SocialGroups/Relationships.kvz",
              fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"family", PropertyNode::Strings({"farmer", "farmhand"})},
                                                                           {"herd", PropertyNode::Strings({"cow", "chicken"})}})));
  a_rData.Add("Data/SocialGroups/Interests.kvz",
              fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"outdoors", PropertyNode::Strings({"grass", "weather", "bikes"})},
                                                                           {"food", PropertyNode::Strings({"milk", "eggs"})}})));
  a_rData.Add("Data/SocialGroups/Reputations.kvz",
              fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"standing", PropertyNode::Strings({"helpful", "lazy"})}})));
}

}  // namespace units_detail

using namespace units_detail;

void WriteUnitFiles(DataSet& a_rData)
{
  WriteFlagSets(a_rData);
  // UnitTypes builds the whole list anew on this call, and its order carries over into the block.
  // This is the one WriteFile call here that passes true, and the one file ending in .kvc.
  a_rData.Add("Data/Units/AllUnitTypes.kvc", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(UnitTypes()), true));
  // The start-up types: none yet.
  a_rData.Add("Data/modeltypes/libs/lib_startup.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({})));
}

// Nothing in this file calls WriteUnitFiles; it is handed over through this object.
const FamilyRegistration kUnitsFamily{"units", 60, WriteUnitFiles};

}  // namespace demoworld
